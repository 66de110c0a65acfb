#pragma once
// The player-statistics panel, as far as the login and the menu need it: the win counters that
// unlock tables and the refresh from the own user record.
#include <optional>

#include "backend/ApiTypes.h"
#include "core/PlayerStatPanel.h"
#include "engine/Task.h"

namespace forest {

class GetPlayerStat : public PlayerStatPanel {
  public:
    engine::Task<bool> GetData(backend::User user) override;

    std::optional<backend::User> shownUser;
};

}  // namespace forest
