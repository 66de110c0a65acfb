#pragma once
// A VIP pack card (a shop card, or its pop-up copy in the pop-up layer): its ownership from the
// server's list, its texts, prices, products and contents from the catalogue entry of the
// player's variant, the items an owned pack gives for good, the purchase of either duration and
// the grant of a bought pack. A fill loads its pictures one after the other; a newer fill of the
// same card (a variant change) makes an older one stop at its next wait, so the newest catalogue
// writes last. Main thread only.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "ui/SnapCard.h"

namespace forest {

class VipPack : public SnapCard {
  public:
    using Label = engine::Ref<engine::Graphic>;
    using Obj = engine::Ref<engine::GameObject>;
    using Picture = engine::Ref<engine::Image>;

    // Scene data.
    std::string vipName;
    std::string adTraceId;
    engine::Ref<VipPack> popUp;  // the pop-up copy, or none
    // From the catalogue and the ownership list.
    std::string sku1, sku2;
    int price = 0, price2 = 0;
    bool freeChat = false;
    bool goldName = false;
    std::string diceName;
    std::string petImage;
    std::string suit1Name, suit2Name, suit3Name, suit4Name;
    nlohmann::json value1, value2;
    int valueSet = 1;
    int valueSetBuyed = 0;
    bool packBuy = false;
    // Visual parts.
    Label gold, perice, perice2, newPrice, newPrice2, off, off2, days1, days2;
    Picture diceObj1, diceObj2, pet, suit1, suit2, suit3, suit4;
    Obj soldOut, buyButton, buyButton2, offObj, offObj2, light;
    int textured = 0;  // previews shown by the strip

    // Ownership of this card by its list entry's data at server time `nowTime` (ms).
    void GetPack(const nlohmann::json& data, double nowTime);
    // Fills the shop card from its catalogue entry's data (then its pop-up copy).
    engine::Task<void> SetPack(nlohmann::json d);
    // Fills this pop-up copy from the shop card's entry data; `shopCard` decides the set.
    engine::Task<void> SetPack(nlohmann::json d, VipPack& shopCard);
    void SetValue1(const nlohmann::json& v);
    void SetInventory();
    // The two buy buttons.
    void BuyPack();
    void BuyPack30();
    void CallBackBuy();
    void callBackPopUp();
    static std::string BackMoneyFormat(int value);

    void SetTexture() { ++textured; }
    SnapCardKind Kind() const override { return SnapCardKind::Vip; }
    const std::string& CardName() const override { return vipName; }
    void Preview() override { SetTexture(); }

  private:
    engine::Task<void> Fill(nlohmann::json d, VipPack* shopCard);
    engine::Task<void> Purchase(std::string sku, int amount, std::string duration);
    void ShowOwned(bool owned);

    int fills_ = 0;  // fills started; a fill whose number is no longer the last stops
};

}  // namespace forest
