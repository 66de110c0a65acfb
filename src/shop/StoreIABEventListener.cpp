/*
 * Carries a store purchase from the buy button to its grant, and handles the rating page beside
 * it. StartPurchase notes the running purchase and opens the store; the store's event, or the list
 * of unconsumed purchases read on each connection, puts a receipt into one queue. DrainChecks
 * sends the receipts to the server one by one through Check, which passes the answer to
 * CallBackSpiner or CallBackBuyMoney to consume and grant. The fields amount, packSku, promotion
 * and adTraceId are shared by all of this and are set again from the receipt just before a grant
 * reads them.
 */
#include "shop/StoreIABEventListener.h"

#include "core/CurancyManager.h"
#include "core/GamePorts.h"
#include "core/GameSettings.h"
#include "core/NakamaSessionManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "items/VideoConfig.h"
#include "platform/Analytics.h"
#include "platform/StorePurchaseEvents.h"
#include "platform/StoreRating.h"
#include "shop/PromotionManager.h"
#include "shop/ShopJson.h"
#include "shop/VipHandler.h"

namespace forest {

namespace {

using nlohmann::json;
using platform::StorePayment;

// A panel that is not set in the scene is skipped, so a grant never fails for want of a dialog.
void Show(const engine::Ref<engine::GameObject>& panel) {
    if (auto* p = panel.TryGet()) p->SetActive(true);
}

void HideLoading() {
    if (auto* menu = GamePorts::Menu()) menu->HideLoading();
}

// A reply that is not a JSON object grants nothing: it is handled as an empty one.
json ParseGrant(const std::string& result) {
    // With exceptions switched off, broken text comes back as a discarded value, which is tested
    // below along with arrays and bare values.
    json reply = json::parse(result, nullptr, false);
    if (reply.is_discarded() || !reply.is_object()) {
        engine::log().error("purchase grant: the server's reply is not a JSON object");
        return json::object();
    }
    return reply;
}

}  // namespace

std::string_view StoreIABEventListener::RatingStoreName(MarketInApp edition) {
    switch (edition) {
        case MarketInApp::CafeBazaar:
            return "bazaar";
        case MarketInApp::GooglePlay:
            return "googleplay";
        case MarketInApp::Myket:
            return "myket";
        case MarketInApp::IranApps:
            return "iranapps";
        case MarketInApp::Bazinama:
            return "bazinama";
        case MarketInApp::ZarinPal:
            // This edition has no rating page; the empty name tells Rate to stop before opening
            // one.
            break;
    }
    return {};
}

std::string StoreIABEventListener::MarketName(MarketInApp edition) {
    switch (edition) {
        case MarketInApp::CafeBazaar:
            return "CafeBazaar";
        case MarketInApp::GooglePlay:
            return "GooglePlay";
        case MarketInApp::Myket:
            return "Myket";
        case MarketInApp::IranApps:
            return "IranApps";
        case MarketInApp::Bazinama:
            return "Bazinama";
        case MarketInApp::ZarinPal:
            return "ZarinPal";
    }
    // Reached only by a value outside the enum, as the switch covers each named edition.
    return "CafeBazaar";
}

// The handlers are added before Init, so a store event raised during start-up already finds them.
// The returned handles are kept because OnDisable needs them to take the same handlers off again.
void StoreIABEventListener::OnEnable() {
    succeeded_ = platform::StoreRating::RatingSucceeded().Add(
        this, [this](const std::string& result) { ratingSucceeded(result); });
    failed_ = platform::StoreRating::RatingFailed().Add(
        this, [this](const std::string& error) { ratingFailed(error); });
    purchased_ = StorePayment::PurchaseSucceeded().Add(
        this, [this](const StorePayment::Receipt& p) { OnPurchased(p); });
    cancelled_ = StorePayment::PurchaseCancelled().Add(this, [this] { OnCancelled(); });
    purchaseFailed_ = StorePayment::PurchaseFailed().Add(
        this, [this](const std::string& message) { OnFailed(message); });
    // The login check is hooked up only if the session manager already exists at this moment.
    if (auto* session = NakamaSessionManager::Instance()) {
        connected_ = session->OnConnectionSuccess.Add(this, [this] { CheckUnconsumed(); });
    }
    platform::ApplyStoreSettings(engine::Settings::Current());
    StorePayment::Init(MarketName(_marketInApp));
}

// Each handler captures this, so it must be off its event before the listener goes away.
void StoreIABEventListener::OnDisable() {
    platform::StoreRating::RatingSucceeded().Remove(succeeded_);
    platform::StoreRating::RatingFailed().Remove(failed_);
    StorePayment::PurchaseSucceeded().Remove(purchased_);
    StorePayment::PurchaseCancelled().Remove(cancelled_);
    StorePayment::PurchaseFailed().Remove(purchaseFailed_);
    if (auto* session = NakamaSessionManager::Instance()) {
        session->OnConnectionSuccess.Remove(connected_);
    }
}

// --- purchase path -----------------------------------------------------------------------------

void StoreIABEventListener::StartPurchase(const std::string& sku, int price,
                                          const std::string& packageName,
                                          const std::string& attributionId, const json& extra) {
    // One purchase at a time: running_ holds a single sku, by which OnPurchased recognises its
    // receipt. A second request is dropped, not queued.
    if (running_) {
        engine::log().warn("purchase of {} ignored: {} is still running", sku, running_->sku);
        return;
    }
    amount = price;
    // Promotions and other packs keep their product in separate fields, and the grant later
    // reports the one that belongs to its branch.
    if (packageName == kPromotionPackage) {
        promotion = sku;
    } else {
        packSku = sku;
    }
    adTraceId = attributionId;
    // Set before the store is opened, because OnPurchased, OnCancelled and OnFailed all ignore
    // events while nothing is running.
    running_ = Running{sku, packageName};
    const auto* session = NakamaSessionManager::Instance();
    // Kept by the store with the purchase: a check after a restart knows what was bought.
    const json payload{{"packageName", packageName},
                       {"price", price},
                       {"shopKey", session ? session->shopKey : std::string("ctrl")},
                       {"adTraceId", attributionId},
                       {"extra", extra.is_object() ? extra : json::object()}};
    if (auto* menu = GamePorts::Menu()) menu->ShowLoading();
    // The store's screen takes the app away on purpose; the pause rule keeps the connection.
    if (auto* video = VideoConfig::Instance()) video->videoPlay = true;
    // The payload travels as text and comes back in the receipt, where Check parses it; a key
    // renamed here must be renamed there too.
    StorePayment::Purchase(sku, payload.dump());
}

// Lets StartPurchase accept the next purchase. Receipts already queued are not affected.
void StoreIABEventListener::EndPurchase() {
    running_.reset();
}

// The receipt is queued as started, which makes Check end the running purchase and show a failure
// to the player. Until then running_ stays set and blocks another purchase.
void StoreIABEventListener::OnPurchased(const StorePayment::Receipt& purchase) {
    if (!running_ || running_->sku != purchase.sku) return;  // a login check takes it up
    Queue(purchase, true);
}

// Needs a running purchase, so a stray event cannot take away a loading screen that something else
// has put up.
void StoreIABEventListener::OnCancelled() {
    if (!running_) return;
    EndPurchase();
    HideLoading();
}

void StoreIABEventListener::OnFailed(const std::string& message) {
    if (!running_) return;
    // The sku is logged before EndPurchase, which empties running_.
    engine::log().warn("store purchase of {} failed: {}", running_->sku, message);
    EndPurchase();
    HideLoading();
    if (auto* menu = GamePorts::Menu()) menu->ShowError();
}

// These receipts are queued as not started: if the server gives no answer, the player sees no
// error and the next connection tries again.
void StoreIABEventListener::CheckUnconsumed() {
    for (auto& purchase : StorePayment::Unconsumed()) {
        if (running_ && running_->sku == purchase.sku) continue;  // its own check runs
        Queue(std::move(purchase), false);
    }
}

// The token identifies a purchase, so a receipt reported both by the store event and by the login
// list is checked once. The entry being checked is still in the queue and counts as well; once it
// is removed, the same token can be queued again.
void StoreIABEventListener::Queue(StorePayment::Receipt purchase, bool started) {
    for (const auto& pending : checks_) {
        if (pending.purchase.token == purchase.token) return;
    }
    checks_.push_back({std::move(purchase), started});
    // A running drain picks up the new entry by itself. A second one would work on the same front
    // entry and grant it twice.
    if (!draining_) engine::Forget(DrainChecks());
}

// Checks run strictly one after another, since each of them writes the shared purchase fields that
// its grant reads.
engine::Task<void> StoreIABEventListener::DrainChecks() {
    draining_ = true;
    while (!checks_.empty()) {
        // A copy is taken and the entry stays at the front during the check, so Queue can still
        // match its token.
        Pending next = checks_.front();
        try {
            co_await Check(next.purchase, next.started);
        } catch (const std::exception& e) {
            // One grant's fault must not stop the checks behind it.
            engine::log().error("purchase check of {} failed: {}", next.purchase.sku, e.what());
            // If the fault came before Check had ended the purchase, running_ would stay set and
            // StartPurchase would refuse every later one.
            if (next.started) EndPurchase();
        }
        checks_.pop_front();
    }
    draining_ = false;
}

// The receipt is taken by value, so it lives in the coroutine across the waits below.
engine::Task<void> StoreIABEventListener::Check(StorePayment::Receipt purchase, bool started) {
    json kept = json::parse(purchase.payload, nullptr, false);
    // An unreadable payload is treated as an empty one: the price is 0, the package name is empty,
    // and the answer therefore goes to CallBackBuyMoney.
    if (!kept.is_object()) kept = json::object();
    const std::string packageName = shopjson::Text(kept, "packageName");
    const std::string market = MarketName(_marketInApp);
    json body{{"sku", purchase.sku},        {"token", purchase.token},
              {"market", market},           {"shopKey", shopjson::Text(kept, "shopKey")},
              {"packageName", packageName}, {"price", shopjson::Int(kept, "price")}};
    const json& extra = shopjson::Member(kept, "extra");
    if (extra.is_object()) {
        // Extras add to the check; they never replace what identifies the purchase.
        for (const auto& [key, value] : extra.items()) {
            // For example, an extra named "price" is dropped because the body already has one,
            // while an unknown name is added.
            if (!body.contains(key)) body[key] = value;
        }
    }
    // Separates no answer from an empty one: without a reply the check stops below, while an empty
    // text goes on to the grant and is read there as an empty object.
    std::optional<std::string> reply;
    try {
        auto* session = NakamaSessionManager::Instance();
        if (!session) throw std::runtime_error("no session manager");
        // A purchase can come back from the store after the connection was lost, so the login is
        // renewed before the call.
        if (!session->IsConnected()) co_await session->AuthenticateAsyncAgain();
        if (!session->Session) throw std::runtime_error("no session");
        auto rpc =
            co_await session->Client().RpcAsync(*session->Session, "validatePurchase", body.dump());
        reply = std::move(rpc.payload);
    } catch (const std::exception& e) {
        // Not consumed: the store keeps it and the next login checks it again.
        engine::log().warn("purchase check of {} got no answer: {}", purchase.sku, e.what());
    }
    // Done on both outcomes, so a failed check does not block the next purchase.
    if (started) EndPurchase();
    if (!reply) {
        if (started) {
            HideLoading();
            if (auto* menu = GamePorts::Menu()) menu->ShowError();
        }
        co_return;
    }
    // The grant reads the purchase's record; a purchase found at login brings its own.
    amount = shopjson::Int(kept, "price");
    // Nothing is awaited between these writes and the callback below, so a StartPurchase cannot
    // slip in and change the fields before the grant has read them.
    if (packageName == kPromotionPackage) {
        promotion = purchase.sku;
    } else {
        packSku = purchase.sku;
    }
    adTraceId = shopjson::Text(kept, "adTraceId");
    // Only the spin package has its own callback; coins, tickets, VIP packs and promotions share
    // the other and are told apart by the keys of the reply.
    if (packageName == kSpinPackage) {
        CallBackSpiner(*reply, purchase.sku, purchase.token, market);
    } else {
        CallBackBuyMoney(*reply, purchase.sku, purchase.token, market);
    }
}

// --- grants ------------------------------------------------------------------------------------

void StoreIABEventListener::Consume(const std::string& sku, const std::string& marketName) {
    // Called by the grants once the reply settles the purchase. Branches that return without it
    // leave the purchase with the store, to be found by CheckUnconsumed.
    StorePayment::Consume(sku, marketName);
}

void StoreIABEventListener::ErrorEvent() {
    platform::Analytics::NewDesignEvent("buy" + MarketName(_marketInApp) + ":pack" + packSku +
                                        ":errorServer");
}

void StoreIABEventListener::RestartParticle() {
    if (auto* p = particle.TryGet()) {
        // Switched off first, so an effect still active from an earlier purchase is switched on
        // anew.
        p->SetActive(false);
        p->SetActive(true);
    }
}

// Reads amount and adTraceId from the members, so it must run before another check replaces them.
// An amount of 25000 is reported as 250000 rials and 25 dollars; the second is a whole division,
// so 999 gives 0.
void StoreIABEventListener::RecordPurchase(const std::string& itemType, const std::string& sku,
                                           const std::string& token, const std::string& product) {
    const std::string market = MarketName(_marketInApp);
    // Widened before the multiplication, so a large price does not overflow int.
    const long long rials = static_cast<long long>(amount) * 10;
    const long long dollars = amount / 1000;
    platform::StorePurchaseEvents::Business({"IRR", rials, itemType, sku, "shop"});
    platform::StorePurchaseEvents::Purchase({market, "USD", dollars, dollars, sku});
    platform::Analytics::NewDesignEvent("buy" + market + ":pack" + product + ":complete");
    platform::StorePurchaseEvents::Revenue({1, adTraceId, rials, "IRR", token});
    platform::StorePurchaseEvents::Revenue({2, kRevenueEventId, rials, "IRR", sku});
}

// The tests run in a fixed order: error, consume only, empty, Gold or Ticket, Vip, and last the
// promotion, which takes any other non-empty reply. The error and empty branches return without
// consuming; each granting branch consumes before it credits.
void StoreIABEventListener::CallBackBuyMoney(const std::string& result, const std::string& sku,
                                             const std::string& token,
                                             const std::string& marketName) {
    HideLoading();
    const json reply = ParseGrant(result);
    if (shopjson::Text(reply, "Error") == "error") {
        Show(errorDialog);
        ErrorEvent();
        return;
    }
    // The purchase is closed at the store with nothing credited and no dialog shown.
    if (shopjson::Text(reply, "consum") == "consum") {
        Consume(sku, marketName);
        return;
    }
    if (reply.empty()) {
        Show(errorDialog2);
        return;
    }
    auto* wallet = CurancyManager::Instance();
    if (shopjson::Present(reply, "Gold") || shopjson::Present(reply, "Ticket")) {
        // Gold has precedence: if a reply holds both keys, only Gold is credited and recorded.
        const bool gold = shopjson::Present(reply, "Gold");
        Consume(sku, marketName);
        const double value = shopjson::Number(reply, gold ? "Gold" : "Ticket");
        if (wallet && gold) wallet->AddCurancy(value, "shop", sku, {});
        if (wallet && !gold) wallet->AddTicket(value, "shop", sku, {});
        if (!wallet) engine::log().error("purchase grant: no wallet to credit {}", sku);
        Show(successDialog);
        RecordPurchase(gold ? "gold" : "ticket", sku, token, packSku);
        RestartParticle();
        return;
    }
    // Read once for both branches below; a VIP pack or promotion may bring coins, which
    // partcileLaet credits later.
    const int coin = shopjson::Int(reply, "Coin");
    if (shopjson::Present(reply, "Vip")) {
        Consume(sku, marketName);
        const std::string name = shopjson::Text(reply, "Vip");
        if (auto* handler = VipHandler::Instance()) {
            for (const auto& ref : handler->vip) {
                // No early exit: each pack of that name is called.
                if (auto* pack = ref.TryGet(); pack && pack->vipName == name) pack->CallBackBuy();
            }
        }
        if (name == "Vip_Starter") {
            if (auto* promotions = PromotionManager::Instance()) promotions->BuyStarterPack();
        }
        RecordPurchase("Vip", sku, token, packSku);
        // Only started here, not awaited: the purchase is recorded and the effect restarted at
        // once, while the dialog and coins follow.
        StartCoroutine(partcileLaet(coin, sku));
        RestartParticle();
        return;
    }
    Consume(sku, marketName);
    const std::string product = shopjson::Text(reply, "product");
    const json& items = shopjson::Member(reply, "Promotion");
    if (auto* promotions = PromotionManager::Instance()) {
        for (const auto& ref : promotions->promotion) {
            auto* card = ref.TryGet();
            // The server names the bought product, which may be any of a card's three variants, so
            // all three are compared.
            if (card && (card->sku == product || card->skuReserve == product ||
                         card->skuReserve2 == product)) {
                card->CallBackBuy(items);
            }
        }
    }
    RecordPurchase("Vip", sku, token, promotion);
    StartCoroutine(partcileLaet(coin, sku));
    RestartParticle();
}

// Follows the order of CallBackBuyMoney, but the prize goes to the wheel instead of the wallet.
void StoreIABEventListener::CallBackSpiner(const std::string& result, const std::string& sku,
                                           const std::string& token,
                                           const std::string& marketName) {
    HideLoading();
    const json reply = ParseGrant(result);
    if (shopjson::Text(reply, "Error") == "error") {
        ErrorEvent();
        Show(errorDialog);
        return;
    }
    if (shopjson::Text(reply, "consum") == "consum") {
        Consume(sku, marketName);
        return;
    }
    if (reply.empty()) return;
    // A number 0 passes this test and still spins the wheel, with a prize of 0; an absent key or
    // empty text does not.
    if (!shopjson::Truthy(reply, "Gold")) {
        Show(errorDialog2);
        return;
    }
    Consume(sku, marketName);
    const json& gold = shopjson::Member(reply, "Gold");
    // The prize may come as text or as a number: "500" and 500 both give 500, and text that does
    // not begin with a number gives 0.
    const int prize =
        gold.is_string() ? std::atoi(gold.get<std::string>().c_str()) : shopjson::Int(gold);
    if (spin) {
        // The prize is handed over before the spin is started, so the wheel has it when it begins
        // to turn.
        spin->SetRewarded(prize);
        spin->CallBackSpine();
    } else {
        engine::log().error("paid spin granted with no wheel in the scene");
    }
    RecordPurchase("spiner", sku, token, packSku);
}

// Takes the sku by value because it runs on after the caller has returned. With 200 coins the
// dialog opens after 1 second and the coins arrive at 1.5; with 0 only the dialog opens.
engine::Routine StoreIABEventListener::partcileLaet(int coin, std::string sku) {
    co_await engine::WaitForSeconds(1.0);
    Show(successDialog);
    co_await engine::WaitForSeconds(0.5);
    if (coin > 0) {
        if (auto* wallet = CurancyManager::Instance()) wallet->AddCurancy(coin, "shop", sku, {});
    }
}

// The event and the preference are written first, so they are kept also for an edition without a
// rating page. The stored value does not depend on i.
void StoreIABEventListener::Rate(int i) {
    platform::Analytics::NewDesignEvent("rate:" + std::to_string(i));
    engine::Prefs::SetInt("Rated", 4);
    const std::string_view store = RatingStoreName(_marketInApp);
    if (store.empty()) return;
    platform::StoreRating::OpenRatingPage(std::string(store), GameSettings::Current().packageId);
}

// Shows a panel in the scene instead of the store's page and stores the same preference value as
// Rate; the figure itself goes only into the event.
void StoreIABEventListener::RateLow(int i) {
    if (rateLowObj) rateLowObj->SetActive(true);
    engine::Prefs::SetInt("Rated", 4);
    platform::Analytics::NewDesignEvent("rate:" + std::to_string(i));
}

// Success and failure both take the loading screen down, so neither outcome leaves the player
// behind it.
void StoreIABEventListener::ratingSucceeded(const std::string& result) {
    engine::log().info("ratingSucceededEvent: {}", result);
    if (auto* menu = GamePorts::Menu()) menu->HideLoading();
}

void StoreIABEventListener::ratingFailed(const std::string& error) {
    engine::log().info("ratingFailedEvent: {}", error);
    if (auto* menu = GamePorts::Menu()) menu->HideLoading();
}

}  // namespace forest
