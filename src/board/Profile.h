#pragma once
// A seat's player panel in a match, as far as the session manager fills it at match start.
#include <string>

#include "backend/ApiTypes.h"
#include "engine/Behaviour.h"

namespace forest {

class Profile : public engine::Behaviour {
  public:
    void SetName(const backend::User& user) {
        shownName = user.displayName.empty() ? user.username : user.displayName;
        userId = user.id;
    }
    std::string shownName;
    std::string userId;
};

}  // namespace forest
