#pragma once
// The face drawn on a seat's pawn, as far as the match hub sets it at match start.
#include <string>

#include "engine/Behaviour.h"

namespace forest {

class PlayerFace : public engine::Behaviour {
  public:
    void SetPic(const std::string& avatarUrl) { picture = avatarUrl; }
    std::string picture;
};

}  // namespace forest
