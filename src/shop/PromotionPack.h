#pragma once
// A promotion card as far as its strip needs it: its name key and a preview that is only counted.
#include <string>

#include "ui/SnapCard.h"

namespace forest {

class PromotionPack : public SnapCard {
  public:
    std::string sku;
    int textured = 0;  // SetTexture calls

    void SetTexture() { ++textured; }

    SnapCardKind Kind() const override { return SnapCardKind::Promotion; }
    const std::string& CardName() const override { return sku; }
    void Preview() override { SetTexture(); }
};

}  // namespace forest
