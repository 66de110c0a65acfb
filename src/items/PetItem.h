#pragma once
// A pet card: one catalogue record's offer, ownership and equip state in the pet shop, and the
// look (front and back pictures) and power text the loadout and the seats read. Main thread only.
#include <string>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "items/ItemRecords.h"
#include "ui/SnapCard.h"

namespace forest {

class PetItem : public SnapCard {
  public:
    using Obj = engine::Ref<engine::GameObject>;
    using Label = engine::Ref<engine::RtlText>;

    static constexpr bool kCountAdds = true;
    static constexpr bool kShowOnGrant = false;
    static constexpr bool kVideoOffForGood = false;
    static constexpr int kAdSlot = 1;

    std::string petName;
    int price = 0;
    engine::Ref<engine::Image> petImage;
    std::string petTexture, petTexture2;
    Label NameText, priceText, tableText, sumText, mySumText;
    Obj buyButton, tableButton, useButton, equipButton, videoButton, vpiButton;
    Obj infinity, myInfinity, mySum, SumOrder;
    Pet pet;
    int tableId = 1;
    int muSumInt = 0;
    bool equip = false, used = false, video = false, vip = false, vipBuy = false,
         infinityBool = false;
    std::string specialString;
    Obj vipObject;
    int textured = 0;  // previews shown

    // The power's text in the current language; empty for a value outside the table.
    static std::string SpecialText(PetSpecial special, bool persian);

    // Set-up from the record; the card in slot 0 previews itself.
    void SetPet(const Pet& record, int slot);
    void Buy();
    void Use();
    void UnEquip();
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

    const std::string& ItemName() const { return petName; }
    bool RecordSoldForGood() const { return pet.infinity; }
    void CategoryButton(bool fromGrant = false);

    SnapCardKind Kind() const override { return SnapCardKind::Pet; }
    const std::string& CardName() const override { return petName; }
    void Preview() override { SetTexture(); }
};

}  // namespace forest
