/*
 * Builds the shop's row of cards and keeps it in step with the server's replies. SetSkin comes
 * first and creates the cards, SkinInv then marks the owned and equipped ones and sorts the row,
 * and replies to use requests arrive through CallBackUse, which moves the equipped state from one
 * card to another. These steps share the skins vector, and the four preview overlays are switched
 * together.
 */
#include "items/SkinManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Object.h"
#include "items/ItemPorts.h"
#include "items/ShopFamily.h"
#include "items/ShopRequests.h"
#include "items/SkinConfig.h"
#include "items/SkinSprites.h"

namespace forest {

namespace {

// Puts the card at a row slot: slot 2 stands at x 500. Moving it to the end of its siblings makes
// sibling order follow the order of the calls.
void Place(engine::Transform& t, int slot) {
    t.SetLocalScale({1, 1, 1});
    auto p = t.localPosition();
    t.SetLocalPosition({SkinManager::kSpacing * static_cast<float>(slot), p.y, p.z});
    t.SetAsLastSibling();
}

void ShowOverlay(const engine::Ref<engine::SpriteRenderer>& overlay, bool shown) {
    if (auto* o = overlay.TryGet()) o->gameObject()->SetActive(shown);
}

// VIP packs in slots 4 to 7 lead the VIP skins.
bool LeadingVipSlot(const SkinItem& c) {
    return c.skin.price >= 4 && c.skin.price <= 7;
}

}  // namespace

engine::Task<void> SkinManager::Load(engine::Ref<engine::Image> image, std::string sprite) {
    co_await skinsprites::Load(std::move(image), std::move(sprite));
}

engine::Task<void> SkinManager::Load(engine::Ref<engine::SpriteRenderer> image,
                                     std::string sprite) {
    co_await skinsprites::Load(std::move(image), std::move(sprite));
}

engine::Task<bool> SkinManager::SetSkin() {
    if (_petGenerate) co_return true;
    auto* config = SkinConfig::Instance();
    const std::vector<Skin> records = config ? config->skin : std::vector<Skin>{};
    for (const Skin& record : records) {
        auto* card = engine::Object::Instantiate<SkinItem>(itemTemplate, skinParent.TryGet());
        if (card == nullptr) throw std::runtime_error("face-skin card template has no card");
        // Each record uses up a name number, but only a card that is not Off uses up a slot. If
        // the second of three is Off, they are still Skin0, Skin1 and Skin2, and Skin2 takes slot
        // 1 over the hidden Skin1.
        card->Set(record, _countName++);
        skins.emplace_back(card);
        Place(*card->transform(), _count);
        if (card->Off())
            card->gameObject()->SetActive(false);  // hidden until owned, its slot given back
        else
            ++_count;
    }
    _petGenerate = true;
    co_return true;
}

SkinItem* SkinManager::Find(const std::string& itemName) const {
    return family::Find(skins, itemName);
}

// Needs the cards from SetSkin: run on an empty shop, it would still set the flag, and later lists
// would be ignored.
void SkinManager::SkinInv(const nlohmann::json& list) {
    if (_cueInventory) return;
    auto equipped = family::ApplyOwnership(skins, list, "SkinUsed", [](SkinItem& card, int) {
        if (card.Off()) card.gameObject()->SetActive(true);
        card.SetPetInventory();
    });
    for (const auto& id : equipped)
        if (auto* card = Find(id)) card->EquipCue();
    SetOrderSkin();
    _cueInventory = true;
}

// Applies one rule after another: equipped, Video, VIP, unlocked Table, owned, then the higher
// price. Unowned VIP skins of slots 2, 5 and 9 come out as 5, 9, 2, since slot 5 is in the leading
// range and 9 beats 2 on price.
bool SkinManager::Before(const SkinItem& a, const SkinItem& b) {
    if (a.equip != b.equip) return a.equip;
    const bool aVideo = a.skin.tag == SkinCategory::Video;
    const bool bVideo = b.skin.tag == SkinCategory::Video;
    if (aVideo != bVideo) return aVideo;
    const bool aVip = a.skin.tag == SkinCategory::Vip;
    const bool bVip = b.skin.tag == SkinCategory::Vip;
    if (aVip != bVip) return aVip;
    if (aVip && LeadingVipSlot(a) != LeadingVipSlot(b)) return LeadingVipSlot(a);
    const bool aTable = a.used && a.skin.tag == SkinCategory::Table;
    const bool bTable = b.used && b.skin.tag == SkinCategory::Table;
    if (aTable != bTable) return aTable;
    if (a.used != b.used) return a.used;
    return a.skin.price > b.skin.price;
}

void SkinManager::SetOrderSkin() {
    ++setOrderSkinCalls;
    auto* loadout = ItemPorts::Current().Loadout();
    if (auto* worn = loadout ? loadout->WornSkin() : nullptr)
        SetTextureSkin(worn->skin);
    else
        SetTextureSkinDefault();
    if (auto* scroll = scrollSkin.TryGet()) scroll->isSet = false;
    std::stable_sort(skins.begin(), skins.end(), [](const auto& x, const auto& y) {
        const SkinItem* a = x.TryGet();
        const SkinItem* b = y.TryGet();
        // Cards that are gone sort to the back; without this the comparison would read through a
        // null pointer.
        if (a == nullptr || b == nullptr) return a != nullptr;
        if (Before(*a, *b)) return true;
        if (Before(*b, *a)) return false;
        return a->CatalogueIndex() < b->CatalogueIndex();
    });
    int k = 0;
    for (const auto& ref : skins) {
        auto* card = ref.TryGet();
        if (card == nullptr || (card->Off() && !card->used)) continue;
        Place(*card->transform(), k++);
    }
    // An owned Off card keeps its sorted place in the row but stands last for the carousel.
    for (const auto& ref : skins)
        if (auto* card = ref.TryGet(); card && card->Off()) card->transform()->SetAsLastSibling();
    if (auto* scroll = scrollSkin.TryGet()) scroll->SetChild();
}

void SkinManager::BuySkin(SkinItem& card, int price) {
    engine::Forget(family::RunBuy<SkinKind>(engine::Ref<SkinItem>(&card), price));
}

// With unEquip the id sent is empty and the card's name is not used.
void SkinManager::UseSkin(SkinItem& card, bool unEquip) {
    const nlohmann::json payload{{"newSkinId", unEquip ? std::string() : card.ItemName()}};
    engine::Forget(family::RunUse<SkinKind>("changeSkin2", payload.dump()));
}

void SkinManager::CallBackUse(const nlohmann::json& reply) {
    family::CallBackUse<SkinKind>(reply);
}

// The old card is cued before the new one, so a reply naming one owned card as both leaves it
// equipped.
void SkinManager::ApplyEquipNames(const nlohmann::json& reply) {
    family::MoveEquipped<SkinItem>([this](const std::string& n) { return Find(n); }, reply,
                                   "lastSkin", "newSkin");
}

engine::Ref<engine::SpriteRenderer> SkinManager::Overlay(SkinTypeCategory layer) const {
    switch (layer) {
        case SkinTypeCategory::Glasses:
            return glassImage;
        case SkinTypeCategory::Mask:
            return maskImage;
        case SkinTypeCategory::Hat:
            return hatImage;
        case SkinTypeCategory::Mustache:
            return mustacheImage;
    }
    return {};
}

void SkinManager::SetTextureSkin(const Skin& record) {
    // Hiding all four first clears the layer of the previous skin. The load below is not awaited,
    // so the overlay can show its earlier picture until the sprite arrives.
    SetTextureSkinDefault();
    auto overlay = Overlay(record.typeTag);
    if (!overlay) return;
    engine::Forget(Load(overlay, record.imageNam1));
    ShowOverlay(overlay, true);
}

void SkinManager::SetTextureSkinDefault() {
    for (const auto* o : {&maskImage, &hatImage, &glassImage, &mustacheImage})
        ShowOverlay(*o, false);
}

}  // namespace forest
