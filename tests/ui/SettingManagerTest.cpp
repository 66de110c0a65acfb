// The settings page: the sound switch, the sign-in faces, the sign-out wipe, the support links
// and the store-app rating by edition.
#include "ui/SettingManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "core/NakamaSessionManager.h"
#include "core/StoreEdition.h"
#include "core/configGame.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "platform/Analytics.h"
#include "platform/AndroidIntent.h"
#include "platform/AttributionEvents.h"
#include "platform/DeviceInfo.h"
#include "platform/OpenUrl.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

using engine::GameObject;
using engine::Prefs;

// Settings in force for one test, the previous ones restored afterwards.
class ScopedSettings {
  public:
    ScopedSettings() : saved_(engine::Settings::Current()) {
        // Edits a copy, so saved_ keeps the values that the destructor puts back.
        engine::Settings s = saved_;
        s.Set(GameSettings::kPackageIdSetting, "com.forest.test");
        s.Set(GameSettings::kStorePackageSetting, "com.store.app");
        s.Set(GameSettings::kSupportEmailSetting, "help@forest.example");
        s.Set(GameSettings::kSupportChatUrlSetting, "https://chat.example/forest_help");
        s.Set(GameSettings::kNewsChannelUrlSetting, "https://chat.example/forest_news");
        s.Set(GameSettings::kPhotoHandleSetting, "forest.game");
        engine::Settings::SetCurrent(s);
    }
    ~ScopedSettings() { engine::Settings::SetCurrent(saved_); }

  private:
    engine::Settings saved_;
};

// A fresh scene for one case. The harness is declared first, so it is built before the settings
// are replaced and destroyed after they are restored; the destructor body runs before either is
// torn down.
struct Page {
    testkit::Harness h;
    ScopedSettings settings;
    SettingManager* manager = nullptr;

    // These recorders are static and outlive a page. Several tests build one page per case and
    // compare whole lists, so entries from the previous case must go first.
    Page() {
        platform::Analytics::Clear();
        platform::OpenUrl::Clear();
        platform::AndroidIntent::Clear();
        platform::AttributionEvents::Clear();
    }
    // Volume and store edition are process-wide, and a muted page or another edition would
    // otherwise carry over into the next test.
    ~Page() {
        engine::AudioListener::volume = 1;
        StoreEdition::_marketInApp = MarketInApp::CafeBazaar;
    }
    // The page with its buttons, created the way the scene does: fields set before it wakes.
    void Create(bool shownFirst = true) {
        GameObject* go = GameObject::Create("SettingManager");
        // The object stays inactive while the component is added and its fields are filled;
        // activating it at the end is what wakes the page with its buttons in place.
        go->SetActive(false);
        manager = go->AddComponent<SettingManager>();
        // The page writes to these fields, so the loop goes over their addresses. All start in the
        // same state, chosen by the caller so that the change under test is visible.
        for (auto* button : {&manager->cafeLogin, &manager->cafeLogOut, &manager->googleLogin,
                             &manager->googleLogOut, &manager->soundOn, &manager->soundOff,
                             &manager->supportPage}) {
            *button = GameObject::Create("button");
            (*button)->SetActive(shownFirst);
        }
        go->SetActive(true);
    }
    // Reads the object's own active flag, and an unset reference counts as not shown.
    static bool Shown(const engine::Ref<GameObject>& o) { return o && o->activeSelf(); }
};

// Only a stored 1 mutes. A missing value, 0 and an unexpected 7 all leave the sound on.
TEST(SettingManagerTest, StoredSoundIsAppliedAtCreation) {
    struct Case {
        const char* name;
        int stored;  // -1: none
        bool muted;
    };
    const Case cases[] = {
        {"none", -1, false}, {"muted", 1, true}, {"zero", 0, false}, {"other", 7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page p;
        // Must be stored before Create, because the page applies the value while it is being
        // created.
        if (c.stored >= 0) Prefs::SetInt("sound", c.stored);
        // Half volume is neither expected result, so both the muted and the audible case prove
        // that the page wrote the volume.
        engine::AudioListener::volume = 0.5f;
        p.Create();
        EXPECT_EQ(Page::Shown(p.manager->soundOn), !c.muted);
        EXPECT_EQ(Page::Shown(p.manager->soundOff), c.muted);
        EXPECT_EQ(engine::AudioListener::volume, c.muted ? 0.0f : 1.0f);
    }
}

TEST(SettingManagerTest, SoundButtonTogglesAndTheMuteSurvivesARestart) {
    // One folder a process: two runs of the suite on one machine must not share it.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("forest-settings-sound-" + std::to_string(::getpid()));
    // Process ids are reused, so a folder left by an earlier run could hold a stored mute.
    std::filesystem::remove_all(dir);
    const std::string path = (dir / "prefs.sqlite").string();
    {
        Page p;
        // The file is opened after the harness exists and before the page is created, since
        // creation already reads the stored sound.
        ASSERT_TRUE(Prefs::UseFile(path));
        p.Create();
        p.manager->SoundButton();
        // The fallback of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(Prefs::GetInt("sound", -1), 1);
        EXPECT_FALSE(Page::Shown(p.manager->soundOn));
        EXPECT_TRUE(Page::Shown(p.manager->soundOff));
        EXPECT_EQ(engine::AudioListener::volume, 0.0f);
        p.manager->SoundButton();
        EXPECT_EQ(Prefs::GetInt("sound", -1), 0);
        EXPECT_TRUE(Page::Shown(p.manager->soundOn));
        EXPECT_EQ(engine::AudioListener::volume, 1.0f);
        // The third press leaves 1 in the file for the second page to find.
        p.manager->SoundButton();
        // The event names the state the press leads to, so the first press, which mutes, reports
        // SoundOff.
        EXPECT_EQ(platform::Analytics::Events(),
                  (std::vector<std::string>{"uiClick:Setting:SoundOff", "uiClick:Setting:SoundOn",
                                            "uiClick:Setting:SoundOff"}));
    }
    // The first page has been destroyed and its destructor set the volume back to 1, so the
    // silence below can only come from the file.
    Page again;
    ASSERT_TRUE(Prefs::UseFile(path));
    again.Create();
    EXPECT_TRUE(Page::Shown(again.manager->soundOff));
    EXPECT_EQ(engine::AudioListener::volume, 0.0f);
    // Leaves the database file before its folder is deleted.
    Prefs::UseMemory();
    std::filesystem::remove_all(dir);
}

TEST(SettingManagerTest, ModelAndOsAreReadAtStart) {
    Page p;
    platform::DeviceInfo::Set("Pixel 7", "Android 14");
    p.Create();
    // Runs one frame so that the page's start step has happened before the fields are checked.
    p.h.RunFrame();
    EXPECT_EQ(p.manager->model, "Pixel 7");
    EXPECT_EQ(p.manager->os, "Android 14");
    EXPECT_TRUE(p.manager->notiStatus);
    // Without a replacement the machine answers: here a Linux kernel.
    platform::DeviceInfo::Set("", "");
    // The model differs between machines, so only its presence can be checked.
    EXPECT_FALSE(platform::DeviceInfo::Model().empty());
    EXPECT_NE(platform::DeviceInfo::OperatingSystem().find("Linux"), std::string::npos)
        << platform::DeviceInfo::OperatingSystem();
}

// Signing in with one account while the other is active is tested without a sign-out in between.
// After each step a single sign-out button is visible and neither sign-in button is.
TEST(SettingManagerTest, SignInFacesShowOneAccountAtATime) {
    Page p;
    // All four buttons start visible, so each false below shows that the page hid the button.
    p.Create();
    SettingManager& m = *p.manager;
    struct Face {
        bool cafeLogin, cafeLogOut, googleLogin, googleLogOut;
    };
    auto face = [&m] {
        return Face{Page::Shown(m.cafeLogin), Page::Shown(m.cafeLogOut), Page::Shown(m.googleLogin),
                    Page::Shown(m.googleLogOut)};
    };
    // Compares field by field, so a failure names the button as well as the step.
    auto expect = [&](const char* step, Face want) {
        SCOPED_TRACE(step);
        const Face got = face();
        EXPECT_EQ(got.cafeLogin, want.cafeLogin);
        EXPECT_EQ(got.cafeLogOut, want.cafeLogOut);
        EXPECT_EQ(got.googleLogin, want.googleLogin);
        EXPECT_EQ(got.googleLogOut, want.googleLogOut);
    };
    m.GoogleLogin();
    expect("google",
           {.cafeLogin = false, .cafeLogOut = false, .googleLogin = false, .googleLogOut = true});
    m.CafeLogin();
    expect("store after google",
           {.cafeLogin = false, .cafeLogOut = true, .googleLogin = false, .googleLogOut = false});
    m.GoogleLogin();
    expect("google again",
           {.cafeLogin = false, .cafeLogOut = false, .googleLogin = false, .googleLogOut = true});
}

// Both sign-out paths must wipe the same keys, so each pass stores the ids of both accounts,
// whichever login mode is set.
TEST(SettingManagerTest, SignOutKeepsUnpaidGamesAndReminderIdsOnly) {
    for (bool google : {false, true}) {
        SCOPED_TRACE(google ? "google" : "store");
        Page p;
        // Everything starts hidden and only the relevant sign-out button is turned on by hand; the
        // page then has to hide that one and show its sign-in button.
        p.Create(false);
        Prefs::SetString("loginMode", google ? "GoogleLogin" : "CafeLogin");
        Prefs::SetString("CafeId", "store-account");
        Prefs::SetString("GoogleId", "google-user");
        Prefs::SetString("nakama.authToken", "token");
        Prefs::SetInt("Tutorial", 4);
        // Written after creation, so it is only a key to be wiped and does not mute this page.
        Prefs::SetInt("sound", 1);
        Prefs::SetInt("OfflineM", 3);
        Prefs::SetInt("MyG", 800);
        // The four reminder ids differ, so a value restored under the wrong key would be noticed.
        Prefs::SetInt("Daily", 101);
        Prefs::SetInt("Daily2", 102);
        Prefs::SetInt("DailyCoin", 103);
        Prefs::SetInt("DailySpine", 104);
        if (google) {
            p.manager->googleLogOut->SetActive(true);
            p.manager->GoogleLogOut();
            EXPECT_TRUE(Page::Shown(p.manager->googleLogin));
            EXPECT_FALSE(Page::Shown(p.manager->googleLogOut));
        } else {
            p.manager->cafeLogOut->SetActive(true);
            p.manager->CafeLogOut();
            EXPECT_TRUE(Page::Shown(p.manager->cafeLogin));
            EXPECT_FALSE(Page::Shown(p.manager->cafeLogOut));
        }
        // Asks for the key itself, because a key rewritten with a default value would still be
        // left over.
        for (const char* gone :
             {"loginMode", "CafeId", "GoogleId", "nakama.authToken", "Tutorial", "sound"}) {
            EXPECT_FALSE(Prefs::HasKey(gone)) << gone;
        }
        EXPECT_EQ(Prefs::GetInt("OfflineM"), 3);
        // The fallback of 1000 differs from the stored 800, so a wiped key cannot pass.
        EXPECT_EQ(Prefs::GetInt("MyG", 1000), 800);
        EXPECT_EQ(Prefs::GetInt("Daily"), 101);
        EXPECT_EQ(Prefs::GetInt("Daily2"), 102);
        EXPECT_EQ(Prefs::GetInt("DailyCoin"), 103);
        EXPECT_EQ(Prefs::GetInt("DailySpine"), 104);
    }
}

// Each byte outside the unreserved set becomes a percent escape of its own, so one Persian letter
// gives two escapes (U+0633 becomes %D8%B3) and the non-joiner gives three. A space must become
// %20, not a plus, which a mail program may show literally.
TEST(SettingManagerTest, EscapeLeavesNoPlusAndEncodesUtf8) {
    struct Case {
        const char* name;
        std::string in, out;
    };
    const Case cases[] = {
        {"space", "a b", "a%20b"},
        {"plus", "1+1", "1%2B1"},
        {"unreserved", "Az09-_.~", "Az09-_.~"},
        {"persian", "سلام", "%D8%B3%D9%84%D8%A7%D9%85"},
        {"non-joiner", "می\u200Cشود", "%D9%85%DB%8C%E2%80%8C%D8%B4%D9%88%D8%AF"},
        {"newline", "a\nb", "a%0Ab"},
        {"em dash", "—-", "%E2%80%94-"},
        // What would end the body or add a header of the mail link.
        {"link syntax", "x&cc=a@b?#%", "x%26cc%3Da%40b%3F%23%25"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string got = SettingManager::MyEscapeURL(c.in);
        EXPECT_EQ(got, c.out);
        EXPECT_EQ(got.find('+'), std::string::npos);
    }
}

// One string cut into pieces, some in the middle of an escape; the pieces join at compile time and
// have to be edited as a whole. The "&x=1" of the user name appears as %26x%3D1, so the only bare
// "&" is the one that starts the body.
const char* const kMailLink =
    "mailto:help@forest.example?subject=%D9%85%D9%88%D8%B6%D9%88%D8%B9%20%3A%20%D9%BE%D8%B4%D8%"
    "AA%DB%8C%D8%A8%D8%A7%D9%86%DB%8C%20%D8%A8%D8%A7%D8%B2%DB%8C%20Quorvane&body=%0A%0A%0A%0A%0"
    "A%0A%0A%0A%0A%0A%0A%0A%0A%0A%E2%80%94------------------------%E2%80%94%0A%D8%B4%D9%85%D8%A"
    "7%D8%B1%D9%87%20%D8%B4%D9%86%D8%A7%D8%B3%D8%A7%DB%8C%DB%8C%20%D8%B4%D9%85%D8%A7%20%D8%AF%D"
    "8%B1%20%D8%A8%D8%A7%D8%B2%DB%8C%20%20%3A%E2%80%8C%20ali%20%D8%B1%D8%B6%D8%A7%26x%3D1%0A%D9"
    "%85%D8%AF%D9%84%20%DA%AF%D9%88%D8%B4%DB%8C%20%D8%B4%D9%85%D8%A7%20%3A%20Pixel%207%2B%20Pro"
    "%0A%D9%86%D8%B3%D8%AE%D9%87%20%D8%B3%DB%8C%D8%B3%D8%AA%D9%85%20%D8%B9%D8%A7%D9%85%D9%84%20"
    "%D8%B4%D9%85%D8%A7%20%3AAndroid%2014%0A%28API%2034%29%0A%D9%86%D8%B3%D8%AE%D9%87%20apk%20%"
    "3A%209%D9%86%D8%B3%D8%AE%D9%87%20%D8%A8%D8%A7%D8%B2%DB%8C%20%3A%20%20%2B%2031%0A%D9%84%D8%"
    "B7%D9%81%D8%A7%20%20%D8%A7%DB%8C%D9%86%20%D9%82%D8%B3%D9%85%D8%AA%20%D8%B1%D9%88%20%D8%A7%"
    "D8%AF%DB%8C%D8%AA%20%DB%8C%D8%A7%20%D9%BE%D8%A7%DA%A9%20%D9%86%DA%A9%D9%86%DB%8C%D8%AF";

// The user name and device texts carry link syntax, a plus and a newline: they reach the link
// only escaped.
TEST(SettingManagerTest, SupportLinksAndTheirEvents) {
    Page p;
    p.Create();
    auto* session = GameObject::Create("session")->AddComponent<NakamaSessionManager>();
    // Assigned first so that the arrow access on the next line has an account to reach.
    session->Account = backend::Account{};
    session->Account->user.username = "ali رضا&x=1";
    // No frame runs here, so the boot flow never starts: only its versions are read.
    auto* boot = GameObject::Create("boot")->AddComponent<configGame>();
    boot->apkVersion = 9;
    boot->appVersion = 31;
    // Set after Create, so these values and not the real device's go into the link.
    p.manager->model = "Pixel 7+ Pro";
    p.manager->os = "Android 14\n(API 34)";

    struct Case {
        const char* event;
        // A pointer to the handler, so one loop can drive methods that differ only in their event
        // and link.
        void (SettingManager::*open)();
        std::string url;
    };
    const Case cases[] = {
        {"uiClick:Setting:SendMail", &SettingManager::SendEmail, kMailLink},
        {"uiClick:Setting:TelegramSupport", &SettingManager::telegramSupport,
         "https://chat.example/forest_help"},
        {"uiClick:Setting:TelegramChanel", &SettingManager::ShowTelegramChanel,
         "https://chat.example/forest_news"},
        {"uiClick:Setting:ShowInstagram", &SettingManager::ShowInstagram,
         "instagram://user?username=forest.game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        // Cleared for each case, so the comparisons below demand exactly one event and one link
        // per press.
        platform::Analytics::Clear();
        platform::OpenUrl::Clear();
        (p.manager->*c.open)();
        EXPECT_EQ(platform::Analytics::Events(), std::vector<std::string>{c.event});
        EXPECT_EQ(platform::OpenUrl::Opened(), std::vector<std::string>{c.url});
    }
    // The static builder, given the same values, must return the link the button opened, which
    // shows that the button takes each value from the session, the boot object and the page.
    EXPECT_EQ(SettingManager::SupportMailLink("help@forest.example", "ali رضا&x=1", "Pixel 7+ Pro",
                                              "Android 14\n(API 34)", 9, 31),
              kMailLink);

    platform::Analytics::Clear();
    // Create left the page visible, so it is hidden first to make the call's effect observable.
    p.manager->supportPage->SetActive(false);
    p.manager->ShowSupportPage();
    EXPECT_TRUE(Page::Shown(p.manager->supportPage));
    EXPECT_EQ(platform::Analytics::Events(), std::vector<std::string>{"uiClick:Setting:Support"});
}

// Two editions react to a rating. CafeBazaar starts an intent and sets both keys; Myket opens a
// link and leaves "rate" unset. The other four must leave no trace at all. "Rated" is stored as 4
// although 5 is passed in, while the events carry the 5.
TEST(SettingManagerTest, RateCafeByEdition) {
    using Intent = platform::AndroidIntent;
    using Reported = platform::AttributionEvents::Entry;
    struct Case {
        MarketInApp edition;
        std::vector<std::string> events;
        int rated;  // -1: unset
        int rate;
        std::vector<Intent> intents;
        std::vector<std::string> opened;
        std::vector<Reported> reported;
    };
    // The link carries the game's own package id and the last field the store's, both from the
    // values ScopedSettings installs.
    const Intent bazaar{Intent::kActionEdit, "bazaar://details?id=com.forest.test",
                        "com.store.app"};
    const Case cases[] = {
        {MarketInApp::CafeBazaar, {"rate:5"}, 4, 1, {bazaar}, {}, {{"rateCafe", 5}}},
        {MarketInApp::Myket,
         {"rateMyket:5"},
         4,
         -1,
         {},
         {"myket://comment?id=com.forest.test"},
         {{"rateMyket", 5}}},
        {MarketInApp::GooglePlay, {}, -1, -1, {}, {}, {}},
        {MarketInApp::IranApps, {}, -1, -1, {}, {}, {}},
        {MarketInApp::Bazinama, {}, -1, -1, {}, {}, {}},
        {MarketInApp::ZarinPal, {}, -1, -1, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edition));
        Page p;
        p.Create();
        // Set after the page exists: the edition is looked up when the player rates, not
        // remembered from creation.
        StoreEdition::_marketInApp = c.edition;
        p.manager->RateCafe(5);
        EXPECT_EQ(platform::Analytics::Events(), c.events);
        EXPECT_EQ(Prefs::GetInt("Rated", -1), c.rated);
        EXPECT_EQ(Prefs::GetInt("rate", -1), c.rate);
        EXPECT_EQ(Intent::Started(), c.intents);
        EXPECT_EQ(platform::OpenUrl::Opened(), c.opened);
        EXPECT_EQ(platform::AttributionEvents::Reported(), c.reported);
    }
}

}  // namespace
}  // namespace forest
