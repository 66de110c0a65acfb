// The settings page as the menu builds it: what each control is bound to, the rating prompt's
// stars, and screenshots of the page and its support page in both languages.
#include "app/scenes/SettingsPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes/LoginScene.h"
#include "app/scenes/SceneKit.h"
#include "core/CafeBazaarEventListener.h"
#include "core/GameSettings.h"
#include "core/NakamaSessionManager.h"
#include "core/SigninSampleScript.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Prefs.h"
#include "engine/Presentation.h"
#include "engine/Settings.h"
#include "engine/Transform.h"
#include "platform/Analytics.h"
#include "platform/GoogleSignIn.h"
#include "platform/OpenUrl.h"
#include "platform/StoreAccountPlugin.h"
#include "platform/StoreRating.h"
#include "shop/StoreIABEventListener.h"
#include "testkit/Harness.h"
#include "testkit/InputDriver.h"
#include "testkit/Screenshot.h"
#include "ui/MenuManager.h"
#include "ui/SettingManager.h"

namespace forest {
namespace {

using engine::GameObject;

// The screen size, the canvas and both frame comparisons use these values, so changing them also
// means new reference images.
constexpr int kWidth = 800, kHeight = 600;

// Counts the store sign-out's device link instead of sending it.
class CountingSession : public NakamaSessionManager {
  public:
    int deviceLinks = 0;
    // The returned task is already complete, so a sign-out that awaits it goes on at once and
    // needs no server.
    engine::Task<void> LinkDeviceId() override {
        ++deviceLinks;
        return engine::CompletedTask();
    }
};

// Builds a fresh settings page for a test. The harness is declared first, so it is constructed
// before the other members and outlives them; `saved` takes the settings before the constructor
// body changes them.
struct Screen {
    testkit::Harness h;
    engine::Settings saved = engine::Settings::Current();
    SettingsPageObjects o;
    MenuManager* menu = nullptr;
    CountingSession* session = nullptr;

    explicit Screen(const char* language) {
        engine::Settings s = saved;
        // The support test compares the opened addresses with these three values, so both places
        // must change together.
        s.Set(GameSettings::kSupportEmailSetting, "help@forest.example");
        s.Set(GameSettings::kSupportChatUrlSetting, "https://chat.example/forest_help");
        s.Set(GameSettings::kNewsChannelUrlSetting, "https://chat.example/forest_news");
        engine::Settings::SetCurrent(s);
        engine::Localization::SetLanguage(language);
        engine::Application::SetScreenSize(kWidth, kHeight);
        engine::FontLibrary::SetDefault(nullptr);
        engine::Presentation::EnsureInstalled();
        engine::AssetCatalogue::Initialize();
        // These recorders are static and outlast a Screen. Clearing them lets exact counts and
        // whole-list comparisons hold even when one test builds several Screens in turn.
        platform::Analytics::Clear();
        platform::OpenUrl::Clear();
        platform::StoreRating::Reset();
        platform::GoogleSignIn::Reset();
        platform::StoreAccountPlugin::Reset();

        menu = GameObject::Create("MenuManager")->AddComponent<MenuManager>();
        menu->loadingInMenu = GameObject::Create("Loading");
        menu->loadingInMenu->SetActive(false);
        menu->error = GameObject::Create("Error");
        menu->error->SetActive(false);
        // Kept under its derived type so that a test can read deviceLinks, while the page's code
        // reaches it as a NakamaSessionManager.
        session = GameObject::Create("NakamaSessionManager")->AddComponent<CountingSession>();
        GameObject::Create("SigninSampleScript")->AddComponent<SigninSampleScript>();
        GameObject::Create("CafeBazaarEventListener")->AddComponent<CafeBazaarEventListener>();

        GameObject* canvas = scenekit::ScreenCanvas(scenekit::MainCamera(), kWidth, kHeight);
        o = BuildSettingsPage(canvas->transform());
        // This frame runs before a test shows anything. Each test then activates the page or
        // prompt it needs and runs the harness again before tapping.
        h.RunFrame();
    }
    // Puts back state that is shared by the whole process. The settings return to the saved copy,
    // while the language and the market go to fixed values, whatever they were before.
    ~Screen() {
        engine::Settings::SetCurrent(saved);
        engine::Localization::SetLanguage("Persian");
        StoreIABEventListener::_marketInApp = MarketInApp::CafeBazaar;
    }
    // Gives null when the parent has no such child, which Tap turns into a named failure.
    GameObject* Child(GameObject* parent, const char* name) const {
        engine::Transform* t = parent->transform()->Find(name);
        return t ? t->gameObject() : nullptr;
    }
    // A failed ASSERT leaves this helper but not the calling test, which records the failure and
    // runs on. The active check means a tap also proves that the control is showing at that
    // moment.
    void Tap(GameObject* parent, const char* name) {
        GameObject* target = Child(parent, name);
        ASSERT_NE(target, nullptr) << name;
        ASSERT_TRUE(target->activeInHierarchy()) << name;
        testkit::InputDriver(h).Tap(target);
    }
};

TEST(SettingsPageTest, ControlsReachTheSessionAndTheSettings) {
    Screen s("English");
    s.o.page->SetActive(true);
    s.h.RunFrame();
    SettingManager& m = *s.o.settings;
    EXPECT_TRUE(m.soundOn->activeSelf());
    EXPECT_TRUE(m.googleLogin->activeSelf());
    EXPECT_TRUE(m.cafeLogin->activeSelf());
    EXPECT_FALSE(m.googleLogOut->activeSelf());
    EXPECT_FALSE(m.cafeLogOut->activeSelf());

    s.Tap(s.o.page, "SoundOn");
    EXPECT_EQ(engine::Prefs::GetInt("sound"), 1);
    s.Tap(s.o.page, "SoundOff");
    // The default of -1 tells a stored 0 from a missing key, which would otherwise read as 0 too.
    EXPECT_EQ(engine::Prefs::GetInt("sound", -1), 0);

    s.Tap(s.o.page, "GoogleLogin");
    EXPECT_EQ(platform::GoogleSignIn::SignInCount(), 1);
    s.Tap(s.o.page, "CafeLogin");
    EXPECT_EQ(platform::StoreAccountPlugin::SignInCount(), 1);

    // Signed in with Google: its sign-out wipes the stored settings.
    engine::Prefs::SetString("GoogleId", "google-user");
    engine::Prefs::SetString("loginMode", "GoogleLogin");
    // Called directly to bring the page into its signed-in state. The sign-out control was hidden
    // at the start, and the tap below fails unless this call shows it.
    m.GoogleLogin();
    s.Tap(s.o.page, "GoogleLogOut");
    EXPECT_FALSE(engine::Prefs::HasKey("loginMode"));
    EXPECT_TRUE(m.googleLogin->activeSelf());

    // Signed in with the store account: its sign-out links the device first.
    m.CafeLogin();
    s.Tap(s.o.page, "CafeLogOut");
    // The count covers the whole test, so 1 also shows that the Google sign-out before it linked
    // no device.
    EXPECT_EQ(s.session->deviceLinks, 1);
}

TEST(SettingsPageTest, SupportPageOpensItsFourChannels) {
    Screen s("English");
    s.o.page->SetActive(true);
    s.h.RunFrame();
    s.Tap(s.o.page, "Support");
    ASSERT_TRUE(s.o.supportPage->activeSelf());
    // The tap order fixes the order of both the events and the opened addresses checked below.
    for (const char* name : {"SendEmail", "TelegramSupport", "TelegramChanel", "Instagram"}) {
        s.Tap(s.o.supportPage, name);
    }
    // The whole list is compared, so an extra, missing or reordered event fails. Event names can
    // differ from object names: SendEmail reports SendMail.
    EXPECT_EQ(platform::Analytics::Events(),
              (std::vector<std::string>{"uiClick:Setting:Support", "uiClick:Setting:SendMail",
                                        "uiClick:Setting:TelegramSupport",
                                        "uiClick:Setting:TelegramChanel",
                                        "uiClick:Setting:ShowInstagram"}));
    const auto opened = platform::OpenUrl::Opened();
    // Must stop the test on a mismatch, because the lines below index into the list.
    ASSERT_EQ(opened.size(), 4u);
    // rfind with position 0 matches at the start alone, so this is a prefix test and the subject
    // text is left open.
    EXPECT_EQ(opened[0].rfind("mailto:help@forest.example?subject=", 0), 0u) << opened[0];
    EXPECT_EQ(opened[1], "https://chat.example/forest_help");
    EXPECT_EQ(opened[2], "https://chat.example/forest_news");
}

TEST(SettingsPageTest, LowStarsAskForFeedbackHighStarsOpenTheStore) {
    for (int star = 1; star <= 5; ++star) {
        SCOPED_TRACE(star);
        // A new Screen for each star empties the event list, so exactly one rate event is expected
        // each time.
        Screen s("English");
        s.o.ratingPrompt->SetActive(true);
        s.h.RunFrame();
        s.Tap(s.o.ratingPrompt, ("Star" + std::to_string(star)).c_str());
        EXPECT_FALSE(s.o.ratingPrompt->activeSelf());
        // The stored value is 4 for all five stars, so it does not hold the number chosen.
        EXPECT_EQ(engine::Prefs::GetInt("Rated"), 4);
        EXPECT_EQ(platform::Analytics::Events(),
                  std::vector<std::string>{"rate:" + std::to_string(star)});
        // The split lies between 3 and 4: star 3 shows the feedback panel with no store request,
        // star 4 keeps it hidden and makes one request.
        EXPECT_EQ(s.o.feedback->activeSelf(), star <= 3);
        EXPECT_EQ(platform::StoreRating::Requests().size(), star <= 3 ? 0u : 1u);
    }
}

// The boot scene's menu carries this page as its settings screen, with the scene objects the
// session, the boot flow and the match results reach.
TEST(SettingsPageTest, TheMenuOpensThisPage) {
    testkit::Harness h;
    engine::Application::SetScreenSize(kWidth, kHeight);
    // Uses the full login scene in place of Screen, so the instances below are those the scene
    // itself created.
    const LoginSceneObjects scene = BuildLoginScene();
    SettingManager* settings = SettingManager::Instance();
    StoreIABEventListener* store = StoreIABEventListener::Instance();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(scene.menu->settingPage);
    // Comparing parents proves that the SettingManager instance drives the controls of this menu's
    // page and not those of another copy.
    EXPECT_EQ(settings->soundOn->transform()->parent(), scene.menu->settingPage->transform());
    EXPECT_TRUE(store->rateLowObj);
    EXPECT_FALSE(scene.menu->settingPage->activeSelf());
    scene.menu->SettingShow();
    EXPECT_TRUE(scene.menu->settingPage->activeSelf());
}

TEST(SettingsPageScreenshot, PageAndSupportPageInBothLanguages) {
    for (const char* language : {"Persian", "English"}) {
        SCOPED_TRACE(language);
        Screen s(language);
        s.o.page->SetActive(true);
        s.h.RunFor(0.1);
        // The language completes the image name, as in settings_Persian, so the test needs four
        // reference images in all.
        testkit::ExpectFrameMatchesReference("app", std::string("settings_") + language, kWidth,
                                             kHeight);
        s.Tap(s.o.page, "Support");
        s.h.RunFor(0.1);
        testkit::ExpectFrameMatchesReference("app", std::string("support_") + language, kWidth,
                                             kHeight);
    }
}

}  // namespace
}  // namespace forest
