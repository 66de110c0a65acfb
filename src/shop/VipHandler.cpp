/*
 * Fills the VIP cards from two server lists and picks what is shown after login. SetVip matches
 * list entries to packs by vipName, so ownership is settled before ChoosePopUp reads packBuy;
 * SetVipPack fills texts and prices in tasks that run on their own. The rotation's state is three
 * counters in Prefs, which is how it carries on from one login to the next.
 */
#include "shop/VipHandler.h"

#include <string>

#include "core/NakamaSessionManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "shop/PromotionManager.h"
#include "shop/ShopJson.h"
#include "shop/VipPorts.h"

namespace forest {

using nlohmann::json;

namespace {

constexpr const char* kGold = "showVipGold";  // pop-ups of slot 2
constexpr const char* kSquid = "showSquid";   // pop-ups of slot 10
constexpr const char* kUs = "showUs";         // pop-ups of slot 7

void Step(const char* counter) {
    engine::Prefs::SetInt(counter, engine::Prefs::GetInt(counter) + 1);
}

void ResetCounters() {
    engine::Prefs::Batch().SetInt(kGold, 0).SetInt(kSquid, 0).SetInt(kUs, 0).Commit();
}

void AskPromotion() {
    if (auto* promotions = PromotionManager::Instance()) {
        promotions->popUp = true;
    } else {
        engine::log().warn("after-login choice: no promotions in the scene");
    }
}

}  // namespace

VipPack* VipHandler::Pack(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(vip.size())) return nullptr;
    return vip[static_cast<std::size_t>(slot)].TryGet();
}

void VipHandler::SetVipPack(const json& vipResource) {
    if (!vipResource.is_array()) {
        engine::log().error("VIP catalogue is not a list; the packs keep their texts");
        return;
    }
    const auto* session = NakamaSessionManager::Instance();
    const std::string variant = session ? session->VipABVariant : std::string("ctrl");
    for (const int slot : kCatalogueSlots) {
        auto* pack = Pack(slot);
        if (pack == nullptr) continue;
        // Every entry of the key is applied, as the list gives them; the variant's before _ctrl.
        bool matched = false;
        // With vipName "gold" and variant "b", "gold_b" is looked for first, and "gold_ctrl" is
        // used when the list has no such entry.
        for (const std::string& key : {pack->vipName + "_" + variant, pack->vipName + "_ctrl"}) {
            for (const auto& entry : vipResource) {
                if (shopjson::Text(entry, "key") != key) continue;
                matched = true;
                engine::Forget(pack->SetPack(shopjson::Member(entry, "customData")));
            }
            if (matched) break;
        }
    }
}

void VipHandler::SetVip(const json& list, double nowTime) {
    if (list.is_array()) {
        for (const auto& entry : list) {
            const std::string key = shopjson::Text(entry, "key");
            for (const auto& ref : vip) {
                auto* pack = ref.TryGet();
                if (pack && pack->vipName == key)
                    pack->GetPack(shopjson::Member(entry, "customData"), nowTime);
            }
        }
    } else {
        engine::log().error("VIP ownership list is not a list; no pack reads as owned");
    }
    // The choice is made even when the reply was no list, on the packBuy flags as they stand.
    ChoosePopUp();
}

void VipHandler::ChoosePopUp() {
    auto& ports = VipPorts::Current();
    // None of these cases touches the counters, so the rotation waits where it was.
    if (ports.GamePlayed() < 1 || engine::Prefs::GetInt("Tutorial") < 4 ||
        !engine::Prefs::GetString("MatchmakerMatched").empty() || ports.ShowDaily()) {
        return;
    }
    if (engine::Random::Range(0, 2) == 0 || ports.NewUser()) {
        AskPromotion();
        return;
    }
    const int g = engine::Prefs::GetInt(kGold);
    const int s = engine::Prefs::GetInt(kSquid);
    const int u = engine::Prefs::GetInt(kUs);
    struct Row {
        std::vector<int> slots;
        bool resets;  // row 4: every outcome resets the counters
    };
    // From 0, 0, 0 with no pack owned, successive passes show slot 2 twice (g becomes 2), slot 10
    // (s becomes 1), slot 7 (u becomes 1), then slot 8, which resets the counters. An owned or
    // missing pack gives way to the next slot of its row: if slot 2 is owned, slot 7 is shown and
    // g stays at 0, so the first row is used again.
    const Row row = g <= 1   ? Row{{2, 7, 10}, false}
                    : s == 0 ? Row{{10, 7}, false}
                    : u == 0 ? Row{{7, 10}, false}
                             : Row{{8, 1, 0}, true};
    for (const int slot : row.slots) {
        auto* pack = Pack(slot);
        if (pack == nullptr || pack->packBuy) continue;
        ShowPopUp2(slot);
        if (row.resets) {
            ResetCounters();
        } else {
            Step(slot == 2 ? kGold : slot == 7 ? kUs : kSquid);
        }
        return;
    }
    // No pack of the row is left to offer. The last row still resets, otherwise g, s and u would
    // select it again at the next choice.
    AskPromotion();
    if (row.resets) ResetCounters();
}

void VipHandler::HideCopies() {
    for (const auto& ref : vip) {
        auto* pack = ref.TryGet();
        auto* copy = pack ? pack->popUp.TryGet() : nullptr;
        if (copy) copy->gameObject()->SetActive(false);
    }
}

void VipHandler::ShowPopUp2(int slot) {
    auto* pack = Pack(slot);
    auto* copy = pack ? pack->popUp.TryGet() : nullptr;
    // Checked before HideCopies, so a slot without a copy leaves an open pop-up as it is.
    if (copy == nullptr) {
        engine::log().warn("VIP pop-up of slot {}: no pack or no copy there", slot);
        return;
    }
    HideCopies();
    if (auto* layer = vipPopUp.TryGet()) layer->SetActive(true);
    copy->gameObject()->SetActive(true);
}

void VipHandler::ShowPopUp(engine::GameObject* popUp) {
    HideCopies();
    if (auto* layer = vipPopUp.TryGet()) layer->SetActive(true);
    // A null popUp still hides the copies and opens the layer.
    if (popUp) popUp->SetActive(true);
}

}  // namespace forest
