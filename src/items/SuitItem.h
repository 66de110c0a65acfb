#pragma once
// A suit card: one catalogue record's offer, ownership and worn state in the suit shop, the body
// pictures the seats read, and the pointer shown while the first-suit picker is open.
// Main thread only.
#include <string>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Sprite.h"
#include "items/ItemRecords.h"
#include "ui/SnapCard.h"

namespace forest {

class SuitItem : public SnapCard {
  public:
    using Obj = engine::Ref<engine::GameObject>;
    using Label = engine::Ref<engine::RtlText>;

    // A grant above 0 adds; an owning grant shows a hidden card.
    static constexpr bool kCountAdds = true;
    static constexpr bool kShowOnGrant = true;
    static constexpr bool kVideoOffForGood = false;
    static constexpr const char* kBackSuffix = "-Back";

    std::string itemName;
    int price = 0;
    engine::Ref<engine::Image> Image;
    engine::SpritePtr imageFront, imageBack;
    std::string Texture;
    Label NameText, priceText, tableText, sumText, mySumText;
    Obj buyButton, tableButton, useButton, equipButton, videoButton, vpiButton;
    Obj infinity, myInfinity, mySum, SumOrder;
    Suit suit;
    int tableId = 1;
    int muSumInt = 0;
    int sort = 999;
    bool equip = false, used = false, video = false, vip = false, vipBuy = false,
         infinityBool = false;
    Obj arrow;
    Obj vipObject;
    int textured = 0;  // previews shown

    // Set-up from the record at catalogue position `index`.
    void SetPet(const Suit& record, int index = 0);
    void Buy();
    void Use();
    // Suits have no unequip request: another suit or the default suit replaces a worn one.
    void UnEquip() {}
    void UnEquipVip();
    void Video();
    void Vip();
    void GoToPosition();
    void SetTexture();
    void SetPetInventory(int n);
    void SetVip(engine::GameObject* popUp);
    void GetVip();
    void EquipCue();
    void OnEquipCue();
    void decSum();

    const std::string& ItemName() const { return itemName; }
    bool RecordSoldForGood() const { return suit.infinity; }
    bool HiddenAtBuild() const {
        return suit.tag == SuitCategory::Off || suit.tag == SuitCategory::Event;
    }
    int CatalogueIndex() const { return index_; }
    void CategoryButton(bool fromGrant = false);

    SnapCardKind Kind() const override { return SnapCardKind::Suit; }
    const std::string& CardName() const override { return itemName; }
    void Preview() override { SetTexture(); }
    void ShowArrow() override {
        if (auto* go = arrow.TryGet()) go->SetActive(true);
    }

  private:
    int index_ = 0;
};

}  // namespace forest
