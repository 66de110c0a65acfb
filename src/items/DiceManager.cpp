/*
 * Builds a card for each catalogue record, applies inventory lists to the cards and lays them out
 * along the carousel. SetDice has to run first, because it fills the dices list that DiceInv, Find
 * and ApplyEquipNames work on. An inventory list passes through DiceInv into the cards' counts and
 * equip cues and ends in SetOrderDice, which sorts that same list in place. Buying and equipping
 * only start a request here; the shared family code runs it, with DiceKind as its description of
 * this shop.
 */
#include "items/DiceManager.h"

#include <algorithm>
#include <exception>

#include "core/CurancyManager.h"
#include "core/GamePorts.h"
#include "engine/AssetCatalogue.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "items/DiceConfig.h"
#include "items/ItemPorts.h"
#include "items/ShopFamily.h"
#include "items/ShopRequests.h"
#include "match/MessageUse.h"

namespace forest {

namespace {

// With kSpacing at 250, slot 3 lands at x = 750, while y and z stay as they were. Each placed card
// becomes the last sibling, so callers must place in ascending slot order to keep the hierarchy in
// step with the positions.
void Place(engine::GameObject& card, int slot) {
    auto* t = card.transform();
    t->SetLocalScale({1, 1, 1});
    auto p = t->localPosition();
    t->SetLocalPosition({DiceManager::kSpacing * static_cast<float>(slot), p.y, p.z});
    t->SetAsLastSibling();
}

// The order's count: games left first, then not owned (0), then owned for good (-1).
int OrderCount(const Item& c) {
    // A card that is not owned counts as 0 whatever its counter holds, so counts of 5, 0 and -1
    // sort in that order.
    if (!c.used) return 0;
    if (c.muSumInt == family::kForGood || c.infinityBool) return family::kForGood;
    return c.muSumInt;
}

}  // namespace

engine::Task<bool> DiceManager::SetDice() {
    if (_diceGenerate) co_return true;
    auto* config = DiceConfig::Instance();
    const std::vector<Dice> records = config ? config->dice : std::vector<Dice>{};
    for (const Dice& record : records) {
        auto* card = engine::Object::Instantiate<Item>(itemTemplate, diceParent.TryGet());
        if (card == nullptr) throw std::runtime_error("dice card template has no card");
        // The name index moves on for hidden cards too, but the slot does not. If the second of
        // three cards is Off, the names are Dice0, Dice1 and Dice2, and both visible cards get
        // slots 0 and 1.
        card->SetDice(record, _countName++);
        dices.emplace_back(card);
        Place(*card->gameObject(), _count);
        if (card->Off())
            card->gameObject()->SetActive(false);  // hidden, its slot given back
        else
            ++_count;
    }
    _diceGenerate = true;
    co_return true;
}

Item* DiceManager::Find(const std::string& itemName) const {
    return family::Find(dices, itemName);
}

void DiceManager::DiceInv(const nlohmann::json& list) {
    auto equipped = family::ApplyOwnership(dices, list, "DiceUsed",
                                           [](Item& card, int n) { card.SetDiceInventory(n); });
    // Runs after the whole list is applied, because EquipCue reads the card's used flag and
    // unequips a card that is not owned.
    for (const auto& id : equipped)
        if (auto* card = Find(id)) card->EquipCue();
    SetOrderDice();
}

bool DiceManager::Before(const Item& a, const Item& b) {
    // The first rule on which the two cards differ decides, so the order of these lines is the
    // shop's order.
    if (a.Off() != b.Off()) return !a.Off();
    if (a.equip != b.equip) return a.equip;
    if (a.vip != b.vip) return a.vip;
    if (a.vip && a.dice.price != b.dice.price) return a.dice.price > b.dice.price;
    const bool aTable = a.used && a.dice.diceTag == DiceCategory::Table;
    const bool bTable = b.used && b.dice.diceTag == DiceCategory::Table;
    if (aTable != bTable) return aTable;
    if (OrderCount(a) != OrderCount(b)) return OrderCount(a) > OrderCount(b);
    return a.dice.price > b.dice.price;
}

void DiceManager::SetOrderDice() {
    ++setOrderDiceCalls;
    if (auto* scroll = scrollDice.TryGet()) scroll->isSet = false;
    // Ties keep catalogue order.
    std::stable_sort(dices.begin(), dices.end(), [](const auto& x, const auto& y) {
        const Item* a = x.TryGet();
        const Item* b = y.TryGet();
        // Live cards go before dead references, and two dead ones compare as equal, which keeps
        // the ordering valid for the sort.
        if (a == nullptr || b == nullptr) return a != nullptr;
        if (Before(*a, *b)) return true;
        if (Before(*b, *a)) return false;
        // The list is still in the order of the previous pass, so a stable sort alone would not
        // bring ties back to catalogue order.
        return a->CatalogueIndex() < b->CatalogueIndex();
    });
    // Counts visible cards only, which leaves no gap where an Off card sits.
    int k = 0;
    for (const auto& ref : dices) {
        auto* card = ref.TryGet();
        if (card == nullptr) continue;
        card->transform()->SetLocalScale({1, 1, 1});
        if (!card->Off()) Place(*card->gameObject(), k++);
    }
    for (const auto& ref : dices)
        if (auto* card = ref.TryGet(); card && card->Off()) card->transform()->SetAsLastSibling();
    if (auto* scroll = scrollDice.TryGet()) scroll->SetChild();
}

void DiceManager::BuyDice(Item& card, int price) {
    engine::Forget(family::RunBuy<DiceKind>(engine::Ref<Item>(&card), price));
}

void DiceManager::Use(Item& card, bool unEquip, bool isVip) {
    MessageUse message(unEquip ? std::string() : card.ItemName(), isVip);
    engine::Forget(family::RunUse<DiceKind>("changeDice2", MessageUse::ToJson(message)));
}

void DiceManager::CallBackUse(const nlohmann::json& reply) {
    family::CallBackUse<DiceKind>(reply);
}

void DiceManager::ApplyEquipNames(const nlohmann::json& reply) {
    family::MoveEquipped<Item>([this](const std::string& n) { return Find(n); }, reply, "lastDice",
                               "newDice");
}

void DiceManager::SetTexture(const std::string& texture1, const std::string& texture2) {
    // An empty name, a missing image or a sprite that fails to load leaves that half of the
    // preview as it was.
    for (auto [image, name] : {std::pair{dice1.TryGet(), &texture1}, {dice2.TryGet(), &texture2}}) {
        if (image == nullptr || name->empty()) continue;
        if (auto sprite = engine::AssetCatalogue::LoadSprite(*name)) image->SetSprite(sprite);
    }
}

}  // namespace forest
