#include "items/ItemPorts.h"

#include <stdexcept>

#include "core/NakamaSessionManager.h"

namespace forest {

ItemPorts& ItemPorts::Current() {
    static ItemPorts ports;
    return ports;
}

engine::Task<nlohmann::json> ItemPorts::Call(std::string id, std::string payload) {
    if (rpc) co_return co_await rpc(std::move(id), std::move(payload));
    auto* session = NakamaSessionManager::Instance();
    if (session == nullptr) throw std::runtime_error(id + ": no session manager");
    if (!session->IsConnected()) co_await session->AuthenticateAsyncAgain();
    co_return co_await session->RpcJson(std::move(id), std::move(payload));
}

void ItemPorts::UpdateAvatar(const std::string& suit) {
    if (updateAvatar) {
        updateAvatar(suit);
        return;
    }
    auto* session = NakamaSessionManager::Instance();
    if (session == nullptr) return;
    if (session->Account && session->Account->user.avatarUrl == suit) return;
    engine::Forget(session->UpdateUserAvatarAsync(suit));
}

}  // namespace forest
