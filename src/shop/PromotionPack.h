#pragma once
// A promotion card as far as its strip and the purchase grant need it: its name key and reserve
// product ids, a preview that is only counted, and the grants of its items, recorded.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/SnapCard.h"

namespace forest {

class PromotionPack : public SnapCard {
  public:
    std::string sku;
    std::string skuReserve, skuReserve2;
    int textured = 0;                     // SetTexture calls
    std::vector<nlohmann::json> granted;  // the "Promotion" objects of CallBackBuy, in order

    void CallBackBuy(const nlohmann::json& promotion) { granted.push_back(promotion); }

    void SetTexture() { ++textured; }

    SnapCardKind Kind() const override { return SnapCardKind::Promotion; }
    const std::string& CardName() const override { return sku; }
    void Preview() override { SetTexture(); }
};

}  // namespace forest
