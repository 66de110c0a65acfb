#include "items/PetItem.h"

#include <array>

#include "engine/Localization.h"
#include "items/ItemPorts.h"
#include "items/PetManager.h"
#include "items/ShopFamily.h"
#include "items/ShopRequests.h"

namespace forest {

using family::Show;

namespace {

struct PowerText {
    const char* persian;
    const char* english;
};

constexpr std::array<PowerText, 6> kPowers{{
    {"نمايش یک گنجینه ی ديده شده !", "Show a seen treasure!"},
    {"نمايش 2 گنجینه ی ديده شده !", "Show 2 seen treasures!"},
    {"نمايش 3 گنجینه ی ديده شده !", "Show 3 seen treasure!"},
    {"نمايش 5 گنجینه ی ديده شده !", "Show 5 seen treasure!"},
    {"علامت گذاری نصف درخت های که گنجینه مورد نظر در زیر آنها نیست !",
     "Mark half the trees below which the desired treasure is not!"},
    {"علامت گذاری گنجینه های حدس زده شده !", "Mark the guessed treasures!"},
}};

}  // namespace

std::string PetItem::SpecialText(PetSpecial special, bool persian) {
    const auto i = static_cast<int>(special);
    if (i < 0 || i >= static_cast<int>(kPowers.size())) return {};
    return persian ? kPowers[i].persian : kPowers[i].english;
}

void PetItem::SetPet(const Pet& record, int slot) {
    pet = record;
    petName = record.petId;
    petTexture = record.petFront;
    petTexture2 = record.petBack;
    PetManager::Load(petImage, petTexture);
    const bool persian = engine::Localization::IsPersian();
    family::Label(NameText, persian ? record.petName : record.petNameEn);
    family::Label(priceText, std::to_string(record.price));
    price = record.price;
    family::Label(sumText, std::to_string(record.sum));
    family::ShowOffer(*this);
    CategoryButton();
    specialString = SpecialText(record.petSpecial, persian);
    if (slot == 0) SetTexture();
}

void PetItem::CategoryButton(bool) {
    switch (pet.petTag) {
        case PetCategory::Coin:
            Show(buyButton, true);
            break;
        case PetCategory::Video:
            Show(videoButton, true);
            video = true;
            break;
        case PetCategory::Table:
            break;
    }
}

void PetItem::Buy() {
    family::Buy<PetKind>(*this);
}

void PetItem::Use() {
    if (auto* manager = PetManager::Instance()) manager->Use(*this, false, vipBuy);
}

void PetItem::UnEquip() {
    if (auto* manager = PetManager::Instance()) manager->Use(*this, true, false);
    if (auto* loadout = ItemPorts::Current().Loadout()) loadout->DefaultPet();
    Show(equipButton, false);
    Show(useButton, true);
}

void PetItem::UnEquipVip() {
    if (auto* manager = PetManager::Instance()) manager->Use(*this, true, false);
    vipBuy = false;
    if (auto* loadout = ItemPorts::Current().Loadout()) loadout->DefaultPet();
    Show(equipButton, false);
}

void PetItem::Video() {
    if (auto& showAd = ItemPorts::Current().showAd) showAd(kAdSlot);
}

void PetItem::Vip() {
    if (used) return;
    auto* popUp = vipObject.TryGet();
    if (popUp == nullptr) return;
    if (auto& show = ItemPorts::Current().showVipPopUp) show(popUp);
}

void PetItem::GoToPosition() {
    auto* manager = PetManager::Instance();
    if (auto* scroll = manager ? manager->scrollDice.TryGet() : nullptr)
        scroll->GotoPosition(petName);
}

void PetItem::SetTexture() {
    ++textured;
    if (auto* manager = PetManager::Instance()) manager->SetTexture(petTexture, specialString);
}

void PetItem::SetPetInventory(int n) {
    family::Grant(*this, n);
}

void PetItem::SetVip(engine::GameObject* popUp) {
    family::MarkVip(*this, popUp);
}

void PetItem::GetVip() {
    vipBuy = true;
    SetPetInventory(family::kForGood);
}

void PetItem::EquipCue() {
    if (!used) {
        UnEquipVip();
        return;
    }
    family::ShowEquipped(*this);
    auto* manager = PetManager::Instance();
    if (auto* scroll = manager ? manager->scrollDice.TryGet() : nullptr) scroll->useItem = petName;
    if (auto* loadout = ItemPorts::Current().Loadout()) loadout->SetTexturePet(*this);
}

void PetItem::OnEquipCue() {
    family::ShowUnequipped(*this);
}

void PetItem::decSum() {
    --muSumInt;
    family::Label(mySumText, std::to_string(muSumInt));
    auto* loadout = ItemPorts::Current().Loadout();
    if (loadout) loadout->SumTextPet(muSumInt);
    if (muSumInt == 0) {
        SetPetInventory(0);
        if (loadout) loadout->DefaultPet();
    }
}

}  // namespace forest
