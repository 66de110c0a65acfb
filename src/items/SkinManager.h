#pragma once
// The face-skin shop: builds the cards once in catalogue order, applies the server's inventory
// list once, sends buy and equip requests, shows the preview face, and orders the cards.
// The server owns the inventory and the equipped skin; the cards mirror its replies.
// Main thread only.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"
#include "engine/SpriteRenderer.h"
#include "engine/Task.h"
#include "engine/Transform.h"
#include "items/SkinItem.h"
#include "ui/ScrollSanpSkin.h"

namespace forest {

class TableReward;

class SkinManager : public engine::Singleton<SkinManager> {
  public:
    static constexpr float kSpacing = 250;

    // The preview face's overlays.
    engine::Ref<engine::SpriteRenderer> maskImage, hatImage, glassImage, mustacheImage;
    std::string itemTemplate;  // registered card template
    engine::Ref<engine::Transform> skinParent;
    std::vector<engine::Ref<SkinItem>> skins;
    engine::Ref<ScrollSanpSkin> scrollSkin;
    engine::Ref<TableReward> reward2, reward3;  // the four- and six-player unlock panels
    int _count = 0;
    int _countName = 0;
    bool _petGenerate = false;
    bool _cueInventory = false;
    int setOrderSkinCalls = 0;  // ordering passes run, for diagnostics

    engine::Task<bool> SetSkin();
    // Applied at most once per manager; later lists are ignored.
    void SkinInv(const nlohmann::json& list);
    void SetOrderSkin();
    void BuySkin(SkinItem& card, int price);
    // Equips the card, or with `unEquip` takes the worn skin off.
    void UseSkin(SkinItem& card, bool unEquip);
    void CallBackUse(const nlohmann::json& reply);
    void ApplyEquipNames(const nlohmann::json& reply);
    // The preview face shows the record's overlay alone; the default hides all four.
    void SetTextureSkin(const Skin& record);
    void SetTextureSkinDefault();
    // Loads a sprite by name into an image or overlay, not awaited by the callers here; an
    // unknown name keeps what the target showed.
    static engine::Task<void> Load(engine::Ref<engine::Image> image, std::string sprite);
    static engine::Task<void> Load(engine::Ref<engine::SpriteRenderer> image, std::string sprite);
    SkinItem* Find(const std::string& itemName) const;

    // Card A comes before card B in the shop (ties keep catalogue order).
    static bool Before(const SkinItem& a, const SkinItem& b);
    // The preview-face overlay of a layer; null outside the four layers.
    engine::Ref<engine::SpriteRenderer> Overlay(SkinTypeCategory layer) const;
};

struct SkinKind {
    using Card = SkinItem;
    using Manager = SkinManager;
    static constexpr const char* kBuyRpc = "buySkin2";
    static constexpr const char* kBuyKey = "skin";
    static constexpr const char* kItemType = "SkinItem";
    static void Grant(SkinItem& card, int /*n*/) { card.SetPetInventory(); }
};

}  // namespace forest
