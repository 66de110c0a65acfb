#pragma once
// The dice-skin shop: builds the cards once from the catalogue, applies the server's inventory
// list, sends buy and equip requests, and orders the cards in the shop's carousel. The server
// owns inventories and the equipped item; the cards only mirror its replies. Main thread only.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"
#include "engine/Task.h"
#include "engine/Transform.h"
#include "items/Item.h"
#include "ui/ScrollSanp.h"

namespace forest {

class TableReward;

class DiceManager : public engine::Singleton<DiceManager> {
  public:
    static constexpr float kSpacing = 250;

    engine::Ref<engine::Image> dice1, dice2;  // the shop's large preview
    std::string itemTemplate;                 // registered card template
    engine::Ref<engine::Transform> diceParent;
    std::vector<engine::Ref<Item>> dices;
    engine::Ref<TableReward> reward1;  // the two-player unlock panel
    engine::Ref<ScrollSanp> scrollDice;
    int _count = 0;
    int _countName = 0;
    bool _diceGenerate = false;
    int setOrderDiceCalls = 0;  // ordering passes run, for diagnostics

    engine::Task<bool> SetDice();
    void DiceInv(const nlohmann::json& list);
    void SetOrderDice();
    void BuyDice(Item& card, int price);
    void Use(Item& card, bool unEquip, bool isVip);
    void CallBackUse(const nlohmann::json& reply);
    void SetTexture(const std::string& texture1, const std::string& texture2);
    Item* Find(const std::string& itemName) const;

    // Card A comes before card B in the shop.
    static bool Before(const Item& a, const Item& b);

    // OnEquipCue on the reply's last dice, EquipCue on its new one.
    void ApplyEquipNames(const nlohmann::json& reply);
};

// The dice shop's requests, for the family's request code.
struct DiceKind {
    using Card = Item;
    using Manager = DiceManager;
    static constexpr const char* kBuyRpc = "buyDice";
    static constexpr const char* kBuyKey = "dice";
    static constexpr const char* kItemType = "DiceItem";
    static void Grant(Item& card, int n) { card.SetDiceInventory(n); }
};

}  // namespace forest
