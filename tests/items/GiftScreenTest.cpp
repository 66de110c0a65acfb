// The built gift screen: the wheel's labels stand under the pointer at -45 i degrees, the tabs
// and the claim faces follow the timers, the calendar page and the gift-code panel wire their
// buttons; and screenshots of both tabs in both languages.
#include "app/scenes/GiftScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/scenes/SceneKit.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/Font.h"
#include "engine/Prefs.h"
#include "engine/Presentation.h"
#include "items/DailyGiftManager.h"
#include "items/GiftCode.h"
#include "items/GiftFixture.h"
#include "testkit/Screenshot.h"

namespace forest {
namespace {

using namespace gifttest;

// The canvas, the screen size and the reference pictures share these values; changing them makes
// the stored pictures no longer match.
constexpr int kWidth = 800, kHeight = 600;
// A fixed server time in milliseconds; the opening times below are offsets from it.
constexpr double kNow = 1'767'225'600'000.0;

// Builds the gift screen with the application's own builder on top of a scripted server. The
// language and the screen size are set before the build, so a test that needs another language
// makes a new Screen.
struct Screen : GiftWorldBase {
    GiftScreenObjects o;
    explicit Screen(const char* language) {
        engine::Localization::SetLanguage(language);
        engine::Application::SetScreenSize(kWidth, kHeight);
        engine::FontLibrary::SetDefault(nullptr);
        engine::Presentation::EnsureInstalled();
        engine::AssetCatalogue::Initialize();
        GameObject* canvas = scenekit::ScreenCanvas(scenekit::MainCamera(), kWidth, kHeight);
        o = BuildGiftScreen(canvas->transform());
        // Eight prizes per wheel, one for each 45-degree segment, followed by the two button
        // amounts.
        o.gift->SetConfig(json::array({50, 100, 150, 200, 250, 300, 400, 500}),
                          json::array({200, 400, 600, 800, 1000, 1500, 2000, 5000}),
                          {{"dailyReward", 100}, {"videoReward", 50}});
        o.page->SetActive(true);
        h.RunFrame();
    }
    // The coins claimed 25 minutes ago and counting down, the free spin open.
    void Apply() {
        // The fetch is started without waiting, because its answer is supplied by hand on the next
        // line.
        engine::Forget(o.gift->GetDataDailyGift());
        // The coins open in 90 minutes, the video in 10, and the spin exactly now, which counts as
        // open.
        world.server.Reply({{"nowTime", kNow},
                            {"value",
                             {{"dailyCoin", kNow + 5'400'000},
                              {"dailySpin", kNow},
                              {"dailyCoinVideo", kNow + 600'000}}}});
        // Long enough for the answer to be applied and for one tick of the countdown.
        h.RunFor(1.01);
    }
};

TEST(GiftScreenWheel, EachLabelIsUnderThePointerAtItsAngle) {
    Screen s("English");
    s.Apply();
    SpinWheel* wheel = s.o.free;
    ASSERT_TRUE(wheel->gameObject()->activeInHierarchy());
    engine::Transform* disc = wheel->spin.TryGet();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Label i should come to the top when the disc is turned back by i segments; for i = 2
        // that is -90 degrees.
        disc->SetLocalEulerAngles({0, 0, -45.0f * static_cast<float>(i)});
        const auto centre = disc->position();
        const auto label = wheel->prizeText[static_cast<std::size_t>(i)]->transform()->position();
        EXPECT_NEAR(label.x - centre.x, 0, 0.01);
        // The horizontal check alone would also pass for a label at the bottom of the disc, so it
        // must be above the centre too.
        EXPECT_GT(label.y - centre.y, 0);
    }
    // Index 2 is the third free prize and index 7 the eighth paid one, so the lists went to the
    // right wheels in order.
    EXPECT_EQ(Text(wheel->prizeText[2]), "150");
    EXPECT_EQ(s.o.paid->prizeSum[7], "5000");
}

TEST(GiftScreenState, TimersPickTheTabTheWheelAndTheFaces) {
    Screen s("English");
    s.Apply();
    // An open free spin brings up tab 1 with the free wheel in place of the paid one.
    EXPECT_TRUE(On(s.o.gift->tabMenu->page[1]));
    EXPECT_FALSE(On(s.o.gift->tabMenu->page[0]));
    EXPECT_TRUE(s.o.free->gameObject()->activeSelf());
    EXPECT_FALSE(s.o.paid->gameObject()->activeSelf());
    // 90 minutes less the one tick that Apply runs.
    EXPECT_EQ(Text(s.o.gift->timeDailyCoin), "01:29:59");
    // The coin word in this text stays Persian although the language is English.
    EXPECT_EQ(Text(s.o.gift->dailyCoin), "100 سکه");
    EXPECT_EQ(s.o.gift->buttonDailyCoin->sprite(), s.o.gift->buttonOff);
    EXPECT_TRUE(On(s.o.gift->alertSpine));
    EXPECT_FALSE(On(s.o.gift->alertCoin));
}

TEST(GiftScreenScreenshot, WheelAndCountdownInBothLanguages) {
    for (const char* language : {"Persian", "English"}) {
        SCOPED_TRACE(language);
        Screen s(language);
        s.Apply();
        // Apply leaves the wheel's tab in front, so this picture needs no tab change.
        testkit::ExpectFrameMatchesReference("items", std::string("gift_wheel_") + language, kWidth,
                                             kHeight);
        s.o.gift->tabMenu->ShowTab(0);
        // A frame is run after the tab change so that the picture shows the coins tab.
        s.h.RunFrame();
        testkit::ExpectFrameMatchesReference("items", std::string("gift_coins_") + language, kWidth,
                                             kHeight);
    }
}

TEST(GiftScreenPanels, TheCodePanelAndTheCalendarButtonsCallTheirClaims) {
    GiftWorld w;
    GameObject* canvas = GameObject::Create("canvas");
    GiftCode* code = BuildGiftCodePanel(canvas->transform());
    code->input->SetText("ABC");
    code->GetGift();
    // The request has to be waiting before Reply can answer it.
    ASSERT_EQ(w.world.server.calls.size(), 1u);
    w.world.server.Reply({{"Error", "used"}});
    w.h.RunFrame();
    EXPECT_TRUE(On(code->used));

    DailyGiftManager* calendar = BuildCalendarPage(canvas->transform());
    ASSERT_EQ(calendar->dailyObject.size(), 7u);
    // Set before the data is applied, as the page is expected to open at that point.
    engine::Prefs::SetInt("Tutorial", 4);
    // Time 0 and day 0 describe a player who has claimed nothing, so day 1, at index 0, gets its
    // button.
    calendar->SetDataDailyGift({{"nowTime", kNow}, {"value", {{"time", 0}, {"day", 0}}}});
    EXPECT_TRUE(On(calendar->dailyPage));
    EXPECT_TRUE(On(calendar->dailyObject[0]->button));
}

}  // namespace
}  // namespace forest
