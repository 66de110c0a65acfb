// The built event pages: the entry buttons wait for a reply, the page buttons reach their
// screens, and screenshots of the win-ladder page (Persian) and the item-collection page
// (English).
#include "app/scenes/EventPanels.h"

#include <gtest/gtest.h>

#include <string>

#include "EventFixture.h"
#include "app/scenes/SceneKit.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/Button.h"
#include "engine/Font.h"
#include "engine/Prefs.h"
#include "engine/Presentation.h"
#include "engine/Transform.h"
#include "testkit/Screenshot.h"

namespace forest::eventtest {
namespace {

// The size is used both for the canvas and for the comparison with the reference pictures, so a
// change here needs new references.
constexpr int kWidth = 800, kHeight = 600;
// A fixed time in milliseconds keeps the countdown texts, and with them the screenshots, the same
// in each run.
constexpr double kNow = 1'767'225'600'000.0;
constexpr double kDay = 86'400'000.0;

// Builds both event pages on a canvas of their own. The language is saved by an initialiser,
// before the constructor changes it.
struct Pages {
    testkit::Harness h{0.02};
    std::string savedLanguage = engine::Localization::CurrentLanguage();
    EventPanelObjects o;
    explicit Pages(const char* language) {
        // Language, screen size and presentation are set before the pages are built, so that the
        // pages are created under them.
        engine::Localization::SetLanguage(language);
        engine::Application::SetScreenSize(kWidth, kHeight);
        engine::FontLibrary::SetDefault(nullptr);
        engine::Presentation::EnsureInstalled();
        engine::AssetCatalogue::Initialize();
        GameObject* canvas = scenekit::ScreenCanvas(scenekit::MainCamera(), kWidth, kHeight);
        o = BuildEventPanels(canvas->transform(), nullptr, nullptr);
        h.RunFrame();
    }
    ~Pages() {
        // Must run while the harness and the pages still exist, as a load finishing later would
        // have nowhere to go.
        h.RunFrames(2);  // the picture loads finish
        engine::Localization::SetLanguage(savedLanguage);
    }
    // Searches inactive children too, so a button can be pressed on a page that is not open. The
    // first match is invoked; a wrong name fails the test instead of passing silently.
    static void Press(GameObject* page, const std::string& name) {
        for (auto* b : page->GetComponentsInChildren<engine::Button>(true))
            if (b->gameObject()->name() == name) return b->onClick.Invoke();
        ADD_FAILURE() << "no button " << name;
    }
};

json LadderReply() {
    json data{{"ticket", 2},         {"Table", "event1"},   {"rew1", "Gold-500"},
              {"rew2", "Spine"},     {"rew3", "Gold-1000"}, {"rew4", "Gold-1500"},
              {"rew5", "Gold-2000"}, {"rew6", "Gold-5000"}};
    json mine{{"v", 5}, {"lose", 2}, {"rew1", "c"}, {"rew2", "r"}, {"rew3", "p"}};
    // The window has two days plus 3,723 seconds left, that is 2 days, 1 hour, 2 minutes and 3
    // seconds.
    return Reply(kNow, kNow - kDay, kNow + 2 * kDay + 3'723'000, data, mine);
}

TEST(EventPages, EntryButtonsWaitForAReplyAndPageButtonsReachTheScreens) {
    Pages s("Persian");
    EventManager& ladder = *s.o.ladder;
    EXPECT_FALSE(On(ladder.liveEvent));
    EXPECT_FALSE(On(s.o.items->liveEvent));
    ladder.GetEvent(LadderReply());
    EXPECT_TRUE(On(ladder.liveEvent));
    // Goes through the button and not through ShowEvent, which proves that the builder connected
    // the two.
    ladder.liveEvent->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(ladder.showing);
    Pages::Press(s.o.ladderPage, "Close");
    EXPECT_FALSE(ladder.showing);
    // More than two days of the window remain, so the countdown is not off because the event is
    // over.
    EXPECT_FALSE(ladder._timerShow);
    EXPECT_EQ(ladder.reward.size(), 6u);
    EXPECT_EQ(s.o.items->reward.size(), 5u);
    EXPECT_EQ(ladder.loses.size(), 3u);
}

// Each page has its own block: the first world is destroyed, and the language put back, before the
// second one is built.
TEST(EventPagesScreenshot, WinLadderPersianAndItemCollectionEnglish) {
    {
        Pages s("Persian");
        s.o.ladder->GetEvent(LadderReply());
        s.o.ladderPage->SetActive(true);
        s.o.ladder->ShowEvent();
        // One tick has to pass before the picture is taken, since it writes the remaining time
        // into the label.
        s.h.RunFor(1.01);
        testkit::ExpectFrameMatchesReference("liveops", "event_ladder_Persian", kWidth, kHeight);
    }
    {
        Pages s("English");
        json data{{"EventName", "forest_items"}, {"rew1", "Gold-300"},  {"rew2", "Spine"},
                  {"rew3", "Pet-5-Pet2"},        {"rew4", "Gold-2000"}, {"rew5", "Suit-0-suit1"}};
        json mine{{"item", 60}, {"rew1", "c"}, {"rew2", "r"}, {"rew3", "p"}};
        // One hour, two minutes and three seconds remain, less the one tick before the screenshot.
        s.o.items->GetEvent(Reply(kNow, kNow - kDay, kNow + 3'723'000, data, mine));
        s.o.itemsPage->SetActive(true);
        s.o.items->ShowEvent();
        s.h.RunFor(1.01);
        testkit::ExpectFrameMatchesReference("liveops", "event_items_English", kWidth, kHeight);
    }
}

TEST(EventPagesScreenshot, MissionPersian) {
    Pages s("Persian");
    engine::Prefs::SetInt("Tutorial", 0);  // no pop-up over the page
    // The mission page joins the canvas of the event pages, found as the parent of the ladder
    // page.
    GameObject* canvas = s.o.ladderPage->transform()->parent()->gameObject();
    // The builder takes the lobby button as an argument, so it has to exist first.
    GameObject* lobbyButton =
        scenekit::UiObject("MissionButton", canvas->transform(), {0, -250}, {200, 56});
    const MissionPanelObjects mission =
        BuildMissionPanel(canvas->transform(), lobbyButton, nullptr);
    // The mission ends in 3 hours and 125 seconds, or 03:02:05; after one tick the lobby timer
    // reads 03:02:04.
    mission.mission->GetMission({{"time", kNow},
                                 {"mission",
                                  {{"time", kNow + 3 * 3'600'000.0 + 125'000},
                                   {"miss", "2,4,3"},
                                   {"rew1", 100},
                                   {"rew2", 0},
                                   {"rew3", 300},
                                   {"status1", "c"},
                                   {"status2", "r"}}},
                                 {"mis", {{"v", 2}}}});
    mission.page->SetActive(true);
    s.h.RunFor(1.01);
    EXPECT_EQ(Text(mission.mission->menuTimer), "03:02:04");
    EXPECT_TRUE(On(mission.mission->alert));
    EXPECT_EQ(Text(mission.mission->alertText), "1");
    testkit::ExpectFrameMatchesReference("liveops", "mission_Persian", kWidth, kHeight);
}

}  // namespace
}  // namespace forest::eventtest
