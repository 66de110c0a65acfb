/*
 * Keeps one suit card in step with its catalogue record, the player's ownership and the worn suit.
 * SetPet fills the card once, grants then pass through SetPetInventory, and EquipCue and
 * OnEquipCue switch the worn look. The card sends no requests itself: it goes through SuitManager,
 * the shared family helpers or the current loadout. On the card `used` means owned, while on
 * SuitManager the same name means that some suit is worn.
 */
#include "items/SuitItem.h"

#include "engine/AssetCatalogue.h"
#include "engine/Localization.h"
#include "items/ItemPorts.h"
#include "items/ShopFamily.h"
#include "items/ShopRequests.h"
#include "items/SuitManager.h"

namespace forest {

using family::Show;

void SuitItem::SetPet(const Suit& record, int index) {
    // Stored first because CategoryButton reads the tag from this copy, not from the record passed
    // in.
    suit = record;
    index_ = index;
    itemName = record.id;
    sort = record.sort;
    Texture = record.id;
    SuitManager::Load(Image, Texture);
    imageFront = engine::AssetCatalogue::LoadSprite(record.id);
    imageBack = engine::AssetCatalogue::LoadSprite(record.id + kBackSuffix);
    family::Label(NameText,
                  engine::Localization::IsPersian() ? record.itemName : record.itemNameEn);
    family::Label(priceText, std::to_string(record.price));
    price = record.price;
    family::Label(sumText, std::to_string(record.sum));
    family::ShowOffer(*this);
    CategoryButton();
    // A free suit is owned from the start, so the offer's infinity mark gives way to the player's
    // own one.
    if (record.tag == SuitCategory::Free) {
        Show(useButton, true);
        Show(infinity, false);
        Show(myInfinity, true);
        used = true;
    }
}

void SuitItem::CategoryButton(bool) {
    switch (suit.tag) {
        case SuitCategory::Coin:
            Show(buyButton, true);
            break;
        case SuitCategory::Video:
            Show(videoButton, true);
            video = true;
            break;
        case SuitCategory::Free:
            Show(useButton, true);
            used = true;
            break;
        case SuitCategory::Table:
        case SuitCategory::Off:
        case SuitCategory::Event:
            break;
    }
}

void SuitItem::Buy() {
    family::Buy<SuitKind>(*this);
}

void SuitItem::Use() {
    if (auto* manager = SuitManager::Instance()) manager->Use(*this, vipBuy);
}

// The loadout, when there is one, puts the default suit on; otherwise the manager asks the server
// for it.
void SuitItem::UnEquipVip() {
    vipBuy = false;
    if (auto* loadout = ItemPorts::Current().Loadout())
        loadout->DefaultSuit();
    else if (auto* manager = SuitManager::Instance())
        manager->UseDef();
    Show(equipButton, false);
}

void SuitItem::Video() {
    // Two suits have an ad slot; 0 stands for no ad, so for other cards the call does nothing.
    int slot = itemName == "BoyOral" ? 4 : itemName == "GirlOral" ? 5 : 0;
    if (slot == 0) return;
    if (auto& showAd = ItemPorts::Current().showAd) showAd(slot);
}

void SuitItem::Vip() {
    if (used) return;
    auto* popUp = vipObject.TryGet();
    if (popUp == nullptr) return;
    if (auto& show = ItemPorts::Current().showVipPopUp) show(popUp);
}

void SuitItem::GoToPosition() {
    auto* manager = SuitManager::Instance();
    if (auto* scroll = manager ? manager->scrollDice.TryGet() : nullptr)
        scroll->GotoPosition(itemName);
}

void SuitItem::SetTexture() {
    ++textured;
    if (auto* manager = SuitManager::Instance()) SuitManager::Load(manager->Image, Texture);
}

void SuitItem::SetPetInventory(int n) {
    family::Grant(*this, n);
}

void SuitItem::SetVip(engine::GameObject* popUp) {
    family::MarkVip(*this, popUp);
}

void SuitItem::GetVip() {
    // Remembered so that a later Use tells the server that the suit is worn through VIP.
    vipBuy = true;
    SetPetInventory(family::kForGood);
}

void SuitItem::EquipCue() {
    // A suit reported as worn but not owned is swapped for the default one. SutInv therefore
    // applies ownership before it calls this.
    if (!used) {
        UnEquipVip();
        return;
    }
    family::ShowEquipped(*this);
    auto* manager = SuitManager::Instance();
    if (manager) manager->used = true;
    if (auto* scroll = manager ? manager->scrollDice.TryGet() : nullptr) scroll->useItem = itemName;
    if (auto* loadout = ItemPorts::Current().Loadout()) loadout->SetSuit(*this);
}

void SuitItem::OnEquipCue() {
    family::ShowUnequipped(*this);
}

// Uses up one piece of a counted suit. Going from 2 to 1 only updates the two counters; going from
// 1 to 0 also withdraws ownership and then puts the default suit on. A count of 0 or less is left
// alone.
void SuitItem::decSum() {
    if (muSumInt <= 0) return;
    --muSumInt;
    family::Label(mySumText, std::to_string(muSumInt));
    auto* loadout = ItemPorts::Current().Loadout();
    if (loadout) loadout->SumTextSuit(muSumInt);
    if (muSumInt == 0) {
        SetPetInventory(0);
        if (loadout) loadout->DefaultSuit();
    }
}

}  // namespace forest
