#pragma once
// The coin shop's rows (eight coin packs, one ticket pack) and the paid spin's price line, filled
// from the server's price list by the player's shop variant, and the tag that marks the row after
// the player's last bought pack. The row arrays are scene configuration, row 0 first; a row an
// array does not reach is skipped. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"
#include "shop/PriceHolder.h"

namespace forest {

class ShopConfig : public engine::Singleton<ShopConfig> {
  public:
    // A right-to-left label in the Persian layout, a plain one in the English layout.
    using Label = engine::Ref<engine::Graphic>;

    std::vector<engine::Ref<PriceHolder>> priceHolder;
    std::vector<Label> packPrice;
    std::vector<Label> packAmount;
    Label spinPrice;
    std::vector<engine::Ref<engine::GameObject>> off;
    std::vector<Label> packPriceOriginal;
    std::vector<Label> packPriceOffer;
    std::vector<Label> offer;
    int spinPriceAmount = 0;
    std::string spinSku;
    bool shopSet = false;

    // A purchase stays recommended this long after it was made (epoch ms).
    static constexpr double kTagWindowMs = 2'592'000'000.0;

    void SetPackConfig(const nlohmann::json& result);
    void SetPackTag(const nlohmann::json& result);
    // "0,0": groups of three joined by ",", at least two digits (5 -> "05", 1500 -> "1,500").
    static std::string BackMoneyFormat(long long value);
    // floor((price - offerPrice) / price * 100) in single precision; none for a price <= 0.
    static std::optional<int> Discount(int price, int offerPrice);
    // The row of the tag for a last bought pack: "coin_pack1".."coin_pack5" rows 1-5,
    // "coin_pack6".."coin_pack8" row 7, anything else row 0.
    static int TagRow(const std::string& product);
    // The text of a label; "" for none.
    static std::string TextOf(const Label& label);

    // The row map and texts of one language.
    struct Layout;

  private:
    void FillRow(int row, const nlohmann::json& pack, const Layout& layout);
    void FillEntry(const nlohmann::json& customData, const Layout& layout);
};

}  // namespace forest
