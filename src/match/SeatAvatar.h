#pragma once
// The avatar picture on a seat's player panel, as the match hub fills it at match start. The
// items floor's AvatarSet is the picture; the hub finds it through this base.
#include <string>

#include "engine/Behaviour.h"

namespace forest {

class SeatAvatar : public engine::Behaviour {
  public:
    virtual void SetString(const std::string& avatar) = 0;
};

}  // namespace forest
