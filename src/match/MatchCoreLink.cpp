/*
 * Fills the hub's table of core calls with lambdas that capture nothing. Apart from the scene
 * load, each looks up its singleton when it runs, so a kept link holds no stale pointer. Without
 * that singleton a call does nothing or returns a fallback value.
 */
#include "match/MatchCoreLink.h"

#include "core/CurancyManager.h"
#include "engine/SceneManager.h"

namespace forest {

MatchCoreLink MatchCoreLink::FromSession() {
    MatchCoreLink link;
    // Empty both without a session manager and without a session, so the caller can't tell the two
    // apart.
    link.ownUserName = [] {
        auto* session = NakamaSessionManager::Instance();
        return session && session->Session ? session->Session->Username() : std::string();
    };
    link.GetUserAccount = [](std::vector<std::string> usernames) {
        // The task is not handed back, so the caller can neither wait for the fetch nor learn its
        // outcome.
        if (auto* session = NakamaSessionManager::Instance())
            engine::Forget(session->GetUserAccount(std::move(usernames)));
    };
    link.ConnectSocketAsyncPing = []() -> engine::Task<SocketReconnectResult> {
        auto* session = NakamaSessionManager::Instance();
        // The caller gets a task to await either way; a missing manager reads as a failed
        // reconnect.
        if (!session) return engine::FromResult(SocketReconnectResult::Failed);
        return session->ConnectSocketAsyncPing();
    };
    link.ConnectAsync = [] {
        if (auto* session = NakamaSessionManager::Instance())
            engine::Forget(session->ConnectAsync());
    };
    link.SubCurancy = [](int amount, std::string itemType, std::string itemId) {
        if (auto* wallet = CurancyManager::Instance()) wallet->SubCurancy(amount, itemType, itemId);
    };
    link.BackToGame = [] {
        if (auto* wallet = CurancyManager::Instance()) wallet->BackToGame();
    };
    link.GetMissionAfterReward = [] {
        if (auto* session = NakamaSessionManager::Instance())
            engine::Forget(session->GetMissionAfterReward());
    };
    link.GetEventAfterGame = [] {
        if (auto* session = NakamaSessionManager::Instance())
            engine::Forget(session->GetEventAfterGame());
    };
    link.GetEventAfterGameVer2 = [] {
        if (auto* session = NakamaSessionManager::Instance())
            engine::Forget(session->GetEventAfterGameVer2());
    };
    link.LoadScene = [](std::string scene) { engine::SceneManager::LoadScene(scene); };
    return link;
}

}  // namespace forest
