#include "match/MatchCoreLink.h"

#include "engine/SceneManager.h"

namespace forest {

MatchCoreLink MatchCoreLink::FromSession() {
    MatchCoreLink link;
    link.ownUserName = [] {
        auto* session = NakamaSessionManager::Instance();
        return session && session->Session ? session->Session->Username() : std::string();
    };
    link.GetUserAccount = [](std::vector<std::string> usernames) {
        if (auto* session = NakamaSessionManager::Instance())
            engine::Forget(session->GetUserAccount(std::move(usernames)));
    };
    link.ConnectSocketAsyncPing = []() -> engine::Task<SocketReconnectResult> {
        auto* session = NakamaSessionManager::Instance();
        if (!session) return engine::FromResult(SocketReconnectResult::Failed);
        return session->ConnectSocketAsyncPing();
    };
    link.ConnectAsync = [] {
        if (auto* session = NakamaSessionManager::Instance())
            engine::Forget(session->ConnectAsync());
    };
    link.LoadScene = [](std::string scene) { engine::SceneManager::LoadScene(scene); };
    return link;
}

}  // namespace forest
