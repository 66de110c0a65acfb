#pragma once
// A dice-skin card: one catalogue record's offer, ownership and equip state in the dice shop,
// and the look (two textures) the loadout and the seats read. Main thread only.
#include <string>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "items/ItemRecords.h"
#include "ui/SnapCard.h"

namespace forest {

class Item : public SnapCard {
  public:
    using Obj = engine::Ref<engine::GameObject>;
    using Label = engine::Ref<engine::RtlText>;

    // A grant above 0 sets the count; owned for good also hides the video button.
    static constexpr bool kCountAdds = false;
    static constexpr bool kShowOnGrant = false;
    static constexpr bool kVideoOffForGood = true;
    static constexpr const char* kTableLabelFa = "دو نفره بازی کن";
    static constexpr const char* kTableLabelEn = "Play 2P";

    std::string diceName;
    int price = 0;
    engine::Ref<engine::Image> dice1, dice2;
    std::string dice1Texture, dice2Texture;
    Label diceNameText, priceText, tableText, sumText, mySumText;
    Obj buyButton, tableButton, useButton, equipButton, videoButton, vpiButton;
    Obj infinity, myInfinity, mySum, SumOrder;
    Dice dice;
    int tableId = 1;
    int muSumInt = 0;
    bool equip = false, used = false, video = false, vip = false, vipBuy = false,
         infinityBool = false;
    Obj vipObject;
    int textured = 0;  // previews shown

    // Set-up from the record at catalogue position `index`.
    void SetDice(const Dice& record, int index);
    void Buy();
    void Use();
    void UnEquip();
    void UnEquipVip();
    void Video();
    void Vip();
    void Table();
    void GoToPosition();
    void SetTexture();
    void SetDiceInventory(int n);
    void SetVip(engine::GameObject* popUp);
    void GetVip();
    void EquipCue();
    void OnEquipCue();
    void decSum();

    const std::string& ItemName() const { return diceName; }
    bool RecordSoldForGood() const { return dice.infinity; }
    bool Off() const { return dice.diceTag == DiceCategory::Off; }
    int CatalogueIndex() const { return index_; }
    // The category's button as at set-up; a table dice unlocked from a grant also shows its mark.
    void CategoryButton(bool fromGrant = false);

    SnapCardKind Kind() const override { return SnapCardKind::Dice; }
    const std::string& CardName() const override { return diceName; }
    void Preview() override { SetTexture(); }

  private:
    void TableRule(bool fromGrant);
    int index_ = 0;
};

}  // namespace forest
