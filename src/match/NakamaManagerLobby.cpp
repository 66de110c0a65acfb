#include "core/NakamaSessionManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "match/NakamaManager.h"

namespace forest {

void NakamaManager::ShowDisconectPage() {
    try {
        if (error) error->SetActive(true);
    } catch (const std::exception& e) {
        engine::log().error("{}", e.what());
        engine::log().error("this is bad error");
    }
}

engine::Task<void> NakamaManager::ConnectSocketAgain() {
    ++connectSocketAgainCalls;
    auto* session = NakamaSessionManager::Instance();
    if (!session) co_return;
    // Bound to this object: it resumes only while the hub lives.
    int answer = co_await session->ConnectSocketAsyncPing();
    if (wifiStatus && answer != SocketReconnectResult::Failed) wifiStatus->SetActive(false);
}

void NakamaManager::ConectedAgin() {
    ++conectedAginCalls;
}

}  // namespace forest
