// The rewarded-video waterfall: which network the pointer chooses, how each network's outcome
// moves it, the give-up timer, the second network's callbacks from its own thread, the slot
// grants, and the one-time configuration load.
#include "items/VideoConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/CurancyManager.h"
#include "engine/MainThread.h"
#include "engine/Object.h"
#include "items/DiceManager.h"
#include "items/Gift.h"
#include "items/Item.h"
#include "items/PetItem.h"
#include "items/PetManager.h"
#include "items/SuitItem.h"
#include "items/SuitManager.h"
#include "items/VideoAdsManager.h"
#include "items/VideoFixture.h"

namespace forest {
namespace {

using namespace videotest;
using engine::GameObject;

// What one ShowAd tried: the network whose request or show it started, or the popup.
enum class Tried { First, Second, Third, NoVideo, Nothing };

// Constructing a Counts takes the snapshot, because the member initialisers read the networks'
// running totals. It therefore has to be declared after Configure and before the tap under test.
// The first network is counted by its requests, as its show comes only after the reply, and the
// other two by their shows.
struct Counts {
    std::size_t first = AdZoneNetwork::Requests().size();
    int second = AdCacheNetwork::Current().shows;
    std::size_t third = AdPlacementNetwork::Shows().size();
};

// The counters are compared in network order, so if two had moved, the earlier network would be
// reported. The popup is looked at last and counts only when no counter moved. It has to be hidden
// before the tap, or an old popup reads as NoVideo.
Tried TriedSince(const Counts& before, const VideoWorld& w) {
    if (AdZoneNetwork::Requests().size() > before.first) return Tried::First;
    if (AdCacheNetwork::Current().shows > before.second) return Tried::Second;
    if (AdPlacementNetwork::Shows().size() > before.third) return Tried::Third;
    if (On(w.noVideo)) return Tried::NoVideo;
    return Tried::Nothing;
}

// One row of the table: the ranking the server replies with, the state just before the tap, and
// what a single tap must try. pointerAfter is read straight after the tap, before any network has
// answered, so it shows the choice alone and not the outcome of the ad.
struct ChoiceCase {
    const char* name;
    json ranks;
    int pointer;        // `sortChek` before the tap
    bool secondLoaded;  // the second network has reported a loaded video
    Tried tried;
    int pointerAfter;
};

class VideoChoice : public testing::TestWithParam<ChoiceCase> {};

// The loaded flag and the pointer are written after Configure, since its 0.6 s settle outlasts the
// 0.5 s load delay and would leave a switched-on second network loaded. Slot 3 is arbitrary here,
// apart from having to come back in indexVideo.
TEST_P(VideoChoice, TriesTheNetworkAtThePointer) {
    const auto& c = GetParam();
    VideoWorld w;
    w.Configure(c.ranks);
    w.video->appdealReady = c.secondLoaded;
    w.video->sortChek = c.pointer;
    const Counts before;
    w.Tap(3);
    EXPECT_EQ(TriedSince(before, w), c.tried);
    EXPECT_EQ(w.video->sortChek, c.pointerAfter);
    EXPECT_EQ(w.video->indexVideo, 3);
}

// Written out by hand because Ranks() switches a network on whenever its rank is above 0, and so
// cannot express a network that holds rank 2 while it is off.
const json kSecondOffAtRank2 = {
    {"tapselStatus", true}, {"appodealStatus", false}, {"adiveryStatus", true}, {"tapselSort", 1},
    {"appodealSort", 2},    {"adiverySort", 3},        {"indexSave", 3}};

// The last argument of Ranks is the highest rank the pointer may hold: with 3, pointer 4 goes back
// to 1. Passing over moves the pointer within the same tap: with Ranks(2, 1, 3, 3) and nothing
// loaded, pointer 1 steps to 2 and the first network is tried. With a limit of 0, pointer 2 is
// already past it and becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Ranks, VideoChoice,
    testing::Values(
        ChoiceCase{"RankOneFirst", Ranks(1, 2, 3, 3), 1, true, Tried::First, 1},
        ChoiceCase{"RankTwoSecond", Ranks(1, 2, 3, 3), 2, true, Tried::Second, 2},
        ChoiceCase{"RankThreeThird", Ranks(1, 2, 3, 3), 3, true, Tried::Third, 3},
        ChoiceCase{"PastTheLastRankWrapsToOne", Ranks(1, 2, 3, 3), 4, true, Tried::First, 1},
        ChoiceCase{"EqualRanksTryTheEarlierOnly", Ranks(1, 1, 1, 1), 1, true, Tried::First, 1},
        ChoiceCase{"SecondBeforeThirdAtOneRank", Ranks(0, 1, 1, 1), 1, true, Tried::Second, 1},
        ChoiceCase{"SecondWithNothingLoadedIsPassedOver", Ranks(2, 1, 3, 3), 1, false, Tried::First,
                   2},
        ChoiceCase{"SecondSwitchedOffIsPassedOver", kSecondOffAtRank2, 2, false, Tried::Third, 3},
        ChoiceCase{"ARankNoNetworkHoldsShowsNoVideo", Ranks(1, 0, 3, 3), 2, false, Tried::NoVideo,
                   2},
        ChoiceCase{"IndexSaveZeroAlwaysRankOne", Ranks(1, 2, 3, 0), 2, true, Tried::First, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Ranks 1, 2, 3: each failure sends the next tap one rank on, past the last back to the first.
TEST(VideoWaterfall, EachFailureMovesTheNextTapOneRankOn) {
    VideoWorld w;
    AdPlacementNetwork::Script().fill = false;  // the third network never has an ad
    w.Configure(Ranks(1, 2, 3, 3));
    ASSERT_TRUE(w.video->appdealReady);

    AdZoneNetwork::Script().failure = "no fill";
    w.Tap(2);
    EXPECT_TRUE(w.video->videoPlay);
    // The scripted answer takes 0.5 s, so 0.6 s is enough for the failure to arrive, while it
    // stays far below the 7 s give-up.
    w.Settle(0.6);
    EXPECT_TRUE(w.ErrorPanel());
    EXPECT_FALSE(w.Overlay());
    EXPECT_EQ(w.video->sortChek, 2);

    w.ClosePopUps();
    AdCacheNetwork::Script().showFailure = "player gone";
    w.Tap(2);
    // videoPlay is still true right after the tap even though the show is going to fail: the
    // failure is reported through the main-thread queue, which runs in the Settle below.
    EXPECT_TRUE(w.video->videoPlay);
    w.Settle(0.1);
    EXPECT_TRUE(w.ErrorPanel());
    EXPECT_FALSE(w.video->videoPlay || w.video->appdealReady);
    EXPECT_EQ(w.video->sortChek, 3);

    // Not loaded: the error panel at once, the overlay up until the give-up timer.
    w.ClosePopUps();
    w.Tap(2);
    EXPECT_TRUE(w.ErrorPanel());
    EXPECT_TRUE(w.Overlay());
    EXPECT_FALSE(w.video->videoPlay);
    EXPECT_EQ(w.video->sortChek, 4);
    // The two steps bracket the give-up at 7 s after the tap: at 6.9 s there is no popup yet, at
    // 7.1 s it is up and the overlay is gone.
    w.h.RunFor(6.9);
    EXPECT_FALSE(On(w.noVideo));
    w.h.RunFor(0.2);
    EXPECT_TRUE(On(w.noVideo));
    EXPECT_FALSE(w.Overlay());

    AdZoneNetwork::Script().failure.clear();
    // The pointer stands at 4, past the limit of 3, so this tap wraps to rank 1. Together with the
    // very first tap that makes two requests to the first network.
    w.Tap(2);
    EXPECT_EQ(w.video->sortChek, 1);
    EXPECT_EQ(AdZoneNetwork::Requests().size(), 2u);
}

TEST(VideoWaterfall, SlotZeroWhileTheVideoCoinsCountDownEndsAfterThePointerSteps) {
    VideoWorld w;
    auto* gift = GameObject::Create("gift")->AddComponent<Gift>();
    gift->videoTimeShow = true;
    w.Configure(Ranks(2, 1, 3, 3));
    // Configure has let the second network load, so the flag is cleared to make rank 1 unusable.
    // The pointer then steps from 1 to 2 before the running countdown ends the tap. Not even the
    // popup appears, hence Tried::Nothing.
    w.video->appdealReady = false;
    const Counts before;
    w.Tap(0);
    EXPECT_FALSE(w.Overlay());
    EXPECT_EQ(TriedSince(before, w), Tried::Nothing);
    EXPECT_EQ(w.video->sortChek, 2);
}

TEST(VideoFirstNetwork, ARewardGrantsTheSlotOfItsZoneAndResetsThePointer) {
    VideoWorld w;
    GameObject::Create("gift")->AddComponent<Gift>();  // slot 0 claims the video coins
    w.Configure(Ranks(1, 0, 0, 1));
    w.video->sortChek = 2;  // wraps to rank 1
    w.Tap(0);
    // The response comes at 0.5 s and starts a show of 1 s, so 0.6 s after the tap falls inside
    // the show and the further 1.0 s passes its end.
    w.h.RunFor(0.6);
    EXPECT_EQ(AdZoneNetwork::Shows(), std::vector<std::string>{w.Zone(0)});
    EXPECT_TRUE(w.video->videoPlay);
    w.h.RunFor(1.0);
    EXPECT_FALSE(w.video->videoPlay);
    EXPECT_FALSE(w.Overlay());
    EXPECT_EQ(w.video->sortChek, 1);
    EXPECT_EQ(w.Calls(), std::vector<std::string>{"getDailyVideo"});
    // The give-up timer was stopped by the response.
    w.ClosePopUps();
    // By the end of this run 9.6 s have passed since the tap, well past the 7 s at which a timer
    // left running would have raised the popup.
    w.h.RunFor(8.0);
    EXPECT_FALSE(On(w.noVideo));
}

TEST(VideoFirstNetwork, CloseWithoutRewardAndShowErrorGrantNothing) {
    VideoWorld w;
    GameObject::Create("gift")->AddComponent<Gift>();
    w.Configure(Ranks(1, 0, 0, 3));

    AdZoneNetwork::Script().earlyClose = true;
    w.Tap(0);
    // Long enough for the 0.5 s response and the full 1 s show. An early close is no failure: no
    // error panel appears and the pointer stays at rank 1.
    w.h.RunFor(1.6);
    EXPECT_FALSE(w.Overlay() || w.video->videoPlay || w.ErrorPanel());
    EXPECT_EQ(w.video->sortChek, 1);

    // Assigning a whole new script also puts earlyClose back to its default. The delay, show
    // length and panel setting from ResetNetworks are lost with it and have to be given again.
    AdZoneNetwork::Script() = {
        .delay = 0.5, .showFailure = "decoder", .showSeconds = 1.0, .panel = false};
    w.Tap(0);
    w.h.RunFor(1.6);
    EXPECT_TRUE(w.ErrorPanel());
    EXPECT_FALSE(w.video->videoPlay);
    EXPECT_EQ(w.video->sortChek, 2);
    EXPECT_TRUE(w.Calls().empty());
}

TEST(VideoFirstNetwork, NoAnswerIn7SecondsGivesUpAndALateResponseIsIgnored) {
    VideoWorld w;
    GameObject::Create("gift")->AddComponent<Gift>();
    w.Configure(Ranks(1, 0, 0, 1));
    // The answer is set to arrive 1 s after the 7 s give-up, so the timer ends the attempt first.
    // The runs below add up to 9.1 s, which covers the late response too.
    AdZoneNetwork::Script().delay = 8.0;
    w.Tap(0);
    w.h.RunFor(6.9);
    EXPECT_TRUE(w.Overlay());
    EXPECT_FALSE(On(w.noVideo));
    w.h.RunFor(0.2);
    EXPECT_TRUE(On(w.noVideo));
    EXPECT_FALSE(w.Overlay() || w.video->videoPlay);
    EXPECT_EQ(w.video->sortChek, 1);
    w.h.RunFor(2.0);  // the response comes after the give-up: no ad, no reward
    EXPECT_TRUE(AdZoneNetwork::Shows().empty());
    EXPECT_TRUE(w.Calls().empty());
}

TEST(VideoFirstNetwork, ASlotWithoutAZoneRequestsNothingAndTheTimerEndsIt) {
    VideoWorld w;
    w.Configure(Ranks(1, 0, 0, 1));
    // Slot 9 lies beyond the seven slots, so there is no zone to ask for. The overlay raised by
    // the tap has nothing but the give-up timer to take it down.
    w.Tap(9);
    EXPECT_TRUE(AdZoneNetwork::Requests().empty());
    w.h.RunFor(7.1);
    EXPECT_TRUE(On(w.noVideo));
    EXPECT_FALSE(w.Overlay());
}

// --- the second network, whose callbacks come from its own thread ---------------------------

TEST(VideoSecondNetwork, TheLoadedFlagIsSetOnItsThreadBeforeTheQueueRuns) {
    VideoWorld w;
    AdCacheNetwork::Script().delay = 100;  // the set-up's cache stays pending
    w.Configure(Ranks(0, 1, 0, 1));
    ASSERT_FALSE(w.video->appdealReady);
    // The callback is called straight from a foreign thread, and the join makes its write visible
    // before the flag is read. One task is left in the queue, which shows that the flag did not
    // wait for the main thread.
    std::thread sdk([&] { w.listener->onRewardedVideoLoaded(false); });
    sdk.join();
    EXPECT_TRUE(w.video->appdealReady);
    EXPECT_EQ(engine::MainThread::PendingCount(), 1u);
    w.h.RunFrame();
    EXPECT_EQ(engine::MainThread::PendingCount(), 0u);
}

TEST(VideoSecondNetwork, ARewardIsGrantedOnTheMainThreadByTheLatestSlot) {
    VideoWorld w;
    GameObject::Create("gift")->AddComponent<Gift>();
    w.Configure(Ranks(0, 1, 0, 1));
    ASSERT_TRUE(w.video->appdealReady);
    const int cachesBefore = AdCacheNetwork::Current().cacheCalls;
    w.Tap(0);
    EXPECT_TRUE(w.video->videoPlay);
    w.h.RunFor(1.0);
    // WaitIdle is used without the frame that Settle would add. This stops the test between the
    // network's thread queueing its callbacks and the main thread running them, where nothing may
    // be granted yet.
    AdCacheNetwork::WaitIdle();  // finished and closed are queued, not yet run
    EXPECT_TRUE(w.Calls().empty());
    EXPECT_TRUE(w.video->videoPlay);
    w.h.RunFrame();
    EXPECT_EQ(w.Calls(), std::vector<std::string>{"getDailyVideo"});
    EXPECT_FALSE(w.video->videoPlay || w.video->appdealReady || w.Overlay());
    EXPECT_EQ(w.video->sortChek, 1);
    // The attempt's cache and the finished callback's cache.
    EXPECT_EQ(AdCacheNetwork::Current().cacheCalls, cachesBefore + 2);
    // The new cache takes 0.5 s to load. Until then the second network has nothing to show and
    // appdealReady stays false.
    w.Settle(0.6);
    EXPECT_TRUE(w.video->appdealReady);
}

TEST(VideoSecondNetwork, CallbacksStillQueuedWhenTheSceneGoesAreDropped) {
    VideoWorld w;
    GameObject::Create("gift")->AddComponent<Gift>();
    w.Configure(Ranks(0, 1, 0, 1));
    w.Tap(0);
    w.h.RunFor(1.0);
    AdCacheNetwork::WaitIdle();
    // Without something in the queue the test would pass for the wrong reason. The manager is
    // destroyed before the frame that would run these callbacks, so a grant after that would come
    // from an object already gone.
    ASSERT_GT(engine::MainThread::PendingCount(), 0u);
    engine::Object::Destroy(w.video->gameObject());
    w.h.RunFrame();
    EXPECT_TRUE(w.Calls().empty());
}

TEST(VideoSecondNetwork, AReloadedSceneFindsTheVideoTheNetworkStillHolds) {
    VideoWorld w;
    w.Configure(Ranks(0, 1, 0, 1));
    ASSERT_TRUE(w.video->appdealReady);
    engine::Object::Destroy(w.video->gameObject());
    w.h.RunFrame();
    auto* go = GameObject::Create("VideoConfig");
    auto* video = go->AddComponent<VideoConfig>();
    video->AppodealVideoAds = go->AddComponent<AppodealVideoAds>();
    w.h.RunFrame();
    video->GetAdsConfig();
    w.world.server.Reply(Ranks(0, 1, 0, 1));
    w.Settle(0.6);
    EXPECT_TRUE(video->appdealReady);
    EXPECT_EQ(AdCacheNetwork::Current().initializeCalls, 2);  // the second keeps the first set-up
    // ShowAd is called on the new manager directly, because Tap goes through w.video, which still
    // points to the destroyed one.
    video->ShowAd(3);
    EXPECT_TRUE(video->videoPlay);
    EXPECT_EQ(AdCacheNetwork::Current().shows, 1);
}

TEST(VideoSecondNetwork, ChosenButUnableToShowEndsTheAttemptWithNoVideo) {
    VideoWorld w;
    AdCacheNetwork::Script().delay = 100;  // nothing ever loads
    w.Configure(Ranks(0, 1, 2, 2));
    // The loaded callback is faked while the network's own cache is still pending. The manager
    // believes there is a video, the network cannot show one, and the two disagree at the moment
    // of the tap.
    std::thread sdk([&] { w.listener->onRewardedVideoLoaded(false); });
    sdk.join();
    w.h.RunFrame();
    w.Tap(0);
    EXPECT_FALSE(w.Overlay());
    EXPECT_FALSE(w.video->videoPlay);
    EXPECT_TRUE(On(w.noVideo));
    // The pointer stays at rank 1, and the third network at rank 2 is not tried in this tap.
    EXPECT_EQ(w.video->sortChek, 1);
    EXPECT_EQ(AdCacheNetwork::Current().shows, 0);
}

TEST(VideoSecondNetwork, AFailedLoadSwitchesItOffForTheRun) {
    VideoWorld w;
    AdCacheNetwork::Script().fill = false;
    w.Configure(Ranks(2, 1, 0, 2));
    EXPECT_FALSE(w.video->appodealActivated);
    EXPECT_EQ(w.video->sortChek, 2);  // it held the pointer's rank
    // The pointer is forced back to the second network's rank before each tap, so both taps have
    // to pass it over again. That shows the switch-off lasts, and is not just a single step of the
    // pointer.
    for (int tap = 0; tap < 2; ++tap) {
        w.video->sortChek = 1;
        const Counts before;
        w.Tap(3);
        EXPECT_EQ(TriedSince(before, w), Tried::First) << tap;
    }
}

TEST(VideoSecondNetwork, AnExpiredVideoMovesThePointerOn) {
    VideoWorld w;
    w.Configure(Ranks(2, 1, 0, 2));
    ASSERT_TRUE(w.video->appdealReady);
    AdCacheNetwork::ExpireLoaded();
    // No time has to pass: this only waits for the network's thread to report the expiry and then
    // runs the frame that handles it.
    w.Settle(0);
    EXPECT_TRUE(w.ErrorPanel());
    EXPECT_FALSE(w.video->appdealReady);
    EXPECT_EQ(w.video->sortChek, 2);
}

// --- the third network ----------------------------------------------------------------------

TEST(VideoThirdNetwork, SetUpPreparesTheSevenPlacementsInSlotOrder) {
    VideoWorld w;
    w.Configure(Ranks(0, 0, 1, 1));
    std::vector<std::string> expected;
    for (int slot = 0; slot < VideoConfig::kSlots; ++slot) expected.push_back(w.Placement(slot));
    // Comparing the whole list checks the order and also that no placement was prepared twice.
    EXPECT_EQ(AdPlacementNetwork::Prepared(), expected);
    EXPECT_TRUE(AdZoneNetwork::Initialized());  // the first network is set up although off
}

TEST(VideoThirdNetwork, EveryCloseOfAKnownPlacementPreparesItAgain) {
    VideoWorld w;
    GameObject::Create("gift")->AddComponent<Gift>();
    w.Configure(Ranks(0, 0, 1, 1));
    // Counts how often the placement of slot 0 was prepared: once by the set-up, a second time
    // after the early close and a third time after the rewarded one.
    const auto prepared = [&] {
        int n = 0;
        for (const auto& id : AdPlacementNetwork::Prepared()) n += id == w.Placement(0);
        return n;
    };
    AdPlacementNetwork::Script().earlyClose = true;
    w.Tap(0);
    w.h.RunFor(1.1);
    EXPECT_FALSE(w.Overlay() || w.video->videoPlay);
    EXPECT_TRUE(w.Calls().empty());
    EXPECT_EQ(prepared(), 2);

    // The slot plays again once the new ad is loaded.
    w.h.RunFor(0.6);
    AdPlacementNetwork::Script().earlyClose = false;
    w.Tap(0);
    w.h.RunFor(1.1);
    EXPECT_EQ(w.Calls(), std::vector<std::string>{"getDailyVideo"});
    EXPECT_EQ(prepared(), 3);
    w.ClosePopUps();
    w.h.RunFor(8.0);
    EXPECT_FALSE(On(w.noVideo));  // the close stopped the give-up timer
}

TEST(VideoThirdNetwork, ARewardOfAnUnknownPlacementGrantsNothingButResetsThePointer) {
    VideoWorld w;
    GameObject::Create("gift")->AddComponent<Gift>();
    w.Configure(Ranks(0, 0, 1, 1));
    const auto preparedBefore = AdPlacementNetwork::Prepared().size();
    w.video->sortChek = 3;
    // The close is delivered by hand, with the reward flag set and an id that belongs to no slot.
    // The pointer returns from 3 to 1 all the same, but there is no slot to grant and no placement
    // to prepare again.
    w.video->OnRewardedClosed({"not-a-placement", true});
    EXPECT_EQ(w.video->sortChek, 1);
    EXPECT_TRUE(w.Calls().empty());
    EXPECT_EQ(AdPlacementNetwork::Prepared().size(), preparedBefore);
}

TEST(VideoThirdNetwork, AnErrorMovesThePointerAndStopsTheGiveUp) {
    VideoWorld w;
    w.Configure(Ranks(0, 0, 1, 2));
    AdPlacementNetwork::Script().showFailure = "renderer";
    w.Tap(4);
    w.h.RunFor(1.1);
    EXPECT_TRUE(w.ErrorPanel());
    EXPECT_FALSE(w.video->videoPlay || w.Overlay());
    EXPECT_EQ(w.video->sortChek, 2);
    // The clock is now 8.1 s past the tap, so a give-up timer that survived the error would have
    // fired.
    w.h.RunFor(7.0);
    EXPECT_FALSE(On(w.noVideo));
}

// --- grants -------------------------------------------------------------------------------

template <class Card>
Card* AddCard(std::vector<engine::Ref<Card>>& list, std::string Card::*name, const char* value) {
    // The card types keep their name in differently named fields, so the caller passes a pointer
    // to the member to fill.
    auto* card = GameObject::Create(value)->AddComponent<Card>();
    card->*name = value;
    card->price = 0;
    list.emplace_back(card);
    return card;
}

// The VideoWorld base is built before these members, so the harness and the reset networks are in
// place when the managers are created.
struct GrantWorld : VideoWorld {
    DiceManager* dice = GameObject::Create("dice")->AddComponent<DiceManager>();
    PetManager* pets = GameObject::Create("pets")->AddComponent<PetManager>();
    SuitManager* suits = GameObject::Create("suits")->AddComponent<SuitManager>();
    VideoAdsManager* page = GameObject::Create("page")->AddComponent<VideoAdsManager>();

    explicit GrantWorld(bool withSuits = true) {
        GameObject::Create("wallet")->AddComponent<CurancyManager>();
        GameObject::Create("gift")->AddComponent<Gift>();
        for (const char* name : {"Dice1", "Dice3", "Dice5"})
            AddCard(dice->dices, &Item::diceName, name);
        AddCard(pets->pets, &PetItem::petName, "Pet0");
        if (withSuits)
            for (const char* name : {"BoyOral", "GirlOral"})
                AddCard(suits->suits, &SuitItem::itemName, name);
        // Slot 6 credits the track the page was last set to, so 3 here is what makes its payload
        // carry "Num3".
        page->videoIndex = 3;
        h.RunFrame();
    }
};

TEST(VideoGrant, EachSlotCallsItsOwner) {
    struct Case {
        int slot;
        const char* rpc;  // nullptr: nothing asked
        const char* item;
    } cases[] = {
        {0, "getDailyVideo", ""},       {1, "buyPet", "Pet0"},      {2, "buyDice", "Dice3"},
        {3, "buyDice", "Dice5"},        {4, "buySuit2", "BoyOral"}, {5, "buySuit2", "GirlOral"},
        {6, "addVideoAds", "\"Num3\""}, {7, nullptr, ""},           {-1, nullptr, ""}};
    for (const auto& c : cases) {
        // A new world per slot keeps the server's call list to this one grant. Configure is not
        // needed, as Grant is called on the class and does not use the ranking.
        GrantWorld w;
        VideoConfig::Grant(c.slot);
        if (!c.rpc) {
            EXPECT_TRUE(w.Calls().empty()) << c.slot;
            continue;
        }
        ASSERT_EQ(w.Calls(), std::vector<std::string>{c.rpc}) << c.slot;
        // The payload is searched as text, so the check does not depend on its layout. An empty
        // item is found in any string, which leaves slot 0 checked by its RPC id alone.
        EXPECT_NE(w.world.server.calls.front().payload.dump().find(c.item), std::string::npos)
            << c.slot << " " << w.world.server.calls.front().payload.dump();
    }
}

TEST(VideoGrant, AMissingCardGrantsNothingThoughThePointerIsBackAtOne) {
    GrantWorld w(false);
    w.Configure(Ranks(0, 0, 1, 2));
    w.video->sortChek = 2;
    // Slot 4 is a known placement and its grant needs the "BoyOral" card, which this world was
    // built without. The pointer goes from 2 back to 1 regardless, so the reset does not depend on
    // the grant succeeding.
    w.video->OnRewardedClosed({w.Placement(4), true});
    EXPECT_TRUE(w.Calls().empty());
    EXPECT_EQ(w.video->sortChek, 1);
}

// --- configuration ------------------------------------------------------------------------

TEST(VideoConfigLoad, ASecondCallAsksNothingAndSetsNothingUpAgain) {
    VideoWorld w;
    w.Configure(Ranks(1, 2, 3, 3));
    EXPECT_EQ(w.video->indexSaveConfig, 3);
    EXPECT_EQ(AdCacheNetwork::Current().initializeCalls, 1);
    w.video->GetAdsConfig();
    w.h.RunFrame();
    // The request answered in Configure is no longer in the list, so an empty list means that the
    // second call sent nothing.
    EXPECT_TRUE(w.world.server.calls.empty());
    EXPECT_EQ(AdPlacementNetwork::Configured(), 1);
    const auto setup = AdCacheNetwork::Current();
    EXPECT_FALSE(setup.testing || setup.locationCheck || setup.childDirected || setup.autoCache ||
                 setup.consent);
    EXPECT_TRUE(setup.sharedInstance && setup.safeArea && setup.initialized);
    // An exact comparison of the bit mask: both ad types must be asked for, and no further one.
    EXPECT_EQ(setup.adTypes, AdCacheNetwork::kRewardedVideo | AdCacheNetwork::kMrec);
}

TEST(VideoConfigLoad, AFailedLoadLeavesEveryTapWithoutVideoAndTheNextCallAsksAgain) {
    VideoWorld w;
    w.world.menu->ShowLoading();
    w.video->GetAdsConfig();
    w.world.server.Fail();
    w.h.RunFrame();
    EXPECT_TRUE(w.ErrorPanel());
    EXPECT_FALSE(w.Overlay());
    EXPECT_FALSE(w.video->_ConfigGenerate);
    EXPECT_EQ(AdPlacementNetwork::Configured(), 0);
    for (int slot : {0, 3, 6}) {
        // The popup from the previous slot has to be hidden first, or it would satisfy the check
        // for this one.
        w.noVideo->SetActive(false);
        w.Tap(slot);
        EXPECT_TRUE(On(w.noVideo)) << slot;
    }
    // The failed load left _ConfigGenerate false, so this call is free to send the request again.
    w.video->GetAdsConfig();
    EXPECT_EQ(w.Calls(), std::vector<std::string>{"configeVideoAds"});
}

TEST(VideoConfigLoad, StatusesReadByTruthValueAndMissingKeysAsOff) {
    VideoWorld w;
    w.Configure({{"tapselStatus", "true"},
                 {"appodealStatus", "False"},
                 {"adiveryStatus", 0},
                 {"tapselSort", "2"}});
    EXPECT_TRUE(w.video->tapselActivated);
    EXPECT_FALSE(w.video->appodealActivated);
    EXPECT_TRUE(w.video->adiveryActivated);
    // A rank sent as the string "2" is read as the number 2, while the ranks and indexSave missing
    // from the reply come out as 0.
    EXPECT_EQ(w.video->tapselSort, 2);
    EXPECT_EQ(w.video->appodealSort, 0);
    EXPECT_EQ(w.video->indexSaveConfig, 0);
    // A second network that is switched off is not initialised at all, unlike the first, which is
    // set up even when off.
    EXPECT_EQ(AdCacheNetwork::Current().initializeCalls, 0);
}

}  // namespace
}  // namespace forest
