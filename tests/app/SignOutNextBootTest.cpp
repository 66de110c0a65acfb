// A store sign-out, then the next start of the app against the stand-in server: what the wipe
// keeps is honoured once, the owed offline fees settled and the come-back reminders renewed.
#include "ui/SettingManager.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "../core/SessionWorld.h"
#include "core/LocalNotification.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "platform/LocalNotifications.h"
#include "testkit/server/StandInServer.h"

namespace forest {
namespace {

using platform::LocalNotifications;

int Pending(const char* title) {
    int n = 0;
    for (const auto& note : LocalNotifications::All()) n += note.spec.title == title ? 1 : 0;
    return n;
}

TEST(SignOutNextBoot, SettlesTheOwedGamesOnceAndRenewsOneOfEachReminder) {
    LocalNotifications::CancelAll();
    sessiontest::SessionWorld w;
    std::mutex mutex;
    std::vector<std::string> settlements;
    w.server.RegisterRpc("DecCoinAll", [&](const std::string&, const std::string& payload) {
        std::lock_guard lock(mutex);
        settlements.push_back(payload);
        return testkit::RpcReply::Ok(R"({"status":"ok"})");
    });

    // A signed-in store account with three offline games unpaid and all four reminders out.
    auto* reminders = engine::GameObject::Create("reminders")->AddComponent<LocalNotification>();
    w.h.RunFrames(1);
    reminders->DailyGoldLocalNotification();
    reminders->DailySpineLocalNotification(60000);
    engine::Prefs::SetString("loginMode", "CafeLogin");
    engine::Prefs::SetString("CafeId", "store-account");
    engine::Prefs::SetInt("Tutorial", 4);
    engine::Prefs::SetInt("sound", 1);
    engine::Prefs::SetInt("OfflineM", 3);
    engine::Prefs::SetInt("MyG", 800);
    for (const char* key : {"Daily", "Daily2", "DailyCoin", "DailySpine"}) {
        ASSERT_TRUE(engine::Prefs::HasKey(key)) << key;
    }
    ASSERT_EQ(LocalNotifications::All().size(), 4U);

    auto* settings = engine::GameObject::Create("settings")->AddComponent<SettingManager>();
    w.h.RunFrames(1);
    settings->CafeLogOut();
    for (const char* key : {"loginMode", "CafeId", "Tutorial", "sound"}) {
        EXPECT_FALSE(engine::Prefs::HasKey(key)) << key;
    }
    EXPECT_EQ(engine::Prefs::GetInt("OfflineM", 0), 3);

    // The next start: the scene objects go and come back, then login and load.
    engine::Object::Destroy(reminders->gameObject());
    engine::Object::Destroy(settings->gameObject());
    w.Restart();
    engine::GameObject::Create("reminders")->AddComponent<LocalNotification>();
    w.Login();
    w.Settle();

    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(settlements, std::vector<std::string>{R"({"sum":3})"});
    }
    EXPECT_EQ(engine::Prefs::GetInt("OfflineM", -1), 0);
    EXPECT_EQ(Pending("خیلی دلتنگتیم رفیق!"), 1);      // "Daily"
    EXPECT_EQ(Pending("میدونی امروز چه روزیه ؟"), 1);  // "Daily2"
    w.server.UnregisterRpc("DecCoinAll");
    LocalNotifications::CancelAll();
}

}  // namespace
}  // namespace forest
