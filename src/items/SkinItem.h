#pragma once
// A face-skin card as far as its strip needs it: its name key and a preview that is only counted.
#include <string>

#include "ui/SnapCard.h"

namespace forest {

class SkinItem : public SnapCard {
  public:
    std::string itemName;
    int textured = 0;  // SetTexture calls

    void SetTexture() { ++textured; }

    SnapCardKind Kind() const override { return SnapCardKind::Skin; }
    const std::string& CardName() const override { return itemName; }
    void Preview() override { SetTexture(); }
};

}  // namespace forest
