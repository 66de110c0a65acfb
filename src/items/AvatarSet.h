#pragma once
// An avatar picture slot, as far as the session manager fills it with an avatar address.
#include <string>

#include "engine/Behaviour.h"

namespace forest {

class AvatarSet : public engine::Behaviour {
  public:
    void SetString(const std::string& avatar) { shown = avatar; }
    std::string shown;
};

}  // namespace forest
