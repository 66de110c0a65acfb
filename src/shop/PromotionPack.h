#pragma once
// A promotion card: up to three variants of its offer, each its own product, price and purchase
// limit (0: no limit check; else the server is asked first whether the player may still buy
// it), and the grant of a bought card: its pets, dice skins and suits, then sold for the run.
// Main thread only.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "ui/SnapCard.h"

namespace forest {

class PromotionPack : public SnapCard {
  public:
    using Obj = engine::Ref<engine::GameObject>;

    std::string sku;  // product of variant 1, the promotion's key
    int price = 0;
    std::string adTraceId;
    std::string skuReserve, skuReserve2;
    int priceReserve = 0, priceReserve2 = 0;
    int count = 0, count2 = 0, count3 = 0;
    Obj soldOut, buyButton, off;
    int textured = 0;  // previews shown by the strip

    void Buy();
    void Buy2();
    void Buy3();
    // The "Promotion" object of the grant: {"Pet", "Dice", "Suit"}, each "name-count,...".
    void CallBackBuy(const nlohmann::json& encodeResults);

    void SetTexture() { ++textured; }
    SnapCardKind Kind() const override { return SnapCardKind::Promotion; }
    const std::string& CardName() const override { return sku; }
    void Preview() override { SetTexture(); }

  private:
    engine::Task<void> BuyVariant(std::string product, int amount, int limit);
};

}  // namespace forest
