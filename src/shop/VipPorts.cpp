/*
 * Answers through the filled slots and otherwise falls back: ShowDaily to the calendar in the
 * scene, TypeStatus to a log line, Call to the session. Current hands out one shared instance, so
 * a slot filled once serves later callers.
 */
#include "shop/VipPorts.h"

#include <stdexcept>

#include "core/NakamaSessionManager.h"
#include "engine/Log.h"
#include "items/DailyGiftManager.h"

namespace forest {

VipPorts& VipPorts::Current() {
    static VipPorts ports;
    return ports;
}

bool VipPorts::ShowDaily() const {
    if (showDaily) return showDaily();
    const auto* calendar = DailyGiftManager::Instance();
    return calendar != nullptr && calendar->showDaily;
}

void VipPorts::TypeStatus(bool unlocked) const {
    if (typeStatus) {
        typeStatus(unlocked);
        return;
    }
    engine::log().warn("typed chat unlock {}: no chat wired", unlocked);
}

engine::Task<nlohmann::json> VipPorts::Call(std::string id, std::string payload) {
    // A filled rpc slot bypasses the session and its reconnect.
    if (rpc) co_return co_await rpc(std::move(id), std::move(payload));
    auto* session = NakamaSessionManager::Instance();
    if (session == nullptr) throw std::runtime_error(id + ": no session manager");
    if (!session->IsConnected()) co_await session->AuthenticateAsyncAgain();
    co_return co_await session->RpcJson(std::move(id), std::move(payload));
}

}  // namespace forest
