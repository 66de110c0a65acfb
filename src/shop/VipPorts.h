#pragma once
// What the VIP packs, the promotions and the after-login pop-up need of floors the shop cannot
// see: the player statistics (games played, a new account), the seven-day calendar on screen,
// the in-match chat's typing lock, and the server calls. The app's scene wiring fills the slots;
// an empty slot reads as the neutral value (no games, not new, calendar not shown) or skips its
// call. Main thread only.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Task.h"

namespace forest {

struct VipPorts {
    std::function<int()> gamePlayed;
    std::function<bool()> newUser;
    // The seven-day calendar page is being shown. Unset: the calendar in the scene decides.
    std::function<bool()> showDaily;
    // Typed text in the in-match chat unlocked (true) or locked.
    std::function<void(bool)> typeStatus;
    // One RPC, the reply parsed; throws on a failed call or an unparsable reply. Unset: the
    // session's client, re-authenticating first when the session has lapsed.
    std::function<engine::Task<nlohmann::json>(std::string id, std::string payload)> rpc;

    static VipPorts& Current();
    int GamePlayed() const { return gamePlayed ? gamePlayed() : 0; }
    bool NewUser() const { return newUser ? newUser() : false; }
    bool ShowDaily() const;
    void TypeStatus(bool unlocked) const;
    engine::Task<nlohmann::json> Call(std::string id, std::string payload);
};

}  // namespace forest
