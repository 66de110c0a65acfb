#pragma once
// The store listener: the store edition this build targets (taken from the settings), the
// rating operations behind the rating prompt's stars with the rating plug-in's answers, and the
// purchase path: a store purchase, the server's check "validatePurchase" of its token, and the
// grant of what the server confirms (credit, panels, consume, purchase analytics). A purchase is
// consumed only after the server answered for it, so one whose check got no answer stays with
// the store and is checked again after the next login. The purchase token and order id are
// never logged. Main thread only.
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Routine.h"
#include "engine/Task.h"
#include "platform/StorePayment.h"
#include "shop/PaidSpin.h"

#include "core/StoreEdition.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"

namespace forest {

class StoreIABEventListener : public engine::Singleton<StoreIABEventListener>, public StoreEdition {
  public:
    engine::Ref<engine::GameObject> rateLowObj;     // the feedback popup of a low rating
    engine::Ref<engine::GameObject> successDialog;  // a purchase was granted
    engine::Ref<engine::GameObject> errorDialog;    // the server refused the purchase
    engine::Ref<engine::GameObject> errorDialog2;   // the server's reply grants nothing
    engine::Ref<engine::GameObject> particle;       // restarted after a grant
    PaidSpin* spin = nullptr;                       // the paid wheel
    // The purchase in progress: its price in toman, its product, its attribution event id.
    int amount = 0;
    std::string packSku;
    std::string promotion;
    std::string adTraceId;

    // The purchase kind of the paid spin and of a promotion.
    static constexpr const char* kSpinPackage = "spiner";
    static constexpr const char* kPromotionPackage = "promotion";
    // The second attribution service's revenue event.
    static constexpr const char* kRevenueEventId = "purchase";

    // An unknown name falls back to CafeBazaar, the settings' default edition.
    static MarketInApp MarketFromName(std::string_view name) {
        if (name == "GooglePlay") return MarketInApp::GooglePlay;
        if (name == "Myket") return MarketInApp::Myket;
        if (name == "IranApps") return MarketInApp::IranApps;
        if (name == "Bazinama") return MarketInApp::Bazinama;
        if (name == "ZarinPal") return MarketInApp::ZarinPal;
        return MarketInApp::CafeBazaar;
    }
    // The rating plug-in's name of an edition; empty for one without a rating page.
    static std::string_view RatingStoreName(MarketInApp edition);

    // The rating page of the build's edition through the rating plug-in.
    void Rate(int i);
    // The feedback popup instead of the store.
    void RateLow(int i);
    void ratingSucceeded(const std::string& result);
    void ratingFailed(const std::string& error);

    // The edition's name in the purchase analytics and the check's "market".
    static std::string MarketName(MarketInApp edition);

    // Starts a store purchase of `sku` under the session's `shopKey`; `extra` joins the check's
    // payload ("prize" of the paid spin, "duration" of a VIP pack). One purchase at a time: a
    // start while one runs is ignored.
    void StartPurchase(const std::string& sku, int price, const std::string& packageName,
                       const std::string& attributionId,
                       const nlohmann::json& extra = nlohmann::json::object());
    bool PurchaseRunning() const { return running_.has_value(); }

    // The grants of a checked purchase; `result` is the check's reply text.
    void CallBackBuyMoney(const std::string& result, const std::string& sku,
                          const std::string& token, const std::string& marketName);
    void CallBackSpiner(const std::string& result, const std::string& sku, const std::string& token,
                        const std::string& marketName);
    // Finishes a VIP or promotion grant: 1 s, the success panel, 0.5 s, the bonus coins.
    engine::Routine partcileLaet(int coin, std::string sku);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Running {
        std::string sku, packageName;
    };
    void OnPurchased(const platform::StorePayment::Receipt& purchase);
    void OnCancelled();
    void OnFailed(const std::string& message);
    void CheckUnconsumed();
    void Queue(platform::StorePayment::Receipt purchase, bool started);
    engine::Task<void> DrainChecks();
    engine::Task<void> Check(platform::StorePayment::Receipt purchase, bool started);
    void Consume(const std::string& sku, const std::string& marketName);
    void RecordPurchase(const std::string& itemType, const std::string& sku,
                        const std::string& token, const std::string& product);
    void ErrorEvent();
    void RestartParticle();
    void EndPurchase();

    engine::EventToken succeeded_, failed_;
    engine::EventToken purchased_, cancelled_, purchaseFailed_, connected_;
    std::optional<Running> running_;
    struct Pending {
        platform::StorePayment::Receipt purchase;
        bool started;  // by the player now, not found unconsumed at login
    };
    std::deque<Pending> checks_;
    bool draining_ = false;
};

}  // namespace forest
