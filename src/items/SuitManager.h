#pragma once
// The suit shop: builds the cards once, applies the server's inventory list (and opens the
// first-suit picker when no suit is worn), sends buy, equip and default-suit requests, keeps the
// account avatar on the worn suit, and orders the cards. Main thread only.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/TutorialProgress.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"
#include "engine/Task.h"
#include "engine/Transform.h"
#include "items/SuitItem.h"
#include "ui/ScrollSanpSuit.h"

namespace forest {

class SuitManager : public engine::Singleton<SuitManager> {
  public:
    static constexpr float kSpacing = 250;
    static constexpr int kPickerArrows = 4;
    // The stored tutorial step the first suit choice reaches.
    static constexpr TutorialProgress kTutorialSuitChosen = TutorialProgress::MatchDone;

    engine::Ref<engine::Image> Image;  // the shop's large preview
    std::string itemTemplate;          // registered card template
    engine::Ref<engine::Transform> parent;
    std::vector<engine::Ref<SuitItem>> suits;
    engine::Ref<ScrollSanpSuit> scrollDice;
    int _count = 0;
    bool _petGenerate = false;
    bool used = false;          // a suit is worn
    int setOrderSuitCalls = 0;  // ordering passes run, for diagnostics

    engine::Task<bool> SetSuit();
    void SutInv(const nlohmann::json& list);
    void SetOrderSuit();
    void BuySuits(SuitItem& card, int price);
    void Use(SuitItem& card, bool isVip);
    void UseDef();
    void CallBackUse(const nlohmann::json& reply);
    static void Load(engine::Ref<engine::Image> image, std::string sprite);
    SuitItem* Find(const std::string& itemName) const;
    // The common reply handling plus the avatar and the face skin a suit change took off.
    void ApplyEquipNames(const nlohmann::json& reply);
    // The first-suit picker is open (opened by the inventory list, closed by an equip).
    bool PickerOpen() const { return pickerOpen_; }

    static bool Before(const SuitItem& a, const SuitItem& b, bool worn);

  private:
    void CloseFirstSuitPicker();
    bool pickerOpen_ = false;
};

struct SuitKind {
    using Card = SuitItem;
    using Manager = SuitManager;
    static constexpr const char* kBuyRpc = "buySuit2";
    static constexpr const char* kBuyKey = "suit";
    static constexpr const char* kItemType = "SuitItem";
    static void Grant(SuitItem& card, int n) { card.SetPetInventory(n); }
};

}  // namespace forest
