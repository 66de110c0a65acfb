#pragma once
// The player-statistics panel as the login and the menu read it: the win counters that unlock
// tables and the refresh from the own user record. The live-ops floor's GetPlayerStat is the
// panel; the menu holds it through this base.
#include "backend/ApiTypes.h"
#include "engine/Behaviour.h"
#include "engine/Task.h"

namespace forest {

class PlayerStatPanel : public engine::Behaviour {
  public:
    int Win2 = 0;  // won two-player online matches
    int Win4 = 0;  // won four-player online matches
    int Win6 = 0;  // won six-player online matches

    // Refreshes the panel from the own user record.
    virtual engine::Task<bool> GetData(backend::User user) = 0;
};

}  // namespace forest
