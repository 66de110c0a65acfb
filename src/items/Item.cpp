/*
 * Drives one card of the dice shop. SetDice fills it from a catalogue record and CategoryButton
 * picks the button for its category; after that, server results arrive through SetDiceInventory,
 * EquipCue and OnEquipCue. The button handlers hold no shop logic of their own and pass the work
 * to DiceManager, the menu or the item ports, skipping whatever is not present. The used flag
 * marks a card the player may equip and decides much of what the handlers do.
 */
#include "items/Item.h"

#include "core/CurancyManager.h"
#include "core/PlayerStatPanel.h"
#include "engine/AssetCatalogue.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "items/DiceManager.h"
#include "items/ItemPorts.h"
#include "items/ShopFamily.h"
#include "items/ShopRequests.h"
#include "items/TableReward.h"
#include "ui/ActivateOnEnable.h"
#include "ui/MenuManager.h"

namespace forest {

using family::Show;

namespace {

// A missing sprite keeps what the image showed.
void PutTexture(const engine::Ref<engine::Image>& image, const std::string& name) {
    auto* target = image.TryGet();
    if (target == nullptr || name.empty()) return;
    if (auto sprite = engine::AssetCatalogue::LoadSprite(name)) target->SetSprite(sprite);
}

// Reads 0 while the menu or its stat panel is absent, so a table dice that needs at least one win
// stays locked until then.
int Win2() {
    auto* menu = MenuManager::Instance();
    auto* stat = menu ? menu->myGetPlayerStat.TryGet() : nullptr;
    return stat ? stat->Win2 : 0;
}

void EndAnim(const engine::Ref<engine::GameObject>& tween) {
    auto* go = tween.TryGet();
    if (auto* anim = go ? go->GetComponent<ActivateOnEnable>() : nullptr) anim->EndAnim();
}

}  // namespace

void Item::SetDice(const Dice& record, int index) {
    dice = record;
    index_ = index;
    // The name comes from the catalogue position, so index 3 is Dice3. Video and GoToPosition
    // depend on this form.
    diceName = "Dice" + std::to_string(index);
    dice1Texture = record.diceTexture1;
    dice2Texture = record.diceTexture2;
    PutTexture(dice1, dice1Texture);
    PutTexture(dice2, dice2Texture);
    family::Label(diceNameText,
                  engine::Localization::IsPersian() ? record.diceName : record.diceNameEn);
    family::Label(priceText, std::to_string(record.price));
    price = record.price;
    family::Label(sumText, std::to_string(record.sum));
    family::ShowOffer(*this);
    CategoryButton();
}

void Item::CategoryButton(bool fromGrant) {
    switch (dice.diceTag) {
        case DiceCategory::Coin:
            Show(buyButton, true);
            break;
        case DiceCategory::Video:
            Show(videoButton, true);
            video = true;
            break;
        case DiceCategory::Table:
            TableRule(fromGrant);
            break;
        case DiceCategory::Off:
            break;
    }
}

// Unlocks the dice once Win2 reaches the record's sum: with a sum of 10, 9 wins keep the table
// button and 10 swap it for the use button and set used. A card that is already used is left
// alone.
void Item::TableRule(bool fromGrant) {
    if (used) return;
    Show(tableButton, true);
    tableId = 1;
    auto* manager = DiceManager::Instance();
    if (auto* panel = manager ? manager->reward1.TryGet() : nullptr)
        panel->SetValue(dice, diceName);
    family::Label(tableText, engine::Localization::IsPersian() ? kTableLabelFa : kTableLabelEn);
    if (Win2() >= dice.sum) {
        Show(tableButton, false);
        Show(useButton, true);
        used = true;
        // The mark for lasting ownership is shown only when the rule runs as part of a grant.
        if (fromGrant) Show(myInfinity, true);
    }
}

void Item::Buy() {
    family::Buy<DiceKind>(*this);
}

void Item::Use() {
    if (auto* manager = DiceManager::Instance()) manager->Use(*this, false, vipBuy);
}

void Item::UnEquip() {
    // Use only starts the request, so the default dice and the buttons change at once, without
    // waiting for the reply.
    if (auto* manager = DiceManager::Instance()) manager->Use(*this, true, false);
    if (auto* loadout = ItemPorts::Current().Loadout()) loadout->DefaultDice();
    Show(equipButton, false);
    Show(useButton, true);
}

// Differs from UnEquip in that it clears vipBuy and leaves the use button alone, because EquipCue
// also calls it for a card that is not owned.
void Item::UnEquipVip() {
    if (auto* manager = DiceManager::Instance()) manager->Use(*this, true, false);
    vipBuy = false;
    if (auto* loadout = ItemPorts::Current().Loadout()) loadout->DefaultDice();
    Show(equipButton, false);
}

void Item::Video() {
    // Only the cards at catalogue positions 3 and 5 have an ad, in slots 2 and 3. Reordering the
    // catalogue moves these ads to other dice; 0 means no ad.
    int slot = diceName == "Dice3" ? 2 : diceName == "Dice5" ? 3 : 0;
    if (slot == 0) return;
    if (auto& showAd = ItemPorts::Current().showAd) showAd(slot);
}

void Item::Vip() {
    if (used) return;
    auto* popUp = vipObject.TryGet();
    if (popUp == nullptr) return;
    if (auto& show = ItemPorts::Current().showVipPopUp) show(popUp);
}

void Item::Table() {
    auto* menu = MenuManager::Instance();
    if (menu == nullptr) return;
    EndAnim(menu->shopTween);
    EndAnim(menu->shopDiceTween);
    menu->BackToTable();
    menu->ShowMode();
}

void Item::GoToPosition() {
    auto* manager = DiceManager::Instance();
    if (auto* scroll = manager ? manager->scrollDice.TryGet() : nullptr)
        scroll->GotoPosition(diceName);
}

void Item::SetTexture() {
    ++textured;
    if (auto* manager = DiceManager::Instance()) manager->SetTexture(dice1Texture, dice2Texture);
}

void Item::SetDiceInventory(int n) {
    family::Grant(*this, n);
}

void Item::SetVip(engine::GameObject* popUp) {
    family::MarkVip(*this, popUp);
}

void Item::GetVip() {
    // Set before the grant so the flag is already up while the card is updated; Use later sends it
    // along with the equip request.
    vipBuy = true;
    SetDiceInventory(family::kForGood);
}

void Item::EquipCue() {
    // A card can be named as equipped without being owned. It is then unequipped on the server as
    // well, and the loadout goes back to the default dice.
    if (!used) {
        UnEquipVip();
        return;
    }
    family::ShowEquipped(*this);
    if (auto* loadout = ItemPorts::Current().Loadout()) loadout->SetTextureDice(*this);
}

void Item::OnEquipCue() {
    family::ShowUnequipped(*this);
}

// Takes one game off a counted card. Going from 2 to 1 only updates the two labels; going from 1
// to 0 also withdraws the card through SetDiceInventory and puts the default dice back.
void Item::decSum() {
    --muSumInt;
    family::Label(mySumText, std::to_string(muSumInt));
    auto* loadout = ItemPorts::Current().Loadout();
    if (loadout) loadout->SumTextDice(muSumInt);
    if (muSumInt <= 0) {
        SetDiceInventory(0);
        if (loadout) loadout->DefaultDice();
    }
}

}  // namespace forest
