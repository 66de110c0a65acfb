#pragma once
// A VIP pack card as far as its strip needs it: its name key and a preview that is only counted.
#include <string>

#include "ui/SnapCard.h"

namespace forest {

class VipPack : public SnapCard {
  public:
    std::string vipName;
    int textured = 0;  // SetTexture calls

    void SetTexture() { ++textured; }

    SnapCardKind Kind() const override { return SnapCardKind::Vip; }
    const std::string& CardName() const override { return vipName; }
    void Preview() override { SetTexture(); }
};

}  // namespace forest
