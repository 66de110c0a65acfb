#pragma once
// The pet shop: builds the cards once in catalogue order, applies the server's inventory list,
// sends buy and equip requests, and snaps the carousel to the equipped pet (pets are never
// sorted). Main thread only.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Singleton.h"
#include "engine/Task.h"
#include "engine/Transform.h"
#include "items/PetItem.h"
#include "ui/ScrollSanpPet.h"

namespace forest {

class PetManager : public engine::Singleton<PetManager> {
  public:
    static constexpr float kSpacing = 250;

    engine::Ref<engine::Image> petImage;  // the shop's large preview
    std::string itemTemplate;             // registered card template
    engine::Ref<engine::Transform> petParent;
    engine::Ref<engine::GameObject> specialTextObject;
    std::vector<engine::Ref<PetItem>> pets;
    engine::Ref<ScrollSanpPet> scrollDice;
    engine::Ref<engine::RtlText> specialText;
    int _count = 0;
    bool _petGenerate = false;
    int setOrderPetCalls = 0;  // ordering passes run, for diagnostics

    engine::Task<bool> SetPet();
    void PetInv(const nlohmann::json& list);
    void SetOrderPet();
    void BuyPets(PetItem& card, int price);
    void Use(PetItem& card, bool unEquip, bool isVip);
    void CallBackUse(const nlohmann::json& reply);
    void SetTexture(const std::string& picture, const std::string& special);
    // Loads a sprite by name into an image; an unknown name keeps what the image showed.
    static void Load(engine::Ref<engine::Image> image, std::string sprite);
    PetItem* Find(const std::string& itemName) const;
    void ApplyEquipNames(const nlohmann::json& reply);
};

struct PetKind {
    using Card = PetItem;
    using Manager = PetManager;
    static constexpr const char* kBuyRpc = "buyPet";
    static constexpr const char* kBuyKey = "pet";
    static constexpr const char* kItemType = "PetItem";
    static void Grant(PetItem& card, int n) { card.SetPetInventory(n); }
};

}  // namespace forest
