#pragma once
// Stand-in for the app store's payment plug-in. A purchase answers success (a purchase token and
// an order id), a user cancel, a failure with the store's message, or nothing at all (paid, but
// the app was killed while the store's screen was up). A product bought and not yet consumed
// answers "already owned" until it is consumed; unconsumed purchases outlive the app (kept in the
// file set by SetStoreFile, else for the process). The answers are raised on the main thread
// through its queue, as the real plug-in delivers them, after the answer delay of game time;
// listeners that are gone by then miss them. The purchase token and order id are secrets: never
// logged. Thread-safety: call from the main thread; the events are raised there.
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Settings.h"

namespace platform {

class StorePayment {
  public:
    struct Receipt {
        std::string sku;
        std::string token;
        std::string orderId;
        std::string payload;  // the developer payload given with the purchase
    };
    enum class Outcome { Success, Cancel, Failure, Silent };
    static constexpr const char* kAlreadyOwned = "already owned";

    static void Init(const std::string& market);
    static void Purchase(const std::string& sku, const std::string& payload);
    static void Consume(const std::string& sku, const std::string& market);
    // Bought and not consumed, oldest first.
    static std::vector<Receipt> Unconsumed();

    static engine::Event<const Receipt&>& PurchaseSucceeded();
    static engine::Event<>& PurchaseCancelled();
    static engine::Event<const std::string&>& PurchaseFailed();    // the store's message
    static engine::Event<const std::string&>& ConsumeSucceeded();  // the product id

    // What the next purchases answer (default Success with no delay), with the failure message.
    static void SetOutcome(Outcome outcome, std::string message = "payment failed");
    // Game seconds between a call and its answer.
    static void SetAnswerDelay(double seconds);
    // Keeps the unconsumed purchases in this file (read now, written on every change).
    static void SetStoreFile(std::string path);
    static std::string Market();
    static int PurchaseCount();
    static std::vector<std::string> Consumed();  // product ids, in order
    static void Reset();
};

// What the stand-in answers in a run of the client: "store.purchase" ("success", "cancel",
// "fail" or "silent"; default success), "store.delay" (seconds; default 1) and
// "store.purchases" (the purchase file; default none: kept for the process).
extern const engine::SettingKey<std::string> kStorePurchaseSetting;
extern const engine::SettingKey<double> kStoreDelaySetting;
extern const engine::SettingKey<std::string> kStoreFileSetting;
void ApplyStoreSettings(const engine::Settings& settings);

}  // namespace platform
