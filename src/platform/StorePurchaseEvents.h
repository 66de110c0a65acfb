#pragma once
// The revenue side of the analytics and attribution SDKs: the game-analytics business event, the
// second analytics service's purchase event and the two attribution services' revenue events.
// This build sends nowhere: events are recorded, where the tests read them, and logged at debug
// level without their transaction ids (a purchase token is a secret). Thread-safe.
#include <string>
#include <vector>

namespace platform {

struct BusinessEvent {
    std::string currency;
    long long amount = 0;
    std::string itemType, itemId, cart;
    bool operator==(const BusinessEvent&) const = default;
};

struct PurchaseEvent {
    std::string affiliation, currency;
    long long price = 0, value = 0;
    std::string coupon;
    bool operator==(const PurchaseEvent&) const = default;
};

struct RevenueEvent {
    int service = 1;  // 1: first attribution service (transaction id), 2: second (order id)
    std::string eventId;
    long long revenue = 0;
    std::string currency;
    std::string transactionId;
    bool operator==(const RevenueEvent&) const = default;
};

class StorePurchaseEvents {
  public:
    static void Business(BusinessEvent event);
    static void Purchase(PurchaseEvent event);
    static void Revenue(RevenueEvent event);
    static std::vector<BusinessEvent> Businesses();
    static std::vector<PurchaseEvent> Purchases();
    static std::vector<RevenueEvent> Revenues();
    static void Clear();
};

}  // namespace platform
