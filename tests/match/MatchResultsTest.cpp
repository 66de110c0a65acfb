/*
 * Checks what the hub does when a match result arrives and when the player then returns to the
 * main menu. A result passes through Dispatch and ends in a panel, the stored coinReward, the
 * winnerMan and loserMan flags and the reporting calls in Log(). Op 6 and op 6666 name winners and
 * losers, while op 66 also moves and labels the players placed first and second. winnerMan later
 * feeds ShowMainMenu, which may ask for a rating. Hub, preferences and random source persist
 * between cases, so the tests reset them by hand.
 */
#include "match/NakamaManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatchHubFixture.h"
#include "engine/Random.h"

namespace forest::matchtest {
namespace {

using Calls = std::vector<std::string>;
using MatchResultsTest = MatchHubTest;

// Persian for "first person", the label op 66 puts on the winner's face and profile.
const std::string kFirst = "نفر اول";
// Persian for "second person". There is no third label, because op 66 leaves the third player
// unlabelled and in place.
const std::string kSecond = "نفر دوم";

// Progression gets the table name and prize on a win, and fail with 0 on a loss. AddWin is
// expected for a first place on a city table, not for a second or third. Attribution carries a
// number that differs from the table's for city1, which gives 2, and matches it for city4 and
// city6; friends and event1 give none.
TEST_F(MatchResultsTest, ResultStatesShowThePanelKeepThePrizeAndCountTheWin) {
    struct Case {
        const char* name;
        std::int64_t op;
        std::string table;
        std::string body;   // names: "me" own, "bob" seat 1, "cat" seat 2
        // nullptr stands for a result that does not name this player: no panel, no flag and no
        // call are expected.
        const char* panel;  // shown panel, or nullptr
        // Expected for a first or second place under op 66. The third place, the losers and the
        // other ops get the single button.
        bool doubleButton = false;
        // The amount on the panel is separate from the amount stored: a loser under op 6 or 66
        // still sees 120 while nothing is saved, and op 6666 shows 0 despite a Reward of 120.
        std::string shownReward = "120";
        int coinReward = -1;  // -1: not stored
        bool winner = false;
        bool loser = false;
        // Expected after a win under op 6 or 6666, but not under op 66.
        bool underTurn = false;
        // Empty by default, which is itself a check: a 6666 win or an unnamed player must cause no
        // logged call.
        Calls expected{};
    };
    const Case cases[] = {
        {.name = "6 first city1",
         .op = 6,
         .table = "city1",
         .body = R"({"WinerId1":"me","LoserId1":"bob","Reward":120})",
         .panel = "wining1",
         .coinReward = 120,
         .winner = true,
         .underTurn = true,
         .expected = {"Progression(complete,city1,120)", "AddWin(Win2)",
                      "Attribution(match_win_2)"}},
        {.name = "6 second city4",
         .op = 6,
         .table = "city4",
         .body = R"({"WinerId1":"bob","WinerId2":"me","Reward":120})",
         .panel = "wining2",
         .coinReward = 120,
         .winner = true,
         .underTurn = true,
         .expected = {"Progression(complete,city4,120)", "Attribution(match_win_4)"}},
        {.name = "6 third city6",
         .op = 6,
         .table = "city6",
         .body = R"({"WinerId1":"bob","WinerId2":"cat","WinerId3":"me","Reward":120})",
         .panel = "wining3",
         .coinReward = 120,
         .winner = true,
         .underTurn = true,
         .expected = {"Progression(complete,city6,120)", "Attribution(match_win_6)"}},
        {.name = "6 loser city1",
         .op = 6,
         .table = "city1",
         .body = R"({"WinerId1":"bob","LoserId2":"me","Reward":120})",
         .panel = "loser",
         .loser = true,
         .expected = {"Progression(fail,city1,0)", "Attribution(match_loss_2)"}},
        {.name = "6 not named",
         .op = 6,
         .table = "city1",
         .body = R"({"WinerId1":"bob","LoserId1":"cat","Reward":120})",
         .panel = nullptr},
        {.name = "6 first friends",
         .op = 6,
         .table = "friends",
         .body = R"({"WinerId1":"me","Reward":120})",
         .panel = "wining1",
         .coinReward = 120,
         .winner = true,
         .underTurn = true,
         .expected = {"Progression(complete,friends,120)"}},
        {.name = "6 first event1",
         .op = 6,
         .table = "event1",
         .body = R"({"WinerId1":"me","Reward":120})",
         .panel = "wining1",
         .coinReward = 120,
         .winner = true,
         .underTurn = true,
         .expected = {"Progression(complete,event1,120)"}},
        {.name = "66 first city4",
         .op = 66,
         .table = "city4",
         .body = R"({"WinerId1":"me","WinerId2":"bob","WinerId3":"cat","Reward":120})",
         .panel = "wining1",
         .doubleButton = true,
         .coinReward = 120,
         .winner = true,
         .expected = {"PlayerFace(me).SetCharacterText(" + kFirst + ")",
                      "Profile(myPanel).SetTextInfo(" + kFirst + ")", "move(me).GoToStart()",
                      "Progression(complete,city4,120)", "AddWin(Win4)", "Attribution(match_win_4)",
                      "AiManager(p1).GoToStart()",
                      "PlayerFace(p1).SetCharacterText(" + kSecond + ")",
                      "Profile(panel1).SetTextInfo(" + kSecond + ")"}},
        {.name = "66 second city6",
         .op = 66,
         .table = "city6",
         .body = R"({"WinerId1":"bob","WinerId2":"me","Reward":120})",
         .panel = "wining2",
         .doubleButton = true,
         .coinReward = 120,
         .winner = true,
         .expected = {"AiManager(p1).GoToStart()",
                      "PlayerFace(p1).SetCharacterText(" + kFirst + ")",
                      "Profile(panel1).SetTextInfo(" + kFirst + ")",
                      "PlayerFace(me).SetCharacterText(" + kSecond + ")",
                      "Profile(myPanel).SetTextInfo(" + kSecond + ")", "move(me).GoToStart()",
                      "Progression(complete,city6,120)", "Attribution(match_win_6)"}},
        {.name = "66 third stays where it is",
         .op = 66,
         .table = "city1",
         .body = R"({"WinerId1":"bob","WinerId2":"cat","WinerId3":"me","Reward":120})",
         .panel = "wining3",
         .coinReward = 120,
         .winner = true,
         .expected = {"AiManager(p1).GoToStart()",
                      "PlayerFace(p1).SetCharacterText(" + kFirst + ")",
                      "Profile(panel1).SetTextInfo(" + kFirst + ")", "AiManager(p2).GoToStart()",
                      "PlayerFace(p2).SetCharacterText(" + kSecond + ")",
                      "Profile(panel2).SetTextInfo(" + kSecond + ")",
                      "Progression(complete,city1,120)", "Attribution(match_win_2)"}},
        {.name = "66 unplaced with a third place",
         .op = 66,
         .table = "city1",
         .body = R"({"WinerId1":"bob","WinerId3":"cat","Reward":120})",
         .panel = "loser",
         .loser = true,
         .expected = {"AiManager(p1).GoToStart()",
                      "PlayerFace(p1).SetCharacterText(" + kFirst + ")",
                      "Profile(panel1).SetTextInfo(" + kFirst + ")", "Progression(fail,city1,0)",
                      "Attribution(match_loss_2)"}},
        {.name = "66 unplaced without a third place",
         .op = 66,
         .table = "city1",
         .body = R"({"WinerId1":"bob","WinerId2":"cat","Reward":120})",
         .panel = "loser",
         .loser = true,
         .expected = {"AiManager(p1).GoToStart()",
                      "PlayerFace(p1).SetCharacterText(" + kFirst + ")",
                      "Profile(panel1).SetTextInfo(" + kFirst + ")", "AiManager(p2).GoToStart()",
                      "PlayerFace(p2).SetCharacterText(" + kSecond + ")",
                      "Profile(panel2).SetTextInfo(" + kSecond + ")", "Progression(fail,city1,0)",
                      "Attribution(match_loss_2)"}},
        {.name = "6666 win stores no prize",
         .op = 6666,
         .table = "event1",
         .body = R"({"WinerId1":"me","LoserId1":"bob","Reward":120})",
         .panel = "winingEvent",
         .shownReward = "0",
         .winner = true,
         .underTurn = true},
        {.name = "6666 loss",
         .op = 6666,
         .table = "event1",
         .body = R"({"WinerId1":"bob","LoserId1":"me","Reward":120})",
         .panel = "loser",
         .shownReward = "0",
         .loser = true,
         .expected = {"Progression(fail,event1,0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One hub serves all cases, so the previous match is torn down first; googletest calls
        // TearDown once more after the body.
        TearDown();
        hub->ResetNakama();
        // Panels keep their active state between cases; one left open would be counted as a second
        // panel below.
        for (auto* p :
             {&hub->wining1, &hub->wining2, &hub->wining3, &hub->winingEvent, &hub->loser})
            (*p)->gameObject()->SetActive(false);
        controller->myUnderTurn = false;
        // With the key gone, GetInt falls back to -1, so "not stored" can be told from a stored 0.
        engine::Prefs::DeleteKey("coinReward");
        // me takes seat 0, so bob is p1 and cat is p2 in the expected calls.
        StartMatch({"me", "bob", "cat"}, 5, c.table);

        Dispatch(c.op, c.body);

        EXPECT_EQ(Log(), c.expected);
        const EndGameHandler* shown = nullptr;
        for (auto* p :
             {&hub->wining1, &hub->wining2, &hub->wining3, &hub->winingEvent, &hub->loser}) {
            if (!Shown(*p)) continue;
            // shown is still null at the first visible panel; a second visible one finds it set
            // and fails here.
            EXPECT_EQ(shown, nullptr) << "one panel at most";
            shown = p->TryGet();
        }
        if (!c.panel) {
            EXPECT_EQ(shown, nullptr);
        } else {
            // ASSERT leaves the test at once, which keeps the lines below from dereferencing a
            // null panel, but the remaining cases are then not run.
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->gameObject()->name(), c.panel);
            EXPECT_EQ(shown->doubleButton->activeSelf(), c.doubleButton);
            // The two buttons exclude each other, so exactly one is active on a shown panel.
            EXPECT_EQ(shown->singleButton->activeSelf(), !c.doubleButton);
            EXPECT_EQ(shown->reward->text(), c.shownReward);
        }
        EXPECT_EQ(engine::Prefs::GetInt("coinReward", -1), c.coinReward);
        EXPECT_EQ(hub->winnerMan, c.winner);
        EXPECT_EQ(hub->loserMan, c.loser);
        EXPECT_EQ(controller->myUnderTurn, c.underTurn);
    }
}

// The first result wins: the later one stores no 5 over the 80, opens no loser panel and logs
// nothing, and just makes exit visible.
TEST_F(MatchResultsTest, ASecondResultAfterAShownOneOnlyShowsExit) {
    StartMatch({"me", "bob"});
    Dispatch(MatchOpCode::Result, R"({"WinerId1":"me","Reward":80})");
    // Drops the calls of the first result, so the empty list below speaks for the second one
    // alone.
    Log().clear();
    Dispatch(MatchOpCode::Result, R"({"LoserId1":"me","Reward":5})");
    EXPECT_EQ(Log(), Calls{});
    EXPECT_TRUE(Active(hub->exit));
    EXPECT_FALSE(Shown(hub->loser));
    EXPECT_EQ(engine::Prefs::GetInt("coinReward"), 80);
}

// Makes random draws predictable. The pick is returned without regard to the requested range, so a
// test must choose one that the caller can handle.
class FixedPick : public engine::RandomSource {
  public:
    explicit FixedPick(int pick) : pick_(pick) {}
    int NextInt(int, int) override { return pick_; }
    float NextFloat(float min, float) override { return min; }

  private:
    int pick_;
};

// The prompt needs a win, a pick of 0, RateBool set and a Rated count below 3. Each prompt adds
// one to Rated: a count of 2 still prompts and becomes 3, and 3 blocks it from then on.
TEST_F(MatchResultsTest, RatingPromptOnlyAfterAWinOnAZeroPickWhenAllowedAndAtMostThreeTimes) {
    struct Case {
        const char* name;
        bool winner;
        int pick;
        bool allowed;
        int rated;
        bool shown;
    };
    const Case cases[] = {
        {"win, 0, allowed, rated 2", true, 0, true, 2, true},
        {"win, 0, allowed, rated 3", true, 0, true, 3, false},
        {"win, 1, allowed", true, 1, true, 0, false},
        {"win, 0, not allowed", true, 0, false, 0, false},
        {"loss", false, 0, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Random::SetSource(std::make_shared<FixedPick>(c.pick));
        // No match is started here, so the log is emptied by hand; a Rate() from the first case
        // would otherwise count for the next.
        Log().clear();
        engine::Prefs::SetInt("Rated", c.rated);
        hub->winnerMan = c.winner;
        hub->RateBool = c.allowed;
        hub->ShowMainMenu();
        // Lets work queued for the main thread run before the log and the counter are read.
        engine::MainThread::Drain();
        const bool rated = std::find(Log().begin(), Log().end(), "Rate()") != Log().end();
        EXPECT_EQ(rated, c.shown);
        // Also covers the refusals, where the count must stay as it was set.
        EXPECT_EQ(engine::Prefs::GetInt("Rated"), c.rated + (c.shown ? 1 : 0));
    }
    // The source is static and would outlive this test, leaving later tests with the last fixed
    // pick.
    engine::Random::SetSource(nullptr);
}

}  // namespace
}  // namespace forest::matchtest
