#pragma once
// The behaviour the item shops share, written once over the card type. A card kind provides the
// common card fields and:
//   ItemName(), RecordSoldForGood(), CategoryButton(fromGrant) (the category's button as at
//   set-up), kCountAdds (a grant above 0 adds to the count rather than replacing it), kShowOnGrant
//   (an owning grant shows the card), kVideoOffForGood (owned for good hides video).
// Main thread only.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"

namespace forest::family {

inline void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* go = object.TryGet()) go->SetActive(active);
}

inline void Label(const engine::Ref<engine::RtlText>& label, const std::string& text) {
    if (auto* l = label.TryGet()) l->SetText(text);
}

// The inventory count's meaning: -1 owned for good, above 0 games left, anything else not owned.
constexpr int kForGood = -1;

// Offer marks and ownership from the record at set-up.
template <class Card>
void ShowOffer(Card& card) {
    card.infinityBool = card.RecordSoldForGood();
    Show(card.infinity, card.infinityBool);
    Show(card.SumOrder, !card.infinityBool);
}

// Applies an inventory count to a card. Sends nothing and never reorders.
template <class Card>
void Grant(Card& card, int n) {
    if (n == kForGood) {
        card.muSumInt = kForGood;
        Show(card.myInfinity, true);
        Show(card.buyButton, false);
        Show(card.useButton, true);
        card.infinityBool = true;
        card.used = true;
        if constexpr (Card::kVideoOffForGood) Show(card.videoButton, false);
        if constexpr (Card::kShowOnGrant) card.gameObject()->SetActive(true);
        return;
    }
    if (card.muSumInt == kForGood) return;  // owned for good: neither counted nor taken away
    if (n > 0) {
        card.muSumInt = Card::kCountAdds ? card.muSumInt + n : n;
        Show(card.mySum, true);
        Label(card.mySumText, std::to_string(card.muSumInt));
        Show(card.SumOrder, false);
        Show(card.buyButton, false);
        Show(card.videoButton, false);
        Show(card.useButton, true);
        card.used = true;
        if constexpr (Card::kShowOnGrant) card.gameObject()->SetActive(true);
        return;
    }
    if constexpr (Card::kCountAdds) card.muSumInt = n;
    card.used = false;
    if (card.RecordSoldForGood()) {
        card.infinityBool = true;
        Show(card.myInfinity, true);
        Show(card.infinity, false);
    } else {
        card.infinityBool = false;
        Show(card.SumOrder, true);
    }
    Show(card.mySum, false);
    Show(card.useButton, false);
    Show(card.equipButton, false);
    card.CategoryButton(true);
}

// Shows an owned card as equipped; the caller runs the kind's unequip for an unowned one.
template <class Card>
void ShowEquipped(Card& card) {
    Show(card.equipButton, true);
    Show(card.buyButton, false);
    Show(card.useButton, false);
    Show(card.videoButton, false);
    Show(card.tableButton, false);
    card.equip = true;
}

// The card is no longer equipped: its buttons return to its ownership state.
template <class Card>
void ShowUnequipped(Card& card) {
    Show(card.equipButton, false);
    card.equip = false;
    if (card.used)
        Show(card.useButton, true);
    else
        card.CategoryButton(false);
}

// Remembers the VIP pack's pop-up and shows the card's VIP button.
template <class Card>
void MarkVip(Card& card, engine::GameObject* popUp) {
    card.vipObject = popUp;
    Show(card.vpiButton, true);
    card.vip = true;
}

// The card whose item name is `name`, or null.
template <class Card>
Card* Find(const std::vector<engine::Ref<Card>>& cards, const std::string& name) {
    for (const auto& ref : cards)
        if (auto* c = ref.TryGet(); c && c->ItemName() == name) return c;
    return nullptr;
}

// A member of a server object read as the family reads it: missing or mistyped reads 0 or "".
int IntMember(const nlohmann::json& object, const char* key);
std::string TextMember(const nlohmann::json& object, const char* key);

// The storage list's ownership step: every element's count, in order, to every card of that
// name. Returns the equipped entry's item ids, in order, for the equip step.
template <class Card, class GrantFn>
std::vector<std::string> ApplyOwnership(const std::vector<engine::Ref<Card>>& cards,
                                        const nlohmann::json& list, const char* usedKey,
                                        GrantFn grant) {
    std::vector<std::string> equipped;
    if (!list.is_array()) return equipped;
    for (const auto& element : list) {
        const std::string key = TextMember(element, "key");
        const nlohmann::json data = element.is_object() && element.contains("customData")
                                        ? element["customData"]
                                        : nlohmann::json::object();
        if (key == usedKey) {
            std::string id = TextMember(data, "itemid");
            if (!id.empty()) equipped.push_back(std::move(id));
            continue;
        }
        for (const auto& ref : cards)
            if (auto* c = ref.TryGet(); c && c->ItemName() == key)
                grant(*c, IntMember(data, "sum"));
    }
    return equipped;
}

}  // namespace forest::family
