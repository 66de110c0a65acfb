// The daily mission: titles, values, badge and pop-up from the mission reply, the countdown on
// the virtual clock, and the claim and wheel requests against a scripted server.
#include "liveops/MissionManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "EventFixture.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "testkit/LogLines.h"

namespace forest::eventtest {
namespace {

// Mission times are in milliseconds, so an hour is 3,600,000 and the literal 2000 further down is
// two seconds.
constexpr double kHour = 3'600'000;

// An event world with one mission manager in it. The preferences are written before the manager is
// made and one frame runs after, so the manager starts with them in place and each test begins
// with a manager that has already been through a frame.
struct MissionWorld : EventWorld {
    MissionManager* m = nullptr;
    MissionWorld(const char* language = "Persian") : EventWorld(1, 1, language) {
        // 4 is beyond the tutorial step that holds the pop-up back, and a zero showRewarded leaves
        // its whole allowance. Tests of the pop-up overwrite both after construction.
        engine::Prefs::SetInt("Tutorial", 4);
        engine::Prefs::SetInt("showRewarded", 0);
        m = MakeMission();
        h.RunFrame();
    }
};

// Builds a mission reply. miss holds kind, mode and count joined by commas, progress goes under
// mis as v, and left is the time remaining because the outer time is 0. A reward of 0 stands for a
// turn of the wheel, any other for coins.
json Mission(const char* miss, int progress = 0, json extra = json::object(),
             double left = 2 * kHour) {
    json mission{{"time", left}, {"miss", miss}, {"rew1", 100}, {"rew2", 0}, {"rew3", 300}};
    // The merge comes after the defaults, so a key in extra replaces the one above: {"rew1", 900}
    // turns the 100 into 900, while status1 is simply added.
    mission.update(extra);
    return {{"time", 0}, {"mission", mission}, {"mis", {{"v", progress}}}};
}

// The title is chosen by kind and mode, then filled with the count: "2,4,3" is kind 2, mode 4,
// three times. Mode 0 names no table size in the title. A kind or mode outside the table, such as
// mode 5 or kind 6, gives an empty title and no exception.
TEST(MissionTitle, TableInBothLanguages) {
    struct Case {
        const char* miss;
        const char* language;
        const char* title;
    };
    const Case cases[] = {
        {"2,4,3", "Persian", "3 بار چهار نفره، بازی کن! "},
        {"2,4,3", "English", "Play 3 times in four players games"},
        {"1,0,2", "English", "Be the first in 2 games"},
        {"2,0,2", "English", "Play 2 times"},
        {"3,0,2", "English", "Guess 2 times"},
        {"4,0,2", "English", "Guess true 2 times"},
        {"5,0,2", "English", "Hit the opponent 2 times"},
        {"5,6,4", "Persian", "4 بار در بازی شش نفره، حریف رو بزن! "},
        {"1,5,2", "English", ""},
        {"6,0,2", "Persian", ""},
    };
    for (const auto& c : cases) {
        engine::Localization::SetLanguage(c.language);
        EXPECT_EQ(MissionManager::Title3(c.miss), c.title) << c.miss << " " << c.language;
    }
    // The language is shared by the whole process, so it is put back whatever the last row of the
    // table was.
    engine::Localization::SetLanguage("Persian");
}

using Lines = testkit::LogLines;

// A mission of three parts with a whole count is still usable when its kind or mode is unknown:
// only the title is lost. Progress 1 of 2 fills the bar to 0.5, and the countdown runs.
TEST(MissionValues, UnknownKindOrModeIsLoggedAndStillDrawsBarAndRewards) {
    // A mode outside the table, and kind and mode written as words.
    for (const char* miss : {"1,5,2", "win,city1,2"}) {
        SCOPED_TRACE(miss);
        MissionWorld w("English");
        auto sink = std::make_shared<Lines>();
        // The sink goes in after the world is built and comes out right after the call, so the
        // count of exactly one line covers GetMission alone.
        engine::SetLogSink(sink);
        w.m->GetMission(Mission(miss, 1));
        engine::SetLogSink(nullptr);
        EXPECT_EQ(Text(w.m->title), "");
        ASSERT_EQ(sink->lines.size(), 1u);
        EXPECT_NE(sink->lines[0].find(miss), std::string::npos) << sink->lines[0];
        EXPECT_EQ(Text(w.m->textBar), "1");
        EXPECT_FLOAT_EQ(w.m->bar->fillAmount(), 0.5f);
        EXPECT_EQ(Text(w.m->reward[0]), "100 coin");
        // rew2 is 0 in the default reply, hence the wheel's label and not "0 coin".
        EXPECT_EQ(Text(w.m->reward[1]), "Spin");
        EXPECT_TRUE(w.m->_timerShow);
    }
}

// The opposite of an unknown kind: here the text itself can't be split into three parts ending in
// a whole count. The exception must come before anything is drawn, which is why status1 is "r" in
// the reply, a status that would otherwise light the first claim button.
TEST(MissionValues, MalformedMissionDrawsNothingAndFailsTheFetch) {
    for (const char* miss : {"2,4", "2,4,x", "2,4,3,1", ""}) {
        SCOPED_TRACE(miss);
        MissionWorld w;
        EXPECT_THROW(w.m->GetMission(Mission(miss, 1, {{"status1", "r"}})), std::runtime_error);
        EXPECT_FALSE(w.m->_timerShow);
        EXPECT_FALSE(w.m->generate);
        EXPECT_FALSE(On(w.m->rewardButton[0]));
        EXPECT_EQ(Text(w.m->textBar), "");
    }
}

// Status "r" shows the claim button, "c" the tick, and any other value neither. Only "r" counts
// towards the badge, so r, c, x gives 1. Progress is capped at the count: 7 of 5 is drawn as 5
// with a full bar.
TEST(MissionValues, ProgressStatusesBadgeAndFirstLabels) {
    MissionWorld w;
    w.m->GetMission(Mission("2,0,5", 7, {{"status1", "r"}, {"status2", "c"}, {"status3", "x"}}));
    w.h.RunFrame();
    EXPECT_EQ(Text(w.m->textBar), "5");
    EXPECT_FLOAT_EQ(w.m->bar->fillAmount(), 1.0f);
    EXPECT_EQ(w.m->_sumAlert, 1);
    EXPECT_EQ(Text(w.m->alertText), "1");
    EXPECT_TRUE(On(w.m->alert));
    EXPECT_TRUE(On(w.m->rewardButton[0]));
    EXPECT_FALSE(On(w.m->tik[0]));
    EXPECT_TRUE(On(w.m->tik[1]));
    EXPECT_FALSE(On(w.m->rewardButton[1]));
    EXPECT_FALSE(On(w.m->rewardButton[2]));
    EXPECT_FALSE(On(w.m->tik[2]));
    EXPECT_EQ(Text(w.m->reward[0]), "100 سکه");
    EXPECT_EQ(Shows(w.m->rewardImage[0]), "Shiop Coins 02");
    EXPECT_EQ(Text(w.m->reward[1]), "گردونه شانس");
    EXPECT_EQ(Shows(w.m->rewardImage[1]), "Spinner Icon");

    // This reply carries no statuses, so the badge count must be worked out afresh (1 back to 0)
    // and not added to the old one. The bar follows as well, at 2 / 5 = 0.4.
    json next = Mission("2,0,5", 2, {{"rew1", 900}, {"rew2", 50}});
    w.m->GetMission(next);
    EXPECT_EQ(Text(w.m->textBar), "2");
    EXPECT_FLOAT_EQ(w.m->bar->fillAmount(), 0.4f);
    EXPECT_EQ(w.m->_sumAlert, 0);
    EXPECT_FALSE(On(w.m->alert));
    EXPECT_EQ(Text(w.m->reward[0]), "100 سکه");  // the first mission's labels stay
    EXPECT_EQ(Text(w.m->reward[1]), "گردونه شانس");
}

// The pop-up needs a claimable reward, fewer than three earlier showings and a tutorial step of at
// least 3. The rows sit on both sides of each limit: 2 and 3 showings, steps 2 and 3.
TEST(MissionPopUp, AtMostThreeTimesAfterTheTutorial) {
    struct Case {
        int shown, tutorial;
        bool pops;
    };
    const Case cases[] = {{0, 4, true},  {1, 4, true},  {2, 4, true},
                          {3, 4, false}, {0, 2, false}, {0, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown << " shown, tutorial " << c.tutorial);
        MissionWorld w;
        // Set after the world, whose constructor writes its own values; the manager reads both
        // when the reply arrives.
        engine::Prefs::SetInt("showRewarded", c.shown);
        engine::Prefs::SetInt("Tutorial", c.tutorial);
        w.m->GetMission(Mission("2,0,5", 1, {{"status1", "r"}}));
        EXPECT_EQ(On(w.m->popUpReward), c.pops);
        EXPECT_EQ(engine::Prefs::GetInt("showRewarded", 0), c.shown + (c.pops ? 1 : 0));
        w.m->GetMission(Mission("2,0,5", 1, {{"status1", "r"}}));  // already on: not counted
        EXPECT_EQ(engine::Prefs::GetInt("showRewarded", 0), c.shown + (c.pops ? 1 : 0));
    }
}

// 25 hours and one second, less the second that passes, leaves 25:00:00, shown as 01:00:00 because
// whole days are left out of the text.
TEST(MissionCountdown, DayPartDroppedAndZeroAsksOnce) {
    MissionWorld w;
    w.m->GetMission(Mission("2,0,5", 0, json::object(), 25 * kHour + 1000));
    // The extra hundredth carries the clock past the one-second tick.
    w.h.RunFor(1.01);
    EXPECT_EQ(Text(w.m->menuTimer), "01:00:00");
    EXPECT_EQ(Text(w.m->timer), "01:00:00");

    w.m->GetMission(Mission("2,0,5", 0, json::object(), 2000));
    // Runs three seconds beyond the end of a two-second mission, so a refetch repeated on later
    // frames would show up as a second entry.
    w.h.RunFor(5);
    EXPECT_EQ(w.refetches, (std::vector<EventRefetch>{EventRefetch::NewMission}));
    EXPECT_FALSE(w.m->_timerShow);
    EXPECT_EQ(Text(w.m->timer), "00:00:00");
}

TEST(MissionCountdown, EnabledAgainAfter30SecondsAdvancesOnce) {
    MissionWorld w;
    w.m->GetMission(Mission("2,0,5", 0, json::object(), kHour));
    w.m->gameObject()->SetActive(false);
    EXPECT_FALSE(w.m->_timerShow);
    // The wall clock jumps while the object is off and no frame runs, so the 30 seconds can only
    // come from comparing clock times, not from adding up frame times. A catch-up applied twice
    // would give 60.
    engine::Time::SetVirtualWallTime(engine::Time::UtcNow() + std::chrono::seconds(30));
    w.m->gameObject()->SetActive(true);
    EXPECT_TRUE(w.m->_timerShow);
    EXPECT_NEAR(w.m->startTime, 30, 0.05);
}

// Each row claims the second reward and answers it. Gold adds coins and refetches the mission,
// even when the amount "3x" can't be read and adds nothing. Spiner opens the wheel without a
// refetch, since the turn that follows asks for it. An error reply and a failed call each raise
// one error.
TEST(MissionClaims, RepliesAndTheGuard) {
    struct Case {
        const char* name;
        json reply;  // null: the call fails
        int errors;
        double coins;
        bool spin;
        int refetches;
    };
    const Case cases[] = {
        {"Error", {{"Error", "error"}}, 1, 0, false, 0},
        {"Empty", json::object(), 0, 0, false, 0},
        {"Gold", {{"item", {{"Gold", 300}}}}, 0, 300, false, 1},
        {"GoldNotWhole", {{"item", {{"Gold", "3x"}}}}, 0, 0, false, 1},
        {"Spiner", {{"item", {{"Spiner", true}}}}, 0, 0, true, 0},
        {"Pet", {{"item", {{"Pet", "Pet2"}, {"Sum", 1}}}}, 0, 0, false, 0},
        {"Exception", nullptr, 1, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MissionWorld w;
        w.m->GetMission(Mission("2,0,5", 5, {{"status2", "r"}}));
        w.m->getReward2();
        w.m->getReward3();  // in flight: nothing sent
        ASSERT_EQ(w.sent.size(), 1u);
        EXPECT_EQ(w.sent[0]->id, "collectRewardMission");
        EXPECT_EQ(w.sent[0]->payload, (json{{"MisNumber", "mis2"}}));
        // lastMiss follows the latest tap even when the guard stops its request, while the request
        // in flight still names mis2.
        EXPECT_EQ(w.m->lastMiss, "mis3");
        if (c.reply.is_null())
            w.Fail();
        else
            w.Answer(c.reply);
        EXPECT_EQ(w.menu.loading, 0);
        EXPECT_EQ(w.menu.errors, c.errors);
        EXPECT_DOUBLE_EQ(w.wallet->coin, c.coins);
        EXPECT_EQ(On(w.m->spin), c.spin);
        EXPECT_EQ(static_cast<int>(w.refetches.size()), c.refetches);
        EXPECT_TRUE(w.grants.empty());
        // The guard must be released after every kind of reply, failures included, or no later
        // claim could be sent.
        EXPECT_FALSE(w.m->_status);
        EXPECT_EQ(w.DesignEvents(),
                  (std::vector<std::string>{"getRewardMission:mis2", "getRewardMission:mis3"}));
        // The app-analytics service counts every tap, the one in flight too.
        EXPECT_EQ(
            platform::Analytics::AppEvents(),
            (std::vector<platform::AppEvent>{{"getRewardMission", platform::kParamItems, "mis2"},
                                             {"getRewardMission", platform::kParamItems, "mis3"}}));
    }
}

// Segments count from 0 on the wheel but from 1 in the request, and travel as text: segment 4 is
// sent as "5". The MisNumber comes from lastMiss, which a claim normally sets and this test sets
// by hand. The reply's Gold is text too and is turned into the number 250.
TEST(MissionWheel, TurnSendsTextSegmentAndNeedsGold) {
    MissionWorld w;
    w.m->lastMiss = "mis2";
    w.m->GetDailySpin(4);
    ASSERT_EQ(w.sent.size(), 1u);
    EXPECT_EQ(w.sent[0]->id, "getDailySpineMission");
    EXPECT_EQ(w.sent[0]->payload, (json{{"reward", "5"}, {"MisNumber", "mis2"}}));
    w.Answer({{"Gold", "250"}});
    EXPECT_EQ(w.turns, (std::vector<std::pair<EventScreenId, int>>{{EventScreenId::Mission, 250}}));
    EXPECT_EQ(w.refetches, (std::vector<EventRefetch>{EventRefetch::MissionAfterReward}));
    EXPECT_EQ(w.DesignEvents(), (std::vector<std::string>{"getMissionSpine"}));
    EXPECT_EQ(platform::Analytics::AppEvents(),
              (std::vector<platform::AppEvent>{{"getMissionSpine", "", ""}}));

    // A reply without Gold is a failed turn: the wheel is told, one error is shown, and the
    // refetch list keeps the single entry from the first turn.
    w.m->GetDailySpin(0);
    w.Answer(json::object());
    EXPECT_EQ(w.failedTurns, (std::vector<EventScreenId>{EventScreenId::Mission}));
    EXPECT_EQ(w.menu.errors, 1);
    EXPECT_EQ(w.refetches.size(), 1u);
    EXPECT_EQ(w.menu.loading, 0);
    EXPECT_EQ(platform::Analytics::AppEvents().size(), 1u) << "a failed turn is not counted";
}

}  // namespace
}  // namespace forest::eventtest
