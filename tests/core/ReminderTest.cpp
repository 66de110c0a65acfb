// The local reminders across starts of the app on the virtual wall clock, and the push token's
// way to the attribution SDKs.
#include "core/LocalNotification.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/FireBaseManager.h"
#include "core/LoadServices.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "platform/LocalNotifications.h"
#include "platform/Push.h"
#include "testkit/Harness.h"
#include "testkit/LogLines.h"

namespace forest {
namespace {

using platform::LocalNotifications;
using std::chrono::hours;

// Drives the reminder component through repeated app starts on a virtual clock and reads back the
// pending notifications, then follows a push token into prefs and the attribution list. A Device
// keeps one harness for a whole case, so prefs and scheduled notifications carry over from one
// Start to the next while the component itself is replaced. The usual order is Start, schedule,
// Away, Start, since the second start is what cancels and schedules again.
struct Device {
    testkit::Harness h;
    LoadStandIns* settings = nullptr;
    LocalNotification* reminders = nullptr;

    Device() {
        settings = engine::GameObject::Create("settings")->AddComponent<LoadStandIns>();
        h.RunFrames(1);
    }
    // A start of the app: the reminders object comes alive (and a running one goes).
    void Start() {
        // The frame run after this lets the old object go before the new one is made, so two
        // reminder components do not run side by side.
        if (reminders) engine::Object::Destroy(reminders->gameObject());
        h.RunFrames(1);
        reminders = engine::GameObject::Create("reminders")->AddComponent<LocalNotification>();
        h.RunFrames(1);
    }
    static void Away(hours h) {
        // Moves time as if the device were suspended, so reminders can fall due while the app is
        // away; hours(3) is passed on as 10800 seconds.
        engine::Time::AdvanceVirtualSuspended(
            static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(h).count()));
    }
    static std::vector<std::string> Titles() {
        std::vector<std::string> out;
        for (const auto& n : LocalNotifications::All()) out.push_back(n.spec.title);
        return out;
    }
};

// Whole seconds between two times, either way round.
long long Seconds(std::chrono::system_clock::duration d) {
    // The cast drops the fraction, so a gap of 1.9 s counts as 1 and still passes the callers'
    // limit of 1.
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(d).count();
    return s < 0 ? -s : s;
}

TEST(Reminders, TwoStartsLeaveOneComeBackPairFromTheLater) {
    Device d;
    d.Start();
    Device::Away(hours(3));
    d.Start();
    const auto all = LocalNotifications::All();
    ASSERT_EQ(all.size(), 2u);
    const auto now = engine::Time::LocalNow();
    EXPECT_EQ(all[0].id, engine::Prefs::GetInt("Daily", -1));
    EXPECT_EQ(all[0].spec.title, "خیلی دلتنگتیم رفیق!");
    // Measured from the second start: the first start's pair would be due 9 h and 21 h from now,
    // so a leftover would miss by three hours.
    EXPECT_LE(Seconds(now + hours(12) - all[0].spec.fireTime), 1);
    EXPECT_EQ(all[1].id, engine::Prefs::GetInt("Daily2", -1));
    EXPECT_LE(Seconds(now + hours(24) - all[1].spec.fireTime), 1);
    EXPECT_EQ(all[1].channel, "game");
    EXPECT_EQ(all[1].spec.smallIcon, "icon_0");
    EXPECT_EQ(all[1].spec.largeIcon, "icon_1");
    EXPECT_EQ(LocalNotifications::Channels(), std::vector<std::string>{"game"});
}

TEST(Reminders, CoinAndSpinRemindersGoOnlyOnceDelivered) {
    struct Case {
        const char* name;
        int hoursAway;
        bool kept;
    };
    for (const Case& c : {Case{"coin reminder still pending", 1, true},
                          Case{"coin reminder delivered", 5, false}}) {
        SCOPED_TRACE(c.name);
        Device d;
        d.Start();
        d.reminders->DailyGoldLocalNotification();
        // The product is 7,200,000 ms, so an absence of 1 h leaves the spin reminder pending and
        // one of 5 h sees it delivered.
        d.reminders->DailySpineLocalNotification(2.0 * 3600 * 1000);  // milliseconds
        Device::Away(hours(c.hoursAway));
        d.Start();
        const auto titles = Device::Titles();
        // The count becomes a bool, so a duplicate would still read as true here; the size check
        // below catches it, with 4 entries when kept and 2 when not.
        const bool coin =
            std::count(titles.begin(), titles.end(), "سکه روزانه رو تا دیر نشده بگیر!");
        const bool spin =
            std::count(titles.begin(), titles.end(), "بیا تو بازی و چرخونه رو بچرخون!");
        EXPECT_EQ(coin, c.kept);
        EXPECT_EQ(spin, c.kept);  // due after two hours
        EXPECT_EQ(titles.size(), 2u + (c.kept ? 2u : 0u));
    }
}

TEST(Reminders, SwitchedOffSchedulesNothingButStillCancels) {
    Device d;
    d.Start();
    ASSERT_EQ(LocalNotifications::All().size(), 2u);
    // Changed only after the first start has scheduled its pair, so an empty list at the end shows
    // that the second start cancelled those two.
    d.settings->reminders = false;
    d.Start();
    EXPECT_TRUE(LocalNotifications::All().empty());
}

using Lines = testkit::LogLines;

TEST(PushToken, StoredAndAttributedNeverLogged) {
    struct Case {
        const char* name;
        platform::PushDependencyStatus status;
        bool registered;
    };
    for (const Case& c :
         {Case{"push unavailable", platform::PushDependencyStatus::UnavailableMissing, false},
          Case{"push available", platform::PushDependencyStatus::Available, true}}) {
        SCOPED_TRACE(c.name);
        testkit::Harness h;
        // Both keep static state that would otherwise carry over from one case to the next, so
        // they are cleared before and after.
        platform::Push::Reset();
        platform::Attribution::Reset();
        platform::Push::SetDependencyStatus(c.status);
        auto sink = std::make_shared<Lines>();
        engine::SetLogSink(sink);
        engine::GameObject::Create("push")->AddComponent<FireBaseManager>();
        h.RunFrames(1);
        platform::Push::DeliverToken("push-token-secret-123");
        engine::SetLogSink(nullptr);
        EXPECT_EQ(engine::Prefs::GetString("token", ""),
                  c.registered ? "push-token-secret-123" : "");
        EXPECT_EQ(platform::Attribution::PushTokens().size(), c.registered ? 2u : 0u);
        // With no captured line the loop below would pass without testing anything.
        ASSERT_FALSE(sink->lines.empty());
        for (const auto& line : sink->lines) {
            EXPECT_EQ(line.find("push-token-secret-123"), std::string::npos) << line;
        }
        platform::Push::Reset();
        platform::Attribution::Reset();
    }
}

}  // namespace
}  // namespace forest
