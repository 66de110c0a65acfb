#pragma once
// The loadout: the equipped dice skin, pet, face skin and suit (cards the shops own), drawn on the
// menu avatar with the count badges and forever marks of the finite kinds. It tells the friends
// party when the look changes, and after online play takes one use off every equipped item that
// is not owned for good. Main thread only.
#include <cstdint>
#include <string>

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Singleton.h"
#include "engine/SpriteRenderer.h"
#include "engine/Task.h"
#include "items/Item.h"
#include "items/ItemPorts.h"
#include "items/PetItem.h"
#include "items/SkinItem.h"
#include "items/SuitItem.h"

namespace forest {

class AvatarInfo : public engine::Singleton<AvatarInfo>, public ItemLoadout {
  public:
    using Obj = engine::Ref<engine::GameObject>;
    using Label = engine::Ref<engine::RtlText>;
    static constexpr float kNoPetAlpha = 0.4f;

    engine::Ref<engine::SpriteRenderer> maskImage, hatImage, glassImage, mustacheImage;
    engine::Ref<engine::Image> body;
    engine::Ref<engine::Image> petImage;
    engine::Ref<engine::CanvasGroup> canvasPet;
    Obj sumPet, infinityPet;
    Obj sumDice, infinityDice;
    Obj sumSuit, infinitySuit;
    Label sumTextPet, sumTextDice, sumTextSuit;
    engine::Ref<Item> dice;
    engine::Ref<PetItem> pet;
    engine::Ref<SkinItem> skin;
    engine::Ref<SuitItem> suit;

    void SetTextureDice(Item& card) override;
    void DefaultDice() override;
    void SumTextDice(int count) override;
    // The picture load is awaited; the last equip wins over a slower earlier one.
    void SetTexturePet(PetItem& card) override;
    void DefaultPet() override;
    void SumTextPet(int count) override;
    void SetTextureSkin(SkinItem& card) override;
    void DefaultSkin() override;
    void SetSuit(SuitItem& card) override;
    void DefaultSuit() override;
    void SumTextSuit(int count) override;
    std::string SuitPicture() const override;
    SkinItem* WornSkin() const override { return skin.TryGet(); }
    // One use off each finite equipped item (dice, pet, suit); face skins have no uses.
    void DecSkin();

  private:
    engine::Task<void> LoadPet(engine::Ref<PetItem> card, std::uint64_t request);
    void HideOverlays();
    // The friends party learns the look, when the player is in one.
    void TellParty() const;
    std::uint64_t petRequest_ = 0;
};

}  // namespace forest
