#pragma once
// A pet-shop card as far as its strip needs it: its name key and a preview that is only counted.
#include <string>

#include "ui/SnapCard.h"

namespace forest {

class PetItem : public SnapCard {
  public:
    std::string petName;
    int textured = 0;  // SetTexture calls

    void SetTexture() { ++textured; }

    SnapCardKind Kind() const override { return SnapCardKind::Pet; }
    const std::string& CardName() const override { return petName; }
    void Preview() override { SetTexture(); }
};

}  // namespace forest
