/*
 * Records three kinds of revenue event in separate process-wide lists, in the order the calls take
 * the lock. Each recording method logs first, then moves the event into its list under the shared
 * mutex. The readers return copies, so a caller can compare them while other threads record.
 */
#include "platform/StorePurchaseEvents.h"

#include <mutex>

#include "engine/Log.h"

namespace platform {
namespace {
std::mutex mutex;
std::vector<BusinessEvent> businesses;
std::vector<PurchaseEvent> purchases;
std::vector<RevenueEvent> revenues;
}  // namespace

void StorePurchaseEvents::Business(BusinessEvent event) {
    // Logging comes before the move, which may leave the event's strings empty.
    engine::log().debug("business event {} {} {} {} {}", event.currency, event.amount,
                        event.itemType, event.itemId, event.cart);
    std::lock_guard lock(mutex);
    businesses.push_back(std::move(event));
}

void StorePurchaseEvents::Purchase(PurchaseEvent event) {
    engine::log().debug("purchase event {} {} {}", event.affiliation, event.currency, event.price);
    std::lock_guard lock(mutex);
    purchases.push_back(std::move(event));
}

void StorePurchaseEvents::Revenue(RevenueEvent event) {
    // The transaction id is left out here on purpose and must stay out of any new log field.
    engine::log().debug("revenue event {} of service {}: {} {}", event.eventId, event.service,
                        event.revenue, event.currency);
    std::lock_guard lock(mutex);
    revenues.push_back(std::move(event));
}

std::vector<BusinessEvent> StorePurchaseEvents::Businesses() {
    std::lock_guard lock(mutex);
    return businesses;
}
std::vector<PurchaseEvent> StorePurchaseEvents::Purchases() {
    std::lock_guard lock(mutex);
    return purchases;
}
std::vector<RevenueEvent> StorePurchaseEvents::Revenues() {
    std::lock_guard lock(mutex);
    return revenues;
}

void StorePurchaseEvents::Clear() {
    // One lock covers all three lists, so no event can land between the clears. Readers lock per
    // call, so two reads in a row are not one snapshot.
    std::lock_guard lock(mutex);
    businesses.clear();
    purchases.clear();
    revenues.clear();
}

}  // namespace platform
