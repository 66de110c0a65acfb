/*
 * Keeps the notifications as one JSON array in a preferences string, with no copy held in memory.
 * Send and Cancel read the array, edit it and write it back whole, so two such changes must not
 * overlap. Delivery is never recorded: CheckStatus works it out from the stored fire time when
 * asked. Channels and the next id live under their own keys, so cancelling notifications touches
 * neither.
 */
#include "platform/LocalNotifications.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Prefs.h"
#include "engine/Time.h"

namespace platform {

namespace {

constexpr const char* kListKey = "platform.localNotifications";
constexpr const char* kChannelsKey = "platform.notificationChannels";
constexpr const char* kNextIdKey = "platform.notificationNextId";

using nlohmann::json;

std::int64_t Seconds(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// Text that does not parse gives a discarded value instead of an exception; that value fails the
// array test, so damaged data reads as an empty list.
json Load() {
    auto list = json::parse(engine::Prefs::GetString(kListKey, "[]"), nullptr, false);
    return list.is_array() ? list : json::array();
}

void Store(const json& list) {
    engine::Prefs::SetString(kListKey, list.dump());
}

ScheduledNotification Read(const json& j) {
    ScheduledNotification n;
    n.id = j.value("id", 0);
    n.channel = j.value("channel", "");
    n.spec.title = j.value("title", "");
    n.spec.text = j.value("text", "");
    n.spec.smallIcon = j.value("smallIcon", "");
    n.spec.largeIcon = j.value("largeIcon", "");
    n.spec.fireTime = std::chrono::system_clock::time_point(
        std::chrono::seconds(j.value("fire", std::int64_t{0})));
    return n;
}

}  // namespace

// Only the id is kept, and registering it again changes nothing.
void LocalNotifications::RegisterChannel(const std::string& id, const std::string&,
                                         const std::string&, int) {
    auto channels = engine::Prefs::GetStringArray(kChannelsKey);
    if (std::find(channels.begin(), channels.end(), id) == channels.end()) {
        channels.push_back(id);
        engine::Prefs::SetStringArray(kChannelsKey, channels);
    }
}

int LocalNotifications::Send(const LocalNotificationSpec& spec, const std::string& channel) {
    json list = Load();
    // Ids are never reused, as the system's: an old stored id must not name a new notification.
    const int id = engine::Prefs::GetInt(kNextIdKey, 1);
    // The counter lives outside the list: after ids 1 and 2 and a CancelAll, the next Send still
    // returns 3.
    engine::Prefs::SetInt(kNextIdKey, id + 1);
    list.push_back({{"id", id},
                    {"channel", channel},
                    {"title", spec.title},
                    {"text", spec.text},
                    {"smallIcon", spec.smallIcon},
                    {"largeIcon", spec.largeIcon},
                    {"fire", Seconds(spec.fireTime)}});
    Store(list);
    return id;
}

LocalNotificationStatus LocalNotifications::CheckStatus(int id) {
    for (const auto& j : Load()) {
        if (j.value("id", 0) != id) continue;
        // Both sides are whole seconds, and an equal time already counts as due: a stored 100
        // reads Scheduled at 99 and Delivered at 100.
        const bool due = j.value("fire", std::int64_t{0}) <= Seconds(engine::Time::LocalNow());
        return due ? LocalNotificationStatus::Delivered : LocalNotificationStatus::Scheduled;
    }
    return LocalNotificationStatus::Unknown;
}

// An id that is not in the list leaves the entries as they were.
void LocalNotifications::Cancel(int id) {
    json list = Load();
    json kept = json::array();
    for (const auto& j : list) {
        if (j.value("id", 0) != id) kept.push_back(j);
    }
    Store(kept);
}

void LocalNotifications::CancelAll() {
    Store(json::array());
}

std::vector<ScheduledNotification> LocalNotifications::All() {
    std::vector<ScheduledNotification> out;
    for (const auto& j : Load()) out.push_back(Read(j));
    return out;
}

std::vector<std::string> LocalNotifications::Channels() {
    return engine::Prefs::GetStringArray(kChannelsKey);
}

}  // namespace platform
