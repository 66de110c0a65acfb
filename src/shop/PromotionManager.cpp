/*
 * Builds a paired icon and card for each active promotion, then shows either one promotion icon or
 * the starter pack. The icon and the card the carousel opens on are tied by an index kept in the
 * preferences: Rotate advances it, ShowPromotion reads it. While the starter countdown runs,
 * FixedUpdate advances it, and its end or a starter purchase leads through EndOffer back to the
 * promotion icons.
 */
#include "shop/PromotionManager.h"

#include <cmath>
#include <utility>

#include "engine/AssetCatalogue.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "shop/ShopJson.h"
#include "shop/VipHandler.h"
#include "shop/VipPorts.h"

namespace forest {

using nlohmann::json;

namespace {

void Show(const PromotionManager::Obj& object, bool active) {
    if (auto* go = object.TryGet()) go->SetActive(active);
}

void Write(const PromotionManager::Label& label, const std::string& text) {
    // A graphic that is not a text label is left as it is.
    if (auto* l = dynamic_cast<engine::TextLabel*>(label.TryGet())) l->SetText(text);
}

engine::Transform* TransformOf(const PromotionManager::Obj& object) {
    auto* go = object.TryGet();
    return go ? go->transform() : nullptr;
}

// A missing handler or pack counts as not owned.
bool StarterOwned() {
    const auto* handler = VipHandler::Instance();
    const auto* pack = handler ? handler->Pack(VipHandler::kStarterSlot) : nullptr;
    return pack != nullptr && pack->packBuy;
}

}  // namespace

std::string PromotionManager::Countdown(double seconds) {
    // Fractions are cut off: 3725.9 becomes 3725, giving 1 hour, 2 minutes and 5 seconds. Hours do
    // not roll over into days, so 90000 gives 25 hours.
    const auto whole = static_cast<long long>(seconds);
    const long long hours = whole / 3600;
    const long long minutes = (whole % 3600) / 60;
    const long long secs = whole % 60;
    return std::to_string(hours) + "ساعت " + std::to_string(minutes) + "دقیقه " +
           std::to_string(secs) + "ثانیه";
}

void PromotionManager::Rotate() {
    for (const auto& icon : promotionIcon) Show(icon, false);
    if (promotionIcon.empty()) return;
    // With three promotions, a stored 1 moves on to 2 and a stored 2 wraps to 0. The bound is the
    // card count, which fits the icon list because the two are filled in pairs.
    int next = engine::Prefs::GetInt(kStored) + 1;
    // A stored index outside the list (a corrupt value) starts again at 0.
    if (next < 0 || next >= Count()) next = 0;
    Show(promotionIcon[static_cast<std::size_t>(next)], true);
    engine::Prefs::SetInt(kStored, next);
}

engine::Task<void> PromotionManager::GetPromotion(json encodeResults) {
    if (!encodeResults.is_array()) {
        engine::log().error("promotion list is not a list; no promotions");
        // An empty list lets the rest run, so a new account still gets its starter pack.
        encodeResults = json::array();
    }
    for (const auto& entry : encodeResults) {
        const json& status = shopjson::Member(shopjson::Member(entry, "customData"), "Status");
        // Only a JSON true counts as active; the text "true" or the number 1 is skipped.
        if (!status.is_boolean() || !status.get<bool>()) continue;
        const std::string key = shopjson::Text(entry, "key");
        if (key.empty()) {
            engine::log().warn("promotion without a key skipped");
            continue;
        }
        auto icon =
            co_await engine::AssetCatalogue::InstantiateAsync(key + "-icon", TransformOf(iconMenu));
        if (!icon) {
            engine::log().warn("promotion {}: no icon, left out", key);
            continue;
        }
        auto made = co_await engine::AssetCatalogue::InstantiateAsync(key, TransformOf(snapParent));
        auto* card = made ? made->GetComponent<PromotionPack>() : nullptr;
        if (card == nullptr) {
            // Icons and cards are paired by index: one without the other is dropped whole.
            engine::log().warn("promotion {}: no card, left out", key);
            engine::Object::Destroy(icon);
            if (made) engine::Object::Destroy(made);
            continue;
        }
        promotionIcon.push_back(icon);
        card->sku = key;
        card->price = shopjson::Int(shopjson::Member(entry, "customData"), "Price");
        auto* t = card->transform();
        const auto p = t->localPosition();
        // Cards stand at x = 0, 1400, 2800 and so on. _count rises only for a finished card, so
        // skipped entries leave no gap.
        t->SetLocalPosition({static_cast<float>(_count * kCardSpacing), p.y, p.z});
        ++_count;
        t->SetAsLastSibling();
        promotion.emplace_back(card);
    }
    // Accounts that are not new, or that own the starter pack, go straight to the promotions; the
    // rest see the starter icon.
    if (!VipPorts::Current().NewUser() || StarterOwned()) {
        ShowPromotionIcons();
        if (popUp) ShowPromotion();
        co_return;
    }
    Show(starterPackIcon, true);
    if (popUp) {
        Show(backGround, true);
        if (auto* handler = VipHandler::Instance()) handler->ShowPopUp2(VipHandler::kStarterSlot);
    }
}

void PromotionManager::ShowPromotion() {
    if (Count() == 0) return;
    int index = engine::Prefs::GetInt(kStored);
    // Before the first rotation of a run the stored index may lie beyond the list.
    if (index < 0 || index >= Count()) index = 0;
    auto* card = promotion[static_cast<std::size_t>(index)].TryGet();
    // The index only picks the card; the carousel finds its place by that card's sku.
    if (auto* carousel = snap.TryGet(); carousel && card) carousel->GoToItem(card->sku);
    Show(parentPromotion, true);
}

void PromotionManager::HidePromotion() {
    if (Count() > 0) Rotate();
}

void PromotionManager::StartTimeStarterPack(double start, double end) {
    // Milliseconds become seconds, the unit FixedUpdate counts in: 5000 is stored as 5.
    startTime = start / 1000.0;
    endTime = end / 1000.0;
    _timerShow = true;
}

void PromotionManager::BuyStarterPack() {
    EndOffer();
}

void PromotionManager::EndOffer() {
    _timerShow = false;
    ShowPromotionIcons();
}

void PromotionManager::ShowPromotionIcons() {
    Show(starterPackIcon, false);
    Show(backGround, false);
    if (Count() > 0) {
        // The background was just switched off and returns only when there is a promotion to show.
        // Each pass through here also moves the stored index on by one.
        Show(backGround, true);
        Show(iconMenu, true);
        Rotate();
    }
}

void PromotionManager::FixedUpdate() {
    if (!_timerShow) return;
    _timer += engine::Time::fixedDeltaTime();
    if (_timer < 1.0) return;
    // startTime doubles as the current time and moves on one second per tick. With start 100 and
    // end 103 the labels show 2, 1, then 0, and the offer ends on that third tick.
    startTime += 1;
    const double left = endTime - startTime;
    const std::string text = Countdown(left > 0 ? left : 0);
    Write(menuTimer, text);
    Write(packTimer, text);
    // Subtracting keeps the part beyond a full second, so the countdown does not drift behind the
    // fixed steps.
    _timer -= 1.0;
    if (left <= 0) EndOffer();
}

}  // namespace forest
