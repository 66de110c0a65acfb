/*
 * Keeps a handle to each equipped card and redraws the menu avatar when a slot changes. A setter
 * stores the card first, then draws its picture or marks; skin and suit changes end in TellParty
 * at once, a pet change only after its picture has loaded. The pet load is the one awaited step,
 * and petRequest_ tells a finished load whether it is still the current one. Handles are resolved
 * at each use, so a card that no longer exists counts as an empty slot.
 */
#include "items/AvatarInfo.h"

#include "core/LoadServices.h"
#include "engine/Log.h"
#include "items/ShopFamily.h"
#include "items/SkinManager.h"
#include "items/SkinSprites.h"
#include "items/SuitManager.h"

namespace forest {

using family::Show;

namespace {

// Owned for good: the forever mark alone; otherwise the count badge with the games left.
void Marks(const AvatarInfo::Obj& badge, const AvatarInfo::Obj& forever,
           const AvatarInfo::Label& text, bool forGood, int count) {
    // Exactly one of the two marks is visible afterwards. With forGood false and count 7, the
    // badge shows "7"; with forGood true the label keeps its old text, hidden along with the
    // badge.
    Show(forever, forGood);
    Show(badge, !forGood);
    if (!forGood) family::Label(text, std::to_string(count));
}

void HideMarks(const AvatarInfo::Obj& badge, const AvatarInfo::Obj& forever) {
    Show(forever, false);
    Show(badge, false);
}

void ShowOverlay(const engine::Ref<engine::SpriteRenderer>& overlay, bool shown) {
    if (auto* o = overlay.TryGet()) o->gameObject()->SetActive(shown);
}

}  // namespace

void AvatarInfo::SetTextureDice(Item& card) {
    dice = &card;
    // Dice have no picture to load here, and the party message carries no dice, so TellParty is
    // not called.
    Marks(sumDice, infinityDice, sumTextDice, card.infinityBool, card.muSumInt);
}

void AvatarInfo::DefaultDice() {
    HideMarks(sumDice, infinityDice);
    dice = nullptr;
}

void AvatarInfo::SumTextDice(int count) {
    family::Label(sumTextDice, std::to_string(count));
}

void AvatarInfo::SetTexturePet(PetItem& card) {
    pet = &card;
    // The raised number is handed to the load. If pet A starts as request 1 and pet B as request
    // 2, A's load finds 2 in petRequest_ when it resumes and stops there.
    engine::Forget(LoadPet(engine::Ref<PetItem>(&card), ++petRequest_));
}

engine::Task<void> AvatarInfo::LoadPet(engine::Ref<PetItem> card, std::uint64_t request) {
    // This object may be destroyed while the load is suspended, so after the co_await members are
    // reached through live, not this.
    engine::Ref<AvatarInfo> self(this);
    std::string picture = card ? card->petTexture : std::string();
    const auto outcome = co_await skinsprites::Load(petImage, std::move(picture));
    AvatarInfo* live = self.TryGet();
    // A later equip or unequip owns the picture, the marks and the message now.
    if (live == nullptr || live->petRequest_ != request) co_return;
    PetItem* equipped = card.TryGet();
    // On failure the alpha and marks stay as they were and the party is not told, though pet
    // already points at the new card.
    if (outcome != skinsprites::Outcome::Set || equipped == nullptr) {
        engine::log().warn("pet picture {} not loaded", equipped ? equipped->petTexture : "");
        co_return;
    }
    if (auto* group = live->canvasPet.TryGet()) group->alpha = 1;
    Marks(live->sumPet, live->infinityPet, live->sumTextPet, equipped->infinityBool,
          equipped->muSumInt);
    live->TellParty();
}

void AvatarInfo::DefaultPet() {
    ++petRequest_;  // a pet load still running no longer counts, nor draws
    skinsprites::Supersede(petImage.Id());
    pet = nullptr;
    if (auto* group = canvasPet.TryGet()) group->alpha = kNoPetAlpha;
    HideMarks(sumPet, infinityPet);
}

void AvatarInfo::SumTextPet(int count) {
    family::Label(sumTextPet, std::to_string(count));
}

void AvatarInfo::HideOverlays() {
    for (const auto* o : {&maskImage, &hatImage, &glassImage, &mustacheImage})
        ShowOverlay(*o, false);
}

void AvatarInfo::SetTextureSkin(SkinItem& card) {
    skin = &card;
    // All four overlays go off first, so at most the one chosen below is visible, whichever type
    // was worn before.
    HideOverlays();
    const engine::Ref<engine::SpriteRenderer>* overlay = nullptr;
    switch (card.skin.typeTag) {
        case SkinTypeCategory::Glasses:
            overlay = &glassImage;
            break;
        case SkinTypeCategory::Mask:
            overlay = &maskImage;
            break;
        case SkinTypeCategory::Hat:
            overlay = &hatImage;
            break;
        case SkinTypeCategory::Mustache:
            overlay = &mustacheImage;
            break;
    }
    // A tag outside the four cases, or an overlay that is not assigned, draws nothing, yet the
    // party still hears of the change.
    if (overlay != nullptr && *overlay) {
        // The picture load is not awaited: the overlay is switched on while the load may still be
        // running.
        engine::Forget(SkinManager::Load(*overlay, card.Texture));
        ShowOverlay(*overlay, true);
    }
    TellParty();
}

void AvatarInfo::DefaultSkin() {
    skin = nullptr;
    HideOverlays();
}

void AvatarInfo::SetSuit(SuitItem& card) {
    suit = &card;
    engine::Forget(skinsprites::Load(body, card.itemName));
    // The face-skin slot keeps its card: the suit reply names the skin the server took off.
    HideOverlays();
    Marks(sumSuit, infinitySuit, sumTextSuit, card.infinityBool, card.muSumInt);
    TellParty();
}

void AvatarInfo::DefaultSuit() {
    // Cleared before the shop is called, so SuitPicture already returns an empty name while UseDef
    // runs.
    suit = nullptr;
    if (auto* shop = SuitManager::Instance())
        shop->UseDef();
    else
        engine::log().warn("no suit shop to ask for the default suit");
}

void AvatarInfo::SumTextSuit(int count) {
    family::Label(sumTextSuit, std::to_string(count));
}

std::string AvatarInfo::SuitPicture() const {
    auto* worn = suit.TryGet();
    return worn ? worn->itemName : std::string();
}

void AvatarInfo::DecSkin() {
    // Each slot is checked on its own: an empty slot or a card owned for good is skipped without
    // affecting the others.
    if (auto* d = dice.TryGet(); d && !d->infinityBool) d->decSum();
    if (auto* p = pet.TryGet(); p && !p->infinityBool) p->decSum();
    if (auto* s = suit.TryGet(); s && !s->infinityBool) s->decSum();
}

void AvatarInfo::TellParty() const {
    auto* services = LoadServices::Current();
    if (services == nullptr || !services->inTheParty()) return;
    const auto& send = ItemPorts::Current().sendChangeSkin;
    if (!send) {
        engine::log().warn("no party to tell of the new look");
        return;
    }
    auto* s = skin.TryGet();
    auto* b = suit.TryGet();
    auto* p = pet.TryGet();
    // The order is face skin, suit, pet, with an empty string for an empty slot. The pet is sent
    // by petName, while the other two use itemName.
    send(s ? s->itemName : "", b ? b->itemName : "", p ? p->petName : "");
}

}  // namespace forest
