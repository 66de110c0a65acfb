/*
 * Records analytics calls in memory, one list per kind of event, and serves remote values from a
 * map filled by the setters. Each reporting method logs first and then appends under one mutex
 * shared by all the data. The readers return copies, so a caller can go through a result while
 * other threads keep reporting.
 */
#include "platform/Analytics.h"

#include <map>
#include <mutex>

#include "engine/Log.h"

namespace platform {

namespace {
// Guards every variable below. It is not recursive, so a method holding it must not call another
// one that locks it.
std::mutex gMutex;
std::vector<std::string> gEvents;
std::vector<ResourceEvent> gResources;
std::vector<CurrencyEvent> gCurrency;
std::map<std::string, std::string> gRemote;
std::string gVariant;
std::vector<AppEvent> gAppEvents;
}  // namespace

void Analytics::NewDesignEvent(const std::string& eventId) {
    engine::log().debug("design event {}", eventId);
    // Taken only after the log call, so threads don't wait for each other's logging.
    std::lock_guard lock(gMutex);
    gEvents.push_back(eventId);
}

std::vector<std::string> Analytics::Events() {
    std::lock_guard lock(gMutex);
    return gEvents;
}

void Analytics::NewResourceEvent(ResourceFlow flow, const std::string& currency, int amount,
                                 const std::string& itemType, const std::string& itemId) {
    engine::log().debug("resource event {} {} {} {} {}",
                        flow == ResourceFlow::Source ? "source" : "sink", currency, amount,
                        itemType, itemId);
    std::lock_guard lock(gMutex);
    // The amount is stored as given; whether it was gained or used up is told by flow, not by its
    // sign.
    gResources.push_back({flow, currency, amount, itemType, itemId});
}

std::vector<ResourceEvent> Analytics::ResourceEvents() {
    std::lock_guard lock(gMutex);
    return gResources;
}

void Analytics::LogCurrencyEvent(bool earn, const std::string& currencyName, std::int64_t value,
                                 const std::string& itemName) {
    engine::log().debug("{} virtual currency {} {} {}", earn ? "earn" : "spend", currencyName,
                        value, itemName);
    std::lock_guard lock(gMutex);
    gCurrency.push_back({earn, currencyName, value, itemName});
}

std::vector<CurrencyEvent> Analytics::CurrencyEvents() {
    std::lock_guard lock(gMutex);
    return gCurrency;
}

void Analytics::LogEvent(const std::string& name, const std::string& parameter,
                         const std::string& value) {
    engine::log().debug("app event {} {} {}", name, parameter, value);
    std::lock_guard lock(gMutex);
    gAppEvents.push_back({name, parameter, value});
}

std::vector<AppEvent> Analytics::AppEvents() {
    std::lock_guard lock(gMutex);
    return gAppEvents;
}

std::optional<std::string> Analytics::RemoteConfigValue(const std::string& key) {
    std::lock_guard lock(gMutex);
    auto it = gRemote.find(key);
    // An absent key gives nullopt, while a key set to an empty text gives that empty text, so
    // callers can tell the two apart.
    if (it == gRemote.end()) return std::nullopt;
    return it->second;
}

std::string Analytics::ABVariant() {
    std::lock_guard lock(gMutex);
    return gVariant;
}

void Analytics::SetRemoteConfigValue(const std::string& key, const std::string& value) {
    std::lock_guard lock(gMutex);
    // Setting a key again replaces its value; no history is kept.
    gRemote[key] = value;
}

void Analytics::SetABVariant(const std::string& id) {
    std::lock_guard lock(gMutex);
    gVariant = id;
}

// Empties everything under a single lock, so no event from another thread can land between two of
// the clears. Remote values and the variant go too, and a test that needs them must set them
// again.
void Analytics::Clear() {
    std::lock_guard lock(gMutex);
    gEvents.clear();
    gResources.clear();
    gCurrency.clear();
    gRemote.clear();
    gVariant.clear();
    gAppEvents.clear();
}

}  // namespace platform
