#pragma once
// A dice-shop card as far as its strip needs it: its name key and a preview that is only counted.
#include <string>

#include "ui/SnapCard.h"

namespace forest {

class Item : public SnapCard {
  public:
    std::string diceName;
    int textured = 0;  // SetTexture calls

    void SetTexture() { ++textured; }

    SnapCardKind Kind() const override { return SnapCardKind::Dice; }
    const std::string& CardName() const override { return diceName; }
    void Preview() override { SetTexture(); }
};

}  // namespace forest
