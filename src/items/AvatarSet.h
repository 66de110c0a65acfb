#pragma once
// An avatar picture slot, as far as the match hub fills it with an avatar address.
#include <string>

#include "match/SeatAvatar.h"

namespace forest {

class AvatarSet : public SeatAvatar {
  public:
    void SetString(const std::string& avatar) override { shown = avatar; }
    std::string shown;
};

}  // namespace forest
