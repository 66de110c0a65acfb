#pragma once
// The buy and equip requests the item shops share, written once over a kind description:
//   Card, Manager (with Instance(), Find(name) and ApplyEquipNames(reply)),
//   kBuyRpc, kBuyKey, kItemType, Grant(card, n).
// The server decides counts and the equipped item; the cards change only from its replies, and
// coins are charged on the mirror only after a reply with "key". Main thread only.
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "core/CurancyManager.h"
#include "core/GamePorts.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "items/ItemPorts.h"
#include "items/ShopFamily.h"

namespace forest::family {

inline void Overlay(bool show) {
    if (auto* menu = GamePorts::Menu()) show ? menu->ShowLoading() : menu->HideLoading();
}

inline void ShowError() {
    if (auto* menu = GamePorts::Menu()) menu->ShowError();
}

inline void Failed(const std::string& what, const std::exception& e) {
    engine::log().warn("{} failed: {}", what, e.what());
    Overlay(false);
    ShowError();
}

// The last-item card leaves the equipped state, the new-item card enters it.
template <class Card, class Finder>
void MoveEquipped(Finder find, const nlohmann::json& reply, const char* lastKey,
                  const char* newKey) {
    if (Card* last = find(TextMember(reply, lastKey))) last->OnEquipCue();
    if (Card* next = find(TextMember(reply, newKey))) next->EquipCue();
}

template <class Kind>
engine::Task<void> RunBuy(engine::Ref<typename Kind::Card> card, int price) {
    Overlay(true);
    const std::string name = card->ItemName();
    const std::string rpc(Kind::kBuyRpc);
    nlohmann::json request = nlohmann::json::object();
    request[Kind::kBuyKey] = name;
    std::string payload = request.dump();
    const std::string itemType(Kind::kItemType);
    try {
        auto reply = co_await ItemPorts::Current().Call(rpc, std::move(payload));
        if (reply.is_object() && reply.contains("key")) {
            if (auto* c = card.TryGet()) Kind::Grant(*c, IntMember(reply, "sum"));
            if (auto* manager = Kind::Manager::Instance()) manager->ApplyEquipNames(reply);
            if (price > 0)
                if (auto* wallet = CurancyManager::Instance())
                    wallet->SubCurancy(price, itemType, name);
        } else {
            ShowError();
        }
        Overlay(false);
    } catch (const std::exception& e) {
        Failed(rpc, e);
    }
}

// The card's wallet check, then the manager's buy request.
template <class Kind>
void Buy(typename Kind::Card& card) {
    auto* wallet = CurancyManager::Instance();
    if (wallet == nullptr || Kind::Manager::Instance() == nullptr) {
        engine::log().warn("{}: no wallet or shop to buy with", card.ItemName());
        return;
    }
    if (wallet->CheckWallet(card.price))
        engine::Forget(RunBuy<Kind>(engine::Ref<typename Kind::Card>(&card), card.price));
}

template <class Kind>
void CallBackUse(const nlohmann::json& reply) {
    Overlay(false);
    if (TextMember(reply, "Error") == "error") {
        ShowError();
        return;
    }
    if (auto* manager = Kind::Manager::Instance()) manager->ApplyEquipNames(reply);
}

template <class Kind>
engine::Task<void> RunUse(std::string rpc, std::string payload) {
    Overlay(true);
    try {
        auto reply = co_await ItemPorts::Current().Call(rpc, std::move(payload));
        if (auto* manager = Kind::Manager::Instance())
            manager->CallBackUse(reply);
        else
            Overlay(false);
    } catch (const std::exception& e) {
        Failed(rpc, e);
    }
}

}  // namespace forest::family
