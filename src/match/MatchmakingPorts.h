#pragma once
// What the matchmaking part of the match hub reaches of the floors above it, wired by the scene:
// the menu hub's overlay and shared error panel, the table fees, the party and the statistics
// panel's gold colour. Every call does nothing here. Main thread only.
#include <string>

#include "engine/Color.h"

namespace forest {

class MatchmakingPorts {
  public:
    virtual ~MatchmakingPorts() = default;

    // Menu hub: the loading overlay on, the shared error panel on.
    virtual void ShowLoading() {}
    virtual void ShowMenuError() {}

    // Menu hub: the mode picker panel closes; the menu's delayed back step starts.
    virtual void HideMode() {}
    virtual void BackLate() {}

    // The search screen's closing tween with its click sound (`EndAnim`).
    virtual void CloseSearchScreen() {}

    // Table entry fee at a slot of the table configuration (0 to 7).
    virtual int CoinFee(int /*slot*/) const { return 0; }

    // Party: active, member count, close, and the host's match id sent to the members.
    virtual bool InTheParty() const { return false; }
    virtual int PartyMemberCount() const { return 0; }
    virtual void CloseParty() {}
    virtual void SendMatchMakerData(const std::string& /*matchId*/) {}

    // The gold colour of the profile statistics panel.
    virtual engine::Color GoldColor() const { return engine::Color{1.0f, 0.84f, 0.0f, 1.0f}; }
};

}  // namespace forest
