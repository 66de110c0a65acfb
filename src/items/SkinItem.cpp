/*
 * Runs one card of the face-skin shop: set-up picks the offer button from the record's category,
 * and later cues swap the buttons as the skin becomes owned, equipped or taken off. Buy and Use
 * only send requests; the equipped state follows when SkinManager passes the names in a reply to
 * OnEquipCue and EquipCue. The used flag means owned or unlocked, and EquipCue turns a card away
 * without it.
 */
#include "items/SkinItem.h"

#include "core/PlayerStatPanel.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "items/ItemPorts.h"
#include "items/ShopFamily.h"
#include "items/ShopRequests.h"
#include "items/SkinManager.h"
#include "items/TableReward.h"
#include "ui/ActivateOnEnable.h"
#include "ui/MenuManager.h"

namespace forest {

using family::Show;

namespace {

PlayerStatPanel* Stat() {
    auto* menu = MenuManager::Instance();
    return menu ? menu->myGetPlayerStat.TryGet() : nullptr;
}

void EndAnim(const engine::Ref<engine::GameObject>& tween) {
    auto* go = tween.TryGet();
    if (auto* anim = go ? go->GetComponent<ActivateOnEnable>() : nullptr) anim->EndAnim();
}

// The VIP list's answer for an entry; an entry the list lacks (or no list) reads nullopt.
std::optional<bool> PackBought(int entry) {
    const auto& bought = ItemPorts::Current().vipPackBuy;
    return bought ? bought(entry) : std::nullopt;
}

}  // namespace

// The name built from the index is the card's id in requests and in Find, so index 3 is "Skin3" to
// the server. Reordering the catalogue would move ids to other skins.
void SkinItem::Set(const Skin& record, int index) {
    skin = record;
    index_ = index;
    itemName = "Skin" + std::to_string(index);
    Texture = record.imageNam1;
    if (!record.imageName2.empty()) Texture2 = record.imageName2;
    engine::Forget(SkinManager::Load(itemImage, Texture));
    family::Label(NameText,
                  engine::Localization::IsPersian() ? record.itemName : record.itemNameEn);
    family::Label(priceText, std::to_string(record.price));
    price = record.price;
    CategoryRule(true);
}

// Shows the offer for the record's tag. OnEquipCue calls it with false for a card that is not
// owned; Free does nothing then, since set-up already made it owned.
void SkinItem::CategoryRule(bool atSetUp) {
    switch (skin.tag) {
        case SkinCategory::Table:
            TableRule();
            break;
        case SkinCategory::Coin:
            Show(buyButton, true);
            break;
        case SkinCategory::Video:
            Show(videoButton, true);
            video = true;
            break;
        case SkinCategory::Vip: {
            const auto bought = PackBought(VipEntry());
            // A slot the list lacks is logged and then offered like an unbought pack: price 4 asks
            // for entry 3, and nullopt ends at the VIP button.
            if (!bought.has_value())
                engine::log().warn("{}: no VIP pack in slot {}", itemName, skin.price);
            if (bought.value_or(false))
                SetPetInventory();
            else
                Show(vpiButton, true);
            vip = true;
            break;
        }
        case SkinCategory::Off:
            break;
        case SkinCategory::Free:
            if (atSetUp) {
                Show(useButton, true);
                used = true;
            }
            break;
    }
}

// Offers the table button, then replaces it with the use button once enough wins are counted. With
// price 2 and Win4 at 5 the skin unlocks, at 4 it stays on offer; a missing stat panel counts as 0
// wins.
void SkinItem::TableRule() {
    Show(tableButton, true);
    const bool persian = engine::Localization::IsPersian();
    auto* manager = SkinManager::Instance();
    auto* stat = Stat();
    int wins = -1;  // any other table size is never unlocked
    if (skin.price == 2) {
        tableId = 2;
        if (auto* panel = manager ? manager->reward2.TryGet() : nullptr)
            panel->SetValueSkin4(skin, itemName);
        family::Label(tableText, persian ? kTable4Fa : kTable4En);
        wins = stat ? stat->Win4 : 0;
    } else if (skin.price == 3) {
        tableId = 3;
        if (auto* panel = manager ? manager->reward3.TryGet() : nullptr)
            panel->SetValueSkin6(skin, itemName);
        family::Label(tableText, persian ? kTable6Fa : kTable6En);
        wins = stat ? stat->Win6 : 0;
    }
    if (wins >= kTableWins) {
        Show(tableButton, false);
        Show(useButton, true);
        used = true;
    }
}

// Leaves equipButton alone, so a caller that also equips must call EquipCue afterwards, once used
// is set.
void SkinItem::SetPetInventory() {
    for (const Obj* o : {&vpiButton, &buyButton, &useButton, &videoButton, &tableButton})
        Show(*o, false);
    Show(useButton, true);
    used = true;
}

void SkinItem::SetTexture() {
    ++textured;
    if (auto* manager = SkinManager::Instance()) manager->SetTextureSkin(skin);
}

void SkinItem::Buy() {
    family::Buy<SkinKind>(*this);
}

void SkinItem::Use() {
    if (auto* manager = SkinManager::Instance()) manager->UseSkin(*this, false);
}

// Resets the loadout and the preview at once, without waiting for the reply. The equip flag stays
// as it is until OnEquipCue.
void SkinItem::UnEquip() {
    auto* manager = SkinManager::Instance();
    if (manager) manager->UseSkin(*this, true);
    if (auto* loadout = ItemPorts::Current().Loadout()) loadout->DefaultSkin();
    Show(equipButton, false);
    Show(useButton, true);
    if (manager) manager->SetTextureSkinDefault();
}

// Unlike UnEquip it shows no use button, because EquipCue calls it for a card that is not owned.
void SkinItem::UnEquipVip() {
    auto* manager = SkinManager::Instance();
    if (manager) manager->UseSkin(*this, true);
    if (auto* loadout = ItemPorts::Current().Loadout()) loadout->DefaultSkin();
    Show(equipButton, false);
    if (manager) manager->SetTextureSkinDefault();
}

void SkinItem::Vip() {
    if (used) return;
    if (!PackBought(VipEntry()).has_value()) {
        engine::log().warn("{}: no VIP pack in slot {} to show", itemName, skin.price);
        return;
    }
    if (auto& show = ItemPorts::Current().showPopUp2) show(VipEntry());
}

void SkinItem::Table() {
    auto* menu = MenuManager::Instance();
    if (menu == nullptr) return;
    EndAnim(menu->shopTween);
    EndAnim(menu->shopSkinTween);
    menu->BackToTable();
    menu->ShowMode();
}

void SkinItem::EquipCue() {
    // When a reply or the inventory list equips a card that is not owned, a take-off request goes
    // out instead.
    if (!used) {
        UnEquipVip();
        return;
    }
    Show(equipButton, true);
    for (const Obj* o : {&vpiButton, &buyButton, &useButton, &videoButton, &tableButton})
        Show(*o, false);
    equip = true;
    auto* manager = SkinManager::Instance();
    if (manager) manager->SetTextureSkin(skin);
    if (auto* scroll = manager ? manager->scrollSkin.TryGet() : nullptr) scroll->useItem = itemName;
    if (auto* loadout = ItemPorts::Current().Loadout()) loadout->SetTextureSkin(*this);
}

void SkinItem::OnEquipCue() {
    Show(equipButton, false);
    equip = false;
    if (used)
        Show(useButton, true);
    else
        CategoryRule(false);
}

}  // namespace forest
