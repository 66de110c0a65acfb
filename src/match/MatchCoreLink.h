#pragma once
// What the match hub calls of core: the login's user name, the wallet's fee debit and prize
// credit, the re-fetches after a match, the other players' accounts, the socket probe and the
// full login. Each member may be empty: that call is then skipped. FromSession fills every call
// from the live session manager and wallet of the moment; tests replace members. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "core/NakamaSessionManager.h"
#include "engine/Task.h"

namespace forest {

struct MatchCoreLink {
    std::function<std::string()> ownUserName;  // user name of the current login
    std::function<void(int amount, std::string itemType, std::string itemId)> SubCurancy;
    std::function<void()> BackToGame;  // credit a pending match prize
    std::function<void()> GetMissionAfterReward;
    std::function<void()> GetEventAfterGame;
    std::function<void()> GetEventAfterGameVer2;
    std::function<void(std::vector<std::string> usernames)> GetUserAccount;
    std::function<engine::Task<SocketReconnectResult>()> ConnectSocketAsyncPing;
    std::function<void()> ConnectAsync;  // full login; its result is not used here
    std::function<void(std::string scene)> LoadScene;

    // Session calls through NakamaSessionManager's instance of the moment of each call, the
    // scene load through the scene manager.
    static MatchCoreLink FromSession();
};

}  // namespace forest
