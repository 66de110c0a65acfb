#pragma once
// The player-statistics panel, as far as the login and the menu need it: the win counters that
// unlock tables and the refresh from the own user record.
#include <optional>
#include <string>

#include "backend/ApiTypes.h"
#include "engine/Behaviour.h"
#include "engine/Task.h"

namespace forest {

class GetPlayerStat : public engine::Behaviour {
  public:
    int Win2 = 0;  // won two-player online matches
    int Win4 = 0;  // won four-player online matches
    int Win6 = 0;  // won six-player online matches

    // Refreshes the panel from the own user record.
    engine::Task<bool> GetData(backend::User user);

    std::optional<backend::User> shownUser;
    int refreshes = 0;
};

}  // namespace forest
