#pragma once
// A face-skin card: one catalogue record's offer, ownership (no counts: owned or not) and equip
// state in the face-skin shop, and the overlay pictures the loadout and the seats read.
// Main thread only.
#include <string>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "items/SkinConfig.h"
#include "ui/SnapCard.h"

namespace forest {

class SkinItem : public SnapCard {
  public:
    using Obj = engine::Ref<engine::GameObject>;
    using Label = engine::Ref<engine::RtlText>;

    static constexpr const char* kTable4Fa = "چهار نفره بازی کن";
    static constexpr const char* kTable4En = "Play 4P";
    static constexpr const char* kTable6Fa = "شش نفره بازی کن";
    static constexpr const char* kTable6En = "Play 6P";
    // First places in a table of that size that unlock a Table skin.
    static constexpr int kTableWins = 5;

    std::string itemName;
    int price = 0;
    engine::Ref<engine::Image> itemImage;
    std::string Texture, Texture2;
    Label NameText, priceText, tableText;
    Obj buyButton, tableButton, useButton, equipButton, videoButton, vpiButton;
    Skin skin;
    int tableId = 1;
    bool equip = false, used = false, video = false, vip = false;
    int textured = 0;  // previews shown

    // Set-up from the record at catalogue position `index`.
    void Set(const Skin& record, int index);
    // The card is owned.
    void SetPetInventory();
    void SetTexture();
    void Buy();
    void Use();
    void UnEquip();
    void UnEquipVip();
    // No ad slot exists for face skins: the tap does nothing.
    void Video() {}
    void Vip();
    void Table();
    void EquipCue();
    void OnEquipCue();

    const std::string& ItemName() const { return itemName; }
    bool Off() const { return skin.tag == SkinCategory::Off; }
    int CatalogueIndex() const { return index_; }
    // The VIP list entry of a Vip skin's pack (slot counted from 1).
    int VipEntry() const { return skin.price - 1; }

    SnapCardKind Kind() const override { return SnapCardKind::Skin; }
    const std::string& CardName() const override { return itemName; }
    void Preview() override { SetTexture(); }

  private:
    void CategoryRule(bool atSetUp);
    void TableRule();
    int index_ = 0;
};

}  // namespace forest
