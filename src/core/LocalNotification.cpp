/*
 * Schedules four kinds of reminder on the device and cancels them through ids kept in the stored
 * settings. Scheduling stores the id the platform returns under the kind's own key, and cancelling
 * reads that key back, so a reminder set in one run can be cancelled in the next. Start registers
 * the channel, clears old reminders and then sets the two come-back ones afresh.
 */
#include "core/LocalNotification.h"

#include <chrono>

#include "core/LoadServices.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "platform/LocalNotifications.h"

namespace forest {

namespace {

constexpr const char* kChannel = "game";

struct Reminder {
    const char* key;
    const char* title;
    const char* text;
};

constexpr Reminder kDaily{"Daily", "خیلی دلتنگتیم رفیق!",
                          "برگرد به بازی و نشون بده باهوش ترین فرد این سرزمین کیه!"};
constexpr Reminder kDaily2{"Daily2", "میدونی امروز چه روزیه ؟",
                           "روزی که باید برگردی به بازی و به همه نشون بدی بهترین کیه!"};
constexpr Reminder kDailyCoin{"DailyCoin", "سکه روزانه رو تا دیر نشده بگیر!",
                              "سکه روزانه شما اماده دریافته ، تا دیر نشده بیا و جایزتو بگیر!"};
constexpr Reminder kDailySpine{"DailySpine", "بیا تو بازی و چرخونه رو بچرخون!",
                               "وقت رو از دست نده ، بیا تو بازی و چرخونه رو بچرخون!"};

void Schedule(const Reminder& r, std::chrono::milliseconds delay) {
    auto* services = LoadServices::Current();
    // A false notiStatus() suppresses the reminder; when the services do not exist yet, it is sent
    // all the same.
    if (services && !services->notiStatus()) return;
    platform::LocalNotificationSpec spec;
    spec.title = r.title;
    spec.text = r.text;
    spec.smallIcon = "icon_0";
    spec.largeIcon = "icon_1";
    spec.fireTime = engine::Time::LocalNow() +
                    std::chrono::duration_cast<std::chrono::system_clock::duration>(delay);
    // One id is kept per key, so a second reminder of the same kind overwrites the id of the
    // first.
    engine::Prefs::SetInt(r.key, platform::LocalNotifications::Send(spec, kChannel));
}

// Cancels the stored reminder of a kind: whatever its status, or only once delivered.
void Cancel(const Reminder& r, bool onlyDelivered) {
    const int id = engine::Prefs::GetInt(r.key, -1);
    if (id == -1) return;
    if (onlyDelivered && platform::LocalNotifications::CheckStatus(id) !=
                             platform::LocalNotificationStatus::Delivered) {
        return;
    }
    platform::LocalNotifications::Cancel(id);
}

}  // namespace

void LocalNotification::Start() {
    platform::LocalNotifications::RegisterChannel(kChannel, "game", "game", 2);
    // The cancels must come before the schedules: Cancel reads the id that Schedule overwrites, so
    // the other way round it would remove the new reminders.
    DailyGoldLocalNotificationDelet();
    DailySpineLocalNotificationDelet();
    DailyLocalNotificationDelet();
    DailyLocalNotificationDelet2();
    DailyLocalNotification();
    DailyLocalNotification2();
}

void LocalNotification::DailyLocalNotification() {
    Schedule(kDaily, std::chrono::hours(12));
}

void LocalNotification::DailyLocalNotification2() {
    Schedule(kDaily2, std::chrono::hours(24));
}

void LocalNotification::DailyGoldLocalNotification() {
    Schedule(kDailyCoin, std::chrono::hours(4));
}

void LocalNotification::DailySpineLocalNotification(double time) {
    // The fraction of a millisecond is dropped: 1500.9 becomes 1500.
    Schedule(kDailySpine, std::chrono::milliseconds(static_cast<long long>(time)));
}

void LocalNotification::DailyLocalNotificationDelet() {
    Cancel(kDaily, false);
}

void LocalNotification::DailyLocalNotificationDelet2() {
    Cancel(kDaily2, false);
}

void LocalNotification::DailyGoldLocalNotificationDelet() {
    // A coin reminder still waiting to fire is left alone; only a delivered one is cleared away.
    Cancel(kDailyCoin, true);
}

void LocalNotification::DailySpineLocalNotificationDelet() {
    Cancel(kDailySpine, true);
}

void LocalNotification::CancelAll() {
    platform::LocalNotifications::CancelAll();
}

}  // namespace forest
