#pragma once
// A seat's player panel in a match, as far as the match hub fills it at match start.
#include <string>

#include "engine/Behaviour.h"

namespace forest {

class Profile : public engine::Behaviour {
  public:
    // The shown name is the display name, or the user name when that is empty.
    void SetName(const std::string& displayName, const std::string& username,
                 const std::string& id) {
        shownName = displayName.empty() ? username : displayName;
        userId = id;
    }
    std::string shownName;
    std::string userId;
};

}  // namespace forest
