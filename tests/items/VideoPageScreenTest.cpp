// The built video page: its buttons reach the page, the video manager and the shops, the item
// cards' video buttons reach the video manager; and screenshots with a claimable and a claimed
// track in both languages.
#include "app/scenes/VideoPage.h"

#include <gtest/gtest.h>

#include <string>

#include "app/scenes/SceneKit.h"
#include "core/LoadServices.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/Button.h"
#include "engine/Font.h"
#include "engine/Localization.h"
#include "engine/Prefs.h"
#include "engine/Presentation.h"
#include "items/ItemPorts.h"
#include "items/VideoAdsManager.h"
#include "items/VideoFixture.h"
#include "platform/AdAttribution.h"
#include "testkit/Screenshot.h"

namespace forest {
namespace {

using engine::GameObject;
using namespace videotest;

constexpr int kWidth = 800, kHeight = 600;
constexpr std::int32_t kNow = 1'800'000'000;

// Builds the real page on a canvas inside the shared video world. Tests drive it through `o`, the
// objects the builder hands back, and through the scripted server.
struct Screen : VideoWorld {
    VideoPageObjects o;
    explicit Screen(const char* language) {
        // The language is set before the page is built, so labels written during the build already
        // use it.
        engine::Localization::SetLanguage(language);
        engine::Application::SetScreenSize(kWidth, kHeight);
        engine::FontLibrary::SetDefault(nullptr);
        engine::Presentation::EnsureInstalled();
        engine::AssetCatalogue::Initialize();
        GameObject* canvas = scenekit::ScreenCanvas(scenekit::MainCamera(), kWidth, kHeight);
        o = BuildVideoPage(canvas->transform());
        // A fixed clock makes the waiting time, and so the countdown in the screenshots, the same
        // on each run.
        o.manager->utcNow = [] { return kNow; };
        h.RunFrame();
    }
    // Both are process-wide. Left set, they would let a later test's checks on the slot's owner or
    // on the started attribution pass on this test's values.
    ~Screen() {
        AdsLoadSlot::Current() = {};
        platform::AdAttribution::Reset();
    }
    void Open(const json& counts) {
        o.manager->GetVideoConfig();
        world.server.Reply({{"value", counts}});
        // Long enough for the staggered reveal, so the five tracks are visible afterwards.
        h.RunFor(0.6);
    }
    static void Tap(GameObject* button) {
        button->GetComponent<engine::Button>()->onClick.Invoke();
    }
};

TEST(VideoPageScene, ButtonsReachThePageTheVideoManagerAndTheShops) {
    Screen s("English");
    EXPECT_EQ(s.video->noVideo.TryGet(), s.o.noVideo);
    EXPECT_NE(s.video->AppodealVideoAds.TryGet(), nullptr);
    EXPECT_TRUE(platform::AdAttribution::Started().has_value());
    EXPECT_EQ(AdsLoadSlot::Current().Owner(), s.video);

    Screen::Tap(s.o.openButton);
    ASSERT_EQ(s.Calls(), std::vector<std::string>{"getVideoAds"});
    s.world.server.Reply(
        {{"value", {{"item1", 5}, {"item2", 1}, {"item3", 999}, {"item4", 0}, {"item5", 0}}}});
    s.h.RunFor(0.6);
    auto* track = s.o.manager->videoAdsObj[1].TryGet();
    ASSERT_TRUE(track->gameObject()->activeSelf());
    // Clears the slot first, so the 6 below can come from nothing but this tap.
    s.video->indexVideo = -1;
    Screen::Tap(track->button.TryGet());
    EXPECT_EQ(s.video->indexVideo, 6);  // the watch button asks for slot 6
    // Tracks count from 1 while the list counts from 0: `videoAdsObj[1]` is track 2.
    EXPECT_EQ(s.o.manager->videoIndex, 2);

    ItemPorts::Current().showAd(4);  // an item card's video button
    EXPECT_EQ(s.video->indexVideo, 4);
}

TEST(VideoPageScreenshot, AClaimableAndAClaimedTrackInBothLanguages) {
    for (const char* language : {"Persian", "English"}) {
        SCOPED_TRACE(language);
        Screen s(language);
        engine::Prefs::SetInt("videoShow", 7);
        // Seven views put the short wait of 600 s in force; 155 s of it have passed, so 445 s
        // remain and the countdown shows 7 minutes 25 seconds.
        engine::Prefs::SetInt("lastTimeVideo", kNow - 155);
        // Track 1 is full at 5 and claimable, 999 marks track 3 as claimed, and the others are
        // still in progress.
        s.Open({{"item1", 5}, {"item2", 2}, {"item3", 999}, {"item4", 0}, {"item5", 4}});
        testkit::ExpectFrameMatchesReference("items", std::string("video_page_") + language, kWidth,
                                             kHeight);
    }
}

}  // namespace
}  // namespace forest
