// The gift screen: opening times against the server clock estimate, the countdown text, the
// refetch when a countdown ends, the badges, and the three claims with their failures.
#include "items/Gift.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/Time.h"
#include "items/GiftFixture.h"
#include "platform/AttributionEvents.h"
#include "platform/LocalNotifications.h"

namespace forest {
namespace {

using namespace gifttest;

constexpr double kNow = 1'767'225'600'000.0;
// One hour in milliseconds, the unit of the timers and of Countdown.
constexpr double kHour = 3'600'000.0;

TEST(GiftCountdown, DropsWholeDaysAndTruncatesSeconds) {
    // 25 hours shows as 01:00:00 because the whole day is dropped. 59 minutes and 59.5 seconds
    // stays at 00:59:59, where rounding would have shown a full hour. A time slightly past, -400,
    // shows zeros and no minus sign.
    struct Case {
        double ms;
        const char* text;
    } cases[] = {{25 * kHour, "01:00:00"},
                 {59 * 60'000.0 + 59'500.0, "00:59:59"},
                 {25 * kHour + 3 * 60'000.0, "01:03:00"},
                 {0, "00:00:00"},
                 {-400, "00:00:00"}};
    for (const auto& c : cases) EXPECT_EQ(Gift::Countdown(c.ms), c.text) << c.ms;
}

TEST(GiftTimers, AnOpeningTimeAtNowIsClaimableLaterOnesCountDown) {
    GiftWorld w;
    // After the server time come the waits for the coins, the spin and the video, in that order. A
    // wait of 0 puts the opening time at now, which already counts as open.
    w.Apply(GiftWorld::Timers(kNow, 0, kHour, 2 * kHour));
    EXPECT_FALSE(w.gift->dailyCoinTimeShow);
    EXPECT_EQ(Text(w.gift->timeDailyCoin), "Claim");
    EXPECT_EQ(w.gift->buttonDailyCoin->sprite(), w.on);
    EXPECT_TRUE(w.gift->dailySpineTimeShow);
    EXPECT_FALSE(w.free->gameObject()->activeSelf());
    EXPECT_TRUE(w.paid->gameObject()->activeSelf());
    EXPECT_TRUE(w.gift->videoTimeShow);
    EXPECT_EQ(w.gift->buttonVideoCoin->sprite(), w.off);

    // Missing times read 0: everything open; the free wheel comes up on tab 1, unlocked.
    w.free->spinning = true;
    // An empty value object leaves the three times out altogether.
    w.Apply({{"nowTime", kNow}, {"value", json::object()}});
    EXPECT_FALSE(w.gift->videoTimeShow);
    EXPECT_EQ(Text(w.gift->timeReset), "Claim");
    EXPECT_TRUE(w.free->gameObject()->activeSelf());
    EXPECT_FALSE(w.paid->gameObject()->activeSelf());
    EXPECT_TRUE(On(w.tabs->page[1]));
    // It was set to true before the reply, so false here shows that applying an open spin frees
    // the wheel.
    EXPECT_FALSE(w.free->spinning);
}

TEST(GiftTimers, FetchesOnceUntilACountdownEndsThenRefreshesAllThree) {
    GiftWorld w;
    w.Apply(GiftWorld::Timers(kNow, 3'000, 25 * kHour, 10 * kHour));
    // The data has already been applied once, so this second call sends nothing.
    engine::Forget(w.gift->GetDataDailyGift());
    EXPECT_TRUE(w.world.server.calls.empty());

    // The first of three ticks: the coins go from 3 seconds to 2, and the video from ten hours to
    // 09:59:59.
    w.h.RunFor(1.0);
    EXPECT_EQ(Text(w.gift->timeDailyCoin), "00:00:02");
    EXPECT_EQ(Text(w.gift->timeReset), "09:59:59");
    EXPECT_TRUE(w.world.server.calls.empty());
    w.h.RunFor(2.0);
    // The third tick brings the coins to zero, and that alone starts the fetch while the other two
    // are still counting.
    ASSERT_EQ(w.world.server.calls.size(), 1u);
    EXPECT_EQ(w.world.server.calls.front().id, "getDailyGift");
    // The finished countdown stays at zero until the answer arrives, and does not turn to "Claim"
    // by itself.
    EXPECT_EQ(Text(w.gift->timeDailyCoin), "00:00:00");
    w.world.server.Reply(GiftWorld::Timers(kNow + 3'000, 0, 0, 0));
    w.h.RunFrame();
    // The answer's nowTime replaces the client's own running estimate.
    EXPECT_EQ(w.gift->startTime, kNow + 3'000);
    EXPECT_FALSE(w.gift->dailyCoinTimeShow || w.gift->dailySpineTimeShow || w.gift->videoTimeShow);
}

// Kept as the screen has always done it: each countdown that ends starts its own fetch.
TEST(GiftTimers, TwoCountdownsEndingInOneTickFetchTwice) {
    GiftWorld w;
    // The coins and the spin both end on the second tick; the video is hours away.
    w.Apply(GiftWorld::Timers(kNow, 2'000, 2'000, 10 * kHour));
    w.h.RunFor(2.01);
    ASSERT_EQ(w.world.server.calls.size(), 2u);
    for (int i = 0; i < 2; ++i) w.world.server.Reply(GiftWorld::Timers(kNow + 2'000, 0, 0, kHour));
    w.h.RunFrame();
    // Both answers are applied, yet the badges count each open gift once.
    EXPECT_EQ(w.Badges(), (std::vector<int>{2, 1, 1}));
}

TEST(GiftTimers, OneTickPerFixedStepAtMost) {
    GiftWorld w;
    w.Apply(GiftWorld::Timers(kNow, kHour, kHour, kHour));
    const double start = w.gift->startTime;
    w.gift->_timer = 2.5f;  // a long stall gathered more than one second
    w.h.RunFrame();
    // Although 2.5 seconds had gathered, the estimate moves by a single second in this frame.
    EXPECT_EQ(w.gift->startTime, start + 1000);
}

TEST(GiftTimers, AFailedFetchShowsTheErrorAndIsNotSkippedLater) {
    GiftWorld w;
    // Nothing was applied before, so this first fetch does go out.
    engine::Forget(w.gift->GetDataDailyGift());
    w.world.server.Fail();
    w.h.RunFrame();
    EXPECT_TRUE(On(w.world.menu->error));
    // The flag stays unset after a failure, which is what lets the next call through.
    EXPECT_FALSE(w.gift->_dailyGenerate);
    engine::Forget(w.gift->GetDataDailyGift());
    // The failed call has left the list, so the one counted here is the new request.
    EXPECT_EQ(w.world.server.calls.size(), 1u);
}

TEST(GiftBadges, FollowWhatIsClaimableHoweverOftenItIsApplied) {
    GiftWorld w;
    w.Apply(GiftWorld::Timers(kNow, 0, 0, kHour));
    // The order is total, coins, spin. The coins and the spin are open and the video is counting
    // down.
    EXPECT_EQ(w.Badges(), (std::vector<int>{2, 1, 1}));
    // The same data a second time must leave 2 in total; badges that were added up instead of set
    // would show 4.
    w.Apply(GiftWorld::Timers(kNow, 0, 0, kHour));
    EXPECT_EQ(w.Badges(), (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(Text(w.gift->alertText), "2");

    w.gift->GetDailyCoin();
    w.world.server.Reply(
        {{"Gold", "50"},
         {"value", {{"dailyCoin", kNow + kHour}, {"dailyCoinVideo", kNow + kHour}}}});
    w.h.RunFrame();
    // Claiming the coins clears their badge and lowers the total to 1, so the overall alert stays
    // on for the spin.
    EXPECT_EQ(w.Badges(), (std::vector<int>{1, 0, 1}));
    EXPECT_FALSE(On(w.gift->alertCoin));
    EXPECT_TRUE(On(w.gift->alert));
    EXPECT_EQ(Text(w.gift->alertText), "1");
}

TEST(GiftClaims, DailyCoinsCreditTheServersGoldAndCountDownAgain) {
    GiftWorld w;
    // Reminders outlive a test, so old ones are dropped to make the count below refer to this
    // claim alone.
    platform::LocalNotifications::CancelAll();
    w.Apply(GiftWorld::Timers(kNow, 0, kHour, kHour));
    w.gift->GetDailyCoin();
    ASSERT_EQ(w.world.server.calls.size(), 1u);
    EXPECT_EQ(w.world.server.calls.front().id, "getDailyCoinReward");
    // The overlay is up while the request is out and is taken down once the answer is applied.
    EXPECT_TRUE(On(w.world.menu->loadingInMenu));
    w.world.server.Reply(
        {{"Gold", "120"},
         {"value", {{"dailyCoin", kNow + 24 * kHour}, {"dailyCoinVideo", kNow + kHour}}}});
    w.h.RunFrame();
    // Gold arrives as a string and is credited as the number 120.
    EXPECT_EQ(Awarded("freeDailyCoin"), 120);
    EXPECT_FALSE(On(w.world.menu->loadingInMenu));
    EXPECT_TRUE(w.gift->dailyCoinTimeShow);
    EXPECT_EQ(w.gift->buttonDailyCoin->sprite(), w.off);
    EXPECT_EQ(platform::LocalNotifications::All().size(), 1u);
    const auto events = platform::Analytics::Events();
    EXPECT_NE(std::find(events.begin(), events.end(), "getDailyCoin"), events.end());

    // Counting down now: a tap sends nothing.
    w.gift->GetDailyCoin();
    EXPECT_TRUE(w.world.server.calls.empty());
}

TEST(GiftClaims, AVideoWatchedWhileCountingCreditsNothing) {
    GiftWorld w;
    w.Apply(GiftWorld::Timers(kNow, kHour, kHour, kHour));
    // The video's own opening time is an hour away, so the claim ends before any request is made.
    w.gift->GetDailyVideo();
    EXPECT_TRUE(w.world.server.calls.empty());
    EXPECT_EQ(Awarded("freeDailyVideo"), 0);
}

// A failed call and a "Gold" that is not whole end each claim the same way.
TEST(GiftClaims, FailuresHideTheOverlayAndCreditNothing) {
    // The claim is a pointer to member, so both methods run through the same steps. errorPanel
    // marks where they differ: a failed video claim opens the error panel, a failed coin claim
    // does not.
    struct Case {
        const char* name;
        void (Gift::*claim)();
        bool errorPanel;
    } cases[] = {{"getDailyCoinReward", &Gift::GetDailyCoin, false},
                 {"getDailyVideo", &Gift::GetDailyVideo, true}};
    for (const auto& c : cases) {
        for (bool badGold : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (badGold ? " 12.5" : " failed"));
            // Each combination gets a new world, so state from one failure cannot hide another.
            GiftWorld w;
            w.Apply(GiftWorld::Timers(kNow, 0, kHour, 0));
            (w.gift->*c.claim)();
            ASSERT_EQ(w.world.server.calls.size(), 1u);
            EXPECT_EQ(w.world.server.calls.front().id, c.name);
            if (badGold)
                w.world.server.Reply({{"Gold", "12.5"}, {"value", {{"dailyCoin", kNow + kHour}}}});
            else
                w.world.server.Fail();
            w.h.RunFrame();
            EXPECT_FALSE(On(w.world.menu->loadingInMenu));
            EXPECT_EQ(On(w.world.menu->error), c.errorPanel);
            EXPECT_TRUE(platform::Analytics::ResourceEvents().empty());
            EXPECT_FALSE(w.gift->dailyCoinTimeShow);  // nothing else changed
            // The coins and the video are both open here, yet the count is 1: the video adds
            // nothing to this badge.
            EXPECT_EQ(w.gift->_sumAlertCoin, 1);
        }
    }
}

TEST(GiftClaims, TheFreeSpinSendsTheSegmentAndTurnsForTheServersGold) {
    GiftWorld w;
    platform::LocalNotifications::CancelAll();
    w.Apply(GiftWorld::Timers(kNow, kHour, 0, kHour));
    w.random->ints = {2, 4};  // draw index 2 (segment 2), then four seconds
    w.free->Spin();
    ASSERT_EQ(w.world.server.calls.size(), 1u);
    EXPECT_EQ(w.world.server.calls.front().id, "getDailySpine");
    // Segments count from 0 but the request counts from 1, so segment 2 is sent as 3.
    EXPECT_EQ(w.world.server.calls.front().payload.dump(), R"({"reward":3})");
    // The wheel is locked as soon as the request goes out, which is what stops the second tap.
    EXPECT_TRUE(On(w.free->lockPage));
    w.free->Spin();  // a second tap while the request is out
    EXPECT_EQ(w.world.server.calls.size(), 1u);

    // Taken just before the answer, as the reminder's time is measured from about this moment.
    const auto answered = engine::Time::LocalNow();
    // endTime is a length of time, six hours, and not a clock time.
    w.world.server.Reply({{"Gold", "70"}, {"endTime", 6 * kHour}});
    w.h.RunFrame();
    EXPECT_EQ(w.free->rewarded, 70);
    // The spin's badge goes as soon as the answer is applied, before the wheel has been given time
    // to turn.
    EXPECT_EQ(w.Badges(), (std::vector<int>{0, 0, 0}));
    const auto reminders = platform::LocalNotifications::All();
    ASSERT_EQ(reminders.size(), 1u);
    // Six hours is 21,600 seconds; the one-second tolerance covers the time spent between the two
    // clock readings.
    EXPECT_NEAR(std::chrono::duration<double>(reminders[0].spec.fireTime - answered).count(),
                6 * 3600.0, 1.0);
    // Covers the four-second turn and what follows it.
    w.h.RunFor(6.5);
    EXPECT_EQ(Awarded("dailySpine"), 70);
    // 4 seconds at 720 degrees less 2 segments of 45 makes 2790; the angle is kept whole and not
    // wrapped to 360.
    EXPECT_FLOAT_EQ(w.free->transform()->localEulerAngles().z, 4 * 720 - 90);
    // No next time came with the claim: no spin countdown, the wheel stays taken.
    EXPECT_FALSE(w.gift->dailySpineTimeShow);
    EXPECT_TRUE(w.free->spinning);
}

TEST(GiftClaims, AFailedSpinUnlocksTheWheelForAnotherTry) {
    GiftWorld w;
    w.Apply(GiftWorld::Timers(kNow, kHour, 0, kHour));
    // Both failures run in the same world, so the second pass can send its request only if the
    // first one really unlocked the wheel.
    for (bool badGold : {false, true}) {
        w.free->Spin();
        ASSERT_EQ(w.world.server.calls.size(), 1u);
        if (badGold)
            w.world.server.Reply({{"Gold", ""}, {"endTime", 1000}});
        else
            w.world.server.Fail();
        w.h.RunFrame();
        EXPECT_FALSE(w.free->spinning);
        EXPECT_FALSE(On(w.free->lockPage));
        EXPECT_TRUE(On(w.world.menu->error));
        EXPECT_FALSE(On(w.world.menu->loadingInMenu));
        // Nothing was claimed, so the spin still counts as open.
        EXPECT_EQ(w.gift->_sumAlertSpin, 1);
    }
}

TEST(GiftConfig, PrizeListsGoToTheWheelsAndAmountsToTheButtons) {
    GiftWorld w;
    // Numbers and numeric strings are mixed on purpose of the check: both have to end up as the
    // same kind of text.
    const json free = {5, "15", 25};
    const json special = {100, 200};
    w.gift->SetConfig(free, special, {{"dailyReward", 300}, {"videoReward", "75"}});
    // The mission and event wheels take the free list; the paid wheel takes the special one.
    for (auto* wheel : {w.free, w.mission, w.event}) EXPECT_EQ(wheel->prizeSum[1], "15");
    EXPECT_EQ(w.paid->prizeSum[1], "200");
    EXPECT_EQ(Text(w.gift->dailyCoin), "300 سکه");
    EXPECT_EQ(Text(w.gift->videoCoin), "75 سکه");
}

TEST(GiftVideoReward, OnePictureIsShownEachOpening) {
    GiftWorld w;
    for (int i = 0; i < 3; ++i)
        w.gift->videoReward.push_back(shoptest::Child(w.gift->gameObject(), "pic", true));
    // The draw is an index into the three pictures, so 2 leaves the last one on and the other two
    // off.
    w.random->ints = {2};
    w.gift->ShowDailyReward();
    EXPECT_EQ((std::vector<bool>{On(w.gift->videoReward[0]), On(w.gift->videoReward[1]),
                                 On(w.gift->videoReward[2])}),
              (std::vector<bool>{false, false, true}));
}

}  // namespace
}  // namespace forest
