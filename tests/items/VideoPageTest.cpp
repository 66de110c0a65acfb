// The video reward page: the two waits on the device clock, the countdown text, the first
// opening's fetch and staggered reveal, a view credited and a track claimed, and the buttons
// that open a shop at an item.
#include "items/VideoAdsManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Localization.h"
#include "engine/Prefs.h"
#include "items/PetItem.h"
#include "items/PetManager.h"
#include "items/SuitItem.h"
#include "items/SuitManager.h"
#include "items/VideoFixture.h"

namespace forest {
namespace {

using namespace videotest;
using engine::GameObject;
using engine::Prefs;

// The page's "now". Stored starts are this value plus an offset, which still fits 32 bits and
// never comes out as 0, the value that stands for no start.
constexpr std::int32_t kStart = 1'800'000'000;

// A missing label reads as empty text, so an expected "" does not prove that the label exists.
std::string Text(const engine::Ref<engine::RtlText>& label) {
    return label ? label->text() : std::string();
}

// A page wired by hand, without the scene builder: five tracks, one suit and one pet to win, and a
// clock the test owns.
struct PageWorld : VideoWorld {
    VideoAdsManager* page = nullptr;
    std::vector<VideoAdsObj*> tracks;
    std::int32_t now = kStart;
    SuitItem* squid = nullptr;
    PetItem* corn = nullptr;

    explicit PageWorld(const char* language = "English") {
        engine::Localization::SetLanguage(language);
        auto* go = GameObject::Create("videoPage");
        page = go->AddComponent<VideoAdsManager>();
        // The lambda reads `now` through `this` at each call, so a changed `now` reaches the page
        // at once. It also ties the page to this object's address, so the world must not be copied
        // or moved.
        page->utcNow = [this] { return now; };
        page->videoPage = shoptest::Child(go, "page");
        page->loading = shoptest::Child(go, "loading", true);
        page->error10M = shoptest::Child(go, "error10M");
        page->error4H = shoptest::Child(go, "error4H");
        page->noTime = shoptest::Child(go, "noTime");
        page->time = GameObject::Create("time", go->transform())->AddComponent<engine::RtlText>();
        // Track k sits at position k - 1 in both lists, so `tracks[2]` is track 3 throughout these
        // tests.
        for (int k = 1; k <= 5; ++k) {
            auto* trackObject = GameObject::Create("track", go->transform());
            // Tracks begin hidden; the opening test depends on this to see the reveal switch them
            // on one by one.
            trackObject->SetActive(false);
            auto* track = trackObject->AddComponent<VideoAdsObj>();
            track->index = k;
            track->button = shoptest::Child(trackObject, "watch", true);
            track->getButton = shoptest::Child(trackObject, "claim");
            track->seeButton = shoptest::Child(trackObject, "see");
            track->sum = GameObject::Create("sum", trackObject->transform())
                             ->AddComponent<engine::RtlText>();
            page->videoAdsObj.emplace_back(track);
            tracks.push_back(track);
        }
        // The suit is the reward of track 3 and the pet that of track 5. The managers hold them by
        // name, and a test sees a reward arrive when the item's `muSumInt` turns to -1.
        auto* suits = GameObject::Create("suits")->AddComponent<SuitManager>();
        squid = GameObject::Create("SquidGold")->AddComponent<SuitItem>();
        squid->itemName = "SquidGold";
        suits->suits.emplace_back(squid);
        auto* pets = GameObject::Create("pets")->AddComponent<PetManager>();
        corn = GameObject::Create("petCorn2")->AddComponent<PetItem>();
        corn->petName = "petCorn2";
        pets->pets.emplace_back(corn);
        // A value no slot uses, so `Played` is false until a watch button asks for slot 6.
        video->indexVideo = -1;
        h.RunFrame();
    }

    // One count per track, in order: below 5 is progress, 5 can be claimed, 999 has been claimed.
    static json Counts(int a, int b, int c, int d, int e) {
        return {{"value", {{"item1", a}, {"item2", b}, {"item3", c}, {"item4", d}, {"item5", e}}}};
    }
    // For openings that fetch: the first one, or one after a failed fetch. Once a fetch has
    // succeeded, opening sends no request, and there would be nothing to reply to.
    void Open(const json& reply) {
        page->GetVideoConfig();
        world.server.Reply(reply);
        h.RunFor(0.6);
    }
    // Slot 6 is the one the page's watch buttons ask the video manager for.
    bool Played() const { return video->indexVideo == 6; }
};

// --- the two waits ------------------------------------------------------------------------

struct WaitCase {
    const char* name;
    int videoShow;
    std::int32_t lastTimeVideo, lastTimeVideo30;  // stored starts, as offsets from now (0: none)
    const char* popUp;                            // "" when the tap plays
    // The view count stored after the tap. A tap does not count a view, so this differs from
    // `videoShow` just where the long wait runs out and resets it to 0.
    int videoShowAfter;
    bool shortWaitAfter, longWaitAfter;  // a start is stored afterwards
};

class VideoWait : public testing::TestWithParam<WaitCase> {};

TEST_P(VideoWait, ATapPlaysOrShowsItsPopUp) {
    const auto& c = GetParam();
    PageWorld w;
    Prefs::SetInt("videoShow", c.videoShow);
    // An offset of 0 leaves the key unwritten, so a row cannot describe a wait that started
    // exactly now.
    if (c.lastTimeVideo) Prefs::SetInt("lastTimeVideo", kStart + c.lastTimeVideo);
    if (c.lastTimeVideo30) Prefs::SetInt("lastTimeVideo30", kStart + c.lastTimeVideo30);
    w.tracks[2]->ShowVideo();
    // Takes the first pop-up found in this order; if two were open at once, the second would go
    // unnoticed.
    const std::string popUp = On(w.page->error10M)  ? "error10M"
                              : On(w.page->error4H) ? "error4H"
                              : On(w.page->noTime)  ? "noTime"
                                                    : "";
    EXPECT_EQ(popUp, c.popUp);
    // A tap has exactly one outcome: either the video is asked for or a pop-up explains why not.
    EXPECT_EQ(w.Played(), popUp.empty());
    if (w.Played()) {
        EXPECT_EQ(w.page->videoIndex, 3);
    }
    EXPECT_EQ(Prefs::GetInt("videoShow"), c.videoShowAfter);
    // An unset key reads as 0, so a non-zero value means that a start is stored.
    EXPECT_EQ(Prefs::GetInt("lastTimeVideo") != 0, c.shortWaitAfter);
    EXPECT_EQ(Prefs::GetInt("lastTimeVideo30") != 0, c.longWaitAfter);
    if (std::string(c.popUp) == "error10M") {
        // The tap that opens this pop-up is also the one that starts the wait, so the stored start
        // is the current time.
        EXPECT_EQ(Prefs::GetInt("lastTimeVideo"), kStart);
    }
    if (std::string(c.popUp) == "error4H") {
        EXPECT_EQ(Prefs::GetInt("lastTimeVideo30"), kStart);
    }
}

// From 5 views a wait of 600 s applies, from 30 views one of 14400 s, and each ends on the exact
// second: 599 s still blocks, 600 s plays. The end of the short wait keeps the count at 5, so
// another tap at that count starts a new wait. The end of the long one resets the count and drops
// both starts, which is why a short wait only 100 s old does not block. A start 600 s in the
// future gives -600 s elapsed, so 1200 s remain.
INSTANTIATE_TEST_SUITE_P(
    Views, VideoWait,
    testing::Values(WaitCase{"FourViewsPlayAtOnce", 4, 0, 0, "", 4, false, false},
                    WaitCase{"FiveViewsStartTheShortWait", 5, 0, 0, "error10M", 5, true, false},
                    WaitCase{"ShortWait599sIn", 5, -599, 0, "noTime", 5, true, false},
                    WaitCase{"ShortWait600sInPlaysAndClearsIt", 5, -600, 0, "", 5, false, false},
                    WaitCase{"ThirtyViewsStartTheLongWait", 30, 0, 0, "error4H", 30, false, true},
                    WaitCase{"LongWait14399sIn", 30, -100, -14399, "noTime", 30, true, true},
                    WaitCase{"LongWaitOverClearsAllAndSkipsTheShortWait", 30, -100, -14400, "", 0,
                             false, false},
                    WaitCase{"ClockSetBackExtendsTheWait", 7, 600, 0, "noTime", 7, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Remaining time is the wait minus the time elapsed. Long: 14400 - 3910 = 10490 s, written as 2
// hours 54 minutes with the last 50 s dropped. Short: 600 - 100 = 500 s, or 8 minutes 20 seconds.
// With 30 views but no long start stored, the short wait is shown: 600 - 540 = 60 s. At 600 s
// nothing remains and the label is left alone.
TEST(VideoPageCountdown, WritesTheRunningWaitOrKeepsTheOldText) {
    struct Case {
        const char* name;
        int videoShow;
        std::int32_t lastTimeVideo, lastTimeVideo30;
        const char* text;
    } cases[] = {
        {"long", 30, -100, -3910, "2 ساعت 54 دقیقه تا نمايش ويديو بعدي..."},
        {"short", 12, -100, 0, "8 دقیقه 20 ثانیه تا نمايش ويديو بعدي..."},
        {"longNotYetStarted", 30, -540, 0, "1 دقیقه 0 ثانیه تا نمايش ويديو بعدي..."},
        {"none", 12, -600, 0, "older"},
    };
    for (const auto& c : cases) {
        PageWorld w;
        Prefs::SetInt("videoShow", c.videoShow);
        if (c.lastTimeVideo) Prefs::SetInt("lastTimeVideo", kStart + c.lastTimeVideo);
        if (c.lastTimeVideo30) Prefs::SetInt("lastTimeVideo30", kStart + c.lastTimeVideo30);
        // A marker text, so the last case can tell an untouched label from one that was cleared.
        w.page->time->SetText("older");
        w.Open(PageWorld::Counts(0, 0, 0, 0, 0));
        EXPECT_EQ(Text(w.page->time), c.text) << c.name;
    }
}

// --- opening, crediting, claiming -----------------------------------------------------------

TEST(VideoPageOpening, TheFirstOpeningFetchesAndRevealsTracksOneByOne) {
    PageWorld w;
    w.page->GetVideoConfig();
    // The page opens before the server has answered, with the loading sign covering the gap.
    EXPECT_TRUE(On(w.page->videoPage));
    ASSERT_EQ(w.Calls(), std::vector<std::string>{"getVideoAds"});
    EXPECT_TRUE(w.world.server.calls.front().payload.is_discarded());  // no payload
    w.world.server.Reply(PageWorld::Counts(3, 5, 999, 0, 1));
    w.h.RunFrame();
    EXPECT_FALSE(On(w.page->loading));
    // The two samples bracket the first reveal: track 1 is still hidden 0.25 s after the reply's
    // frame and visible at 0.31 s, with track 2 not yet shown. By 0.56 s the five are visible.
    w.h.RunFor(0.25);
    EXPECT_FALSE(w.tracks[0]->gameObject()->activeSelf());
    w.h.RunFor(0.06);
    EXPECT_TRUE(w.tracks[0]->gameObject()->activeSelf());
    EXPECT_FALSE(w.tracks[1]->gameObject()->activeSelf());
    w.h.RunFor(0.25);
    for (auto* t : w.tracks) EXPECT_TRUE(t->gameObject()->activeSelf()) << t->index;

    EXPECT_EQ(Text(w.tracks[0]->sum), "3 of 5");
    EXPECT_TRUE(On(w.tracks[0]->button));
    EXPECT_FALSE(On(w.tracks[0]->getButton));
    EXPECT_EQ(Text(w.tracks[1]->sum), "5 of 5");
    EXPECT_FALSE(On(w.tracks[1]->button));
    EXPECT_TRUE(On(w.tracks[1]->getButton));
    // A claimed track shows no progress text and swaps the watch and claim buttons for the see
    // button.
    EXPECT_EQ(Text(w.tracks[2]->sum), "");
    EXPECT_FALSE(On(w.tracks[2]->button) || On(w.tracks[2]->getButton));
    EXPECT_TRUE(On(w.tracks[2]->seeButton));
    // -1 marks an item owned without limit. Track 3 came back as 999, so its suit is owned already
    // on opening; track 5 stands at 1, so its pet is not.
    EXPECT_EQ(w.squid->muSumInt, -1);
    EXPECT_NE(w.corn->muSumInt, -1);

    // Later openings only write the countdown: no request, no reveal.
    w.tracks[0]->gameObject()->SetActive(false);
    // Track 1 was just hidden by hand, so a second reveal would give itself away by switching it
    // on again.
    w.page->GetVideoConfig();
    w.h.RunFor(0.6);
    EXPECT_TRUE(w.world.server.calls.empty());
    EXPECT_FALSE(w.tracks[0]->gameObject()->activeSelf());
}

TEST(VideoPageOpening, PersianProgressAndAFailedFetchAsksAgainNextTime) {
    PageWorld w("Persian");
    w.page->GetVideoConfig();
    w.world.server.Fail();
    w.h.RunFrame();
    EXPECT_TRUE(w.ErrorPanel());
    EXPECT_TRUE(On(w.page->loading));
    // The flag stays false after a failure, which is what lets the next opening send the request
    // again.
    EXPECT_FALSE(w.page->_dailyGenerate);
    w.Open(PageWorld::Counts(2, 0, 0, 0, 999));
    EXPECT_EQ(Text(w.tracks[0]->sum), "2 از 5");
    EXPECT_EQ(w.corn->muSumInt, -1);
}

TEST(VideoPageViews, AViewIsCountedStoredAndSentForTheWatchedTrack) {
    PageWorld w;
    w.Open(PageWorld::Counts(0, 0, 4, 0, 0));
    Prefs::SetInt("videoShow", 2);
    w.tracks[2]->ShowVideo();
    ASSERT_TRUE(w.Played());
    // Called directly, in place of a video that has run to its end. It credits the track
    // remembered by `ShowVideo`, here 3, hence `Num3` in the payload.
    w.page->SetVideoSeeToServer();
    EXPECT_EQ(Prefs::GetInt("videoShow"), 3);
    ASSERT_EQ(w.Calls(), std::vector<std::string>{"addVideoAds"});
    EXPECT_EQ(w.world.server.calls.front().payload.dump(), R"({"Num3":1})");
    // The reply names just the watched track, and the new text comes from the server's count, not
    // from adding 1 locally.
    w.world.server.Reply({{"value", {{"item3", 5}}}});
    w.h.RunFrame();
    EXPECT_EQ(Text(w.tracks[2]->sum), "5 of 5");
    EXPECT_TRUE(On(w.tracks[2]->getButton));

    // A failed credit keeps the raised count.
    w.page->SetVideoSeeToServer();
    w.world.server.Fail();
    w.h.RunFrame();
    // The count goes from 3 to 4 even though the request fails, so the waits still see this view.
    EXPECT_EQ(Prefs::GetInt("videoShow"), 4);
    EXPECT_TRUE(w.ErrorPanel());
}

TEST(VideoPageViews, ATrackOutsideOneToFiveSendsAnEmptyPayloadAndChangesNoTrack) {
    PageWorld w;
    w.Open(PageWorld::Counts(1, 1, 1, 1, 1));
    // Index 0 matches no track, so no `Num` member is written. The reply then offers 5 for each
    // track, and the texts must stay at 1.
    w.page->videoIndex = 0;
    w.page->SetVideoSeeToServer();
    ASSERT_EQ(w.Calls(), std::vector<std::string>{"addVideoAds"});
    EXPECT_EQ(w.world.server.calls.front().payload.dump(), "{}");
    w.world.server.Reply(PageWorld::Counts(5, 5, 5, 5, 5));
    w.h.RunFrame();
    for (auto* t : w.tracks) EXPECT_EQ(Text(t->sum), "1 of 5") << t->index;
    EXPECT_FALSE(w.ErrorPanel());
}

TEST(VideoPageClaim, AClaimOwnsTheItemForGoodAndLeavesTheSeeButton) {
    PageWorld w;
    w.Open(PageWorld::Counts(0, 0, 5, 0, 0));
    w.tracks[2]->GetButton();
    EXPECT_EQ(w.page->videoIndex, 3);
    ASSERT_EQ(w.Calls(), std::vector<std::string>{"getVideoAdsReward"});
    // A claim sends 999, the same mark the server later returns for a claimed track, where a view
    // sends 1.
    EXPECT_EQ(w.world.server.calls.front().payload.dump(), R"({"Num3":999})");
    w.world.server.Reply({{"value", {{"item3", 999}}}});
    w.h.RunFrame();
    EXPECT_EQ(w.squid->muSumInt, -1);
    EXPECT_EQ(Text(w.tracks[2]->sum), "");
    EXPECT_TRUE(On(w.tracks[2]->seeButton));
    EXPECT_FALSE(On(w.tracks[2]->getButton) || On(w.tracks[2]->button));
}

TEST(VideoPageButtons, SeeAndShopButtonsOpenTheShopOfTheirItem) {
    PageWorld w;
    auto* menu = w.world.menu;
    menu->petShop = shoptest::Child(menu->gameObject(), "petShop");
    menu->diceShop = shoptest::Child(menu->gameObject(), "diceShop");
    struct Case {
        // Track 0 means the row tests a daily item with `rewardStatus`; otherwise the see button
        // of that track is pressed.
        int track, rewardStatus;  // one of them is used
        engine::Ref<engine::GameObject> shop;
    } cases[] = {{1, -1, menu->suitShop}, {5, -1, menu->petShop}, {0, 0, menu->diceShop},
                 {0, 1, menu->diceShop},  {0, 2, menu->petShop},  {0, 3, menu->suitShop},
                 {0, 4, menu->suitShop},  {0, 5, nullptr}};
    for (const auto& c : cases) {
        // Closes the shops before each row, so a shop left open by the previous one cannot count
        // as a result.
        for (auto* shop : {&menu->suitShop, &menu->petShop, &menu->diceShop})
            (*shop)->SetActive(false);
        if (c.track) {
            w.tracks[static_cast<std::size_t>(c.track - 1)]->ShowButton();
        } else {
            auto* item = GameObject::Create("item")->AddComponent<VideoDailyItem>();
            item->RewardStatus = c.rewardStatus;
            item->GoToRewarded();
        }
        // Checks the three shops, not just the expected one. The row with a null shop matches none
        // of them, so an unknown reward status must leave them all closed.
        for (auto* shop : {&menu->suitShop, &menu->petShop, &menu->diceShop})
            EXPECT_EQ(On(*shop), *shop == c.shop) << c.track << " " << c.rewardStatus;
    }
}

}  // namespace
}  // namespace forest
