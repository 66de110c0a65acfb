#pragma once
// A VIP pack card as far as its strip and the purchase grant need it: its name key, a preview
// that is only counted, and the grant of a bought pack, recorded.
#include <string>

#include "ui/SnapCard.h"

namespace forest {

class VipPack : public SnapCard {
  public:
    std::string vipName;
    int textured = 0;  // SetTexture calls
    int bought = 0;    // CallBackBuy calls

    void CallBackBuy() { ++bought; }

    void SetTexture() { ++textured; }

    SnapCardKind Kind() const override { return SnapCardKind::Vip; }
    const std::string& CardName() const override { return vipName; }
    void Preview() override { SetTexture(); }
};

}  // namespace forest
