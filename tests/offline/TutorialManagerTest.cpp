// The tutorial match's step script on the virtual clock: the whole match tapped through with the
// shipped dialog (each step's board calls at their seconds), the tile-tap gate, the skip with the
// server refusing, and the resume after the first dice.
#include "offline/TutorialManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "offline/TutorialRig.h"

namespace forest {
namespace {

using testing::Lines;
using testing::TutorialRig;
using Calls = std::vector<std::string>;

// Gtest's ASSERT macros need a function returning void, so a failed load is recorded with EXPECT
// and an empty list is handed back in place of an empty optional being read.
std::vector<DialogObj> ShippedLines() {
    auto lines = LoadDialog("tutorial", TutorialDialogRules());
    EXPECT_TRUE(lines.has_value());
    return lines.value_or(std::vector<DialogObj>{});
}

// Taps the dialog on, each line typed out, until the current line is `line`.
void TapTo(TutorialRig& rig, int line) {
    // The line is checked before each tap, so a dialog already there is left alone. One round
    // takes 3 s plus the 1.1 s inside TapThrough, and the guard ends the loop after 40 rounds,
    // about 164 virtual seconds, when the dialog is waiting for the script and no tap can move it.
    for (int guard = 0; guard < 40 && rig.dialog->lastString != line; ++guard) {
        rig.harness.RunFor(3);
        rig.TapThrough();
    }
    // A failed ASSERT leaves only this helper; the calling test runs on with its next statement.
    ASSERT_EQ(rig.dialog->lastString, line);
}

// One row of the match. The rows share a single rig and run in order, so each one starts from the
// board, dialog and gate that the row before it left behind; a row can't be moved or run by
// itself.
struct ScriptStep {
    const char* name;
    std::function<void(TutorialRig&)> tap;
    double seconds;  // how long the step's routine runs
    Calls board;     // the board calls, stamped from the tap
};

TEST(TutorialScript, TheWholeMatchPlaysToTheFinishPanel) {
    TutorialRig rig(ShippedLines());
    rig.Open();
    rig.harness.RunFor(1.1);
    EXPECT_TRUE(rig.dialog->bigSkip->activeSelf());
    TapTo(rig, 3);  // the question: continue or leave
    EXPECT_TRUE(rig.script->qustion->activeSelf());
    EXPECT_FALSE(rig.dialog->bigSkip->activeSelf());
    rig.dialog->ActiveSteps("step2");  // the question's continue control
    // Progress 1 is stored before any dice are rolled; the resume test starts from this same
    // value.
    EXPECT_EQ(engine::Prefs::GetInt("Tutorial"), 1);
    ASSERT_TRUE(rig.script->firstDice->activeSelf());

    // Each run time ends just past the last call expected of the step: the first dice runs 4.1 s
    // to take in "4 ZoomIn". The tile numbers come from the rig's tables. Tapping step 1 turns off
    // tileStep1 (2 to 5), walks playerWalks[0] to its last tile, 5, and at 5.5 s turns on
    // tileStep2 (6 and 18).
    const std::vector<ScriptStep> steps = {
        {"first_dice",
         [](TutorialRig& r) { r.script->FirstDiceFunction(); },
         4.1,
         {"0 Dice 5,2", "0 Roll", "3 On 2", "3 On 3", "3 On 4", "3 On 5", "4 ZoomIn"}},
        {"step1",
         [](TutorialRig& r) { r.TapTile(1); },
         5.6,
         {"0 Off 2", "0 Off 3", "0 Off 4", "0 Off 5", "0 Walk 5 1,2,3,4,5", "0 ZoomOut", "2 Deal",
          "5.5 On 6", "5.5 On 18"}},
        {"step2",
         [](TutorialRig& r) { r.TapTile(2); },
         15.1,
         {"0 Off 6", "0 Off 18", "0 Walk 18 6,18", "0 ZoomOut", "7 Deck", "10 ShowOpponent",
          "11 OpponentWalk 5 1,2,3,4,5", "13 OpponentWalk 6 6"}},
        {"double_roll",
         [](TutorialRig& r) {
             TapTo(r, 7);  // hook "step44": the turn banner and the dice button
             ASSERT_TRUE(r.script->dice->activeSelf());
             // TapTo has just run the clock on by some seconds. Marking again makes the stamps
             // count from the dice call; with only the loop's mark, "0 Dice 6,6" would carry a
             // later time.
             r.board.Mark();
             r.script->DiceFunctionDouble();
         },
         6.1,
         {"0 Dice 6,6", "0 Roll", "4 TreesOn"}},
        {"step3_jump",
         [](TutorialRig& r) { r.TapTile(3); },
         11.6,
         {"0 TreesOff", "0 Jump 48", "0 ZoomOut", "7 OpponentWalk 18 18",
          "10.5 OpponentWalk 21 19,20,21", "11.5 Banner"}},
        {"third_roll",
         [](TutorialRig& r) { r.script->DiceFunction2(); },
         3.1,
         {"0 Dice 6,6", "0 Roll", "3 On 40"}},
        {"step4",
         [](TutorialRig& r) { r.TapTile(4); },
         1.6,
         {"0 Off 40", "0 Walk 40 49,50,51,36,37,40", "0 ZoomOut", "1.5 On 46"}},
        {"step5",
         [](TutorialRig& r) { r.TapTile(5); },
         1.1,
         {"0 Off 46", "0 Walk 46 41,43,44,45,47,46", "0 ZoomOut", "1 GuessModeOff"}},
        {"guess",
         [](TutorialRig& r) { r.TapTile(6); },
         11.9,
         {"0 GuessModeOff", "0 Guess", "0 ZoomOut"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Mark comes before the tap, so the calls made inside the tap itself are stamped 0.
        rig.board.Mark();
        step.tap(rig);
        rig.harness.RunFor(step.seconds);
        // The whole list is compared, so an extra call, a missing one or a changed order fails as
        // surely as a wrong time.
        EXPECT_EQ(rig.board.calls, step.board);
        if (std::string(step.name) == "step1") {
            EXPECT_EQ(rig.dialog->lastString, 4);  // typed at 4 s
            EXPECT_TRUE(rig.script->arrowStepMove2->activeSelf());
        }
        if (std::string(step.name) == "step2") {
            EXPECT_EQ(rig.dialog->lastString, 6);
        }
        if (std::string(step.name) == "double_roll") {
            EXPECT_EQ(rig.dialog->lastString, 8);
            EXPECT_TRUE(rig.script->arrowStepMove3->activeSelf());
        }
        const std::string name = step.name;
        // Three steps are left out because no tile tap follows them: after "step2" and
        // "step3_jump" the match goes on with a dice handler, and after "guess" with the finish
        // panel.
        if (name != "step2" && name != "step3_jump" && name != "guess") {
            EXPECT_TRUE(rig.script->useTile);
        }
    }
    // The guess: progress 2 and the server told before the finish panel, 12 s after the tap.
    EXPECT_EQ(engine::Prefs::GetInt("Tutorial"), 2);
    EXPECT_EQ(rig.server.statuses, Calls{"step2"});
    EXPECT_EQ(rig.dialog->lastString, 10);
    // The guess step ran 11.9 s, so the panel must still be hidden here; the next 0.2 s carry the
    // clock to 12.1 s, past the 12 s mark.
    EXPECT_FALSE(rig.script->finish->activeSelf());
    rig.harness.RunFor(0.2);
    EXPECT_TRUE(rig.script->finish->activeSelf());
    rig.script->ReconnectSecneLoad();  // the finish panel's button
    EXPECT_EQ(rig.reloads, 1);

    EXPECT_EQ(
        platform::Analytics::Events(),
        (Calls{"Tutorial:FirstDice", "Tutorial:Move1", "Tutorial:Move2", "Tutorial:FallPlayers",
               "Tutorial:RollDice2", "Tutorial:MoveDouble", "Tutorial:RollDice3", "Tutorial:Move4",
               "Tutorial:Move5", "Tutorial:Guess", "Tutorial:FinishInGame"}));
    const auto events = platform::Analytics::AppEvents();
    // This must stop the test on a wrong size, since the front, the back and index 1 are read
    // next.
    ASSERT_EQ(events.size(), 11u);
    EXPECT_EQ(events.front(),
              (platform::AppEvent{"Tutorial", platform::kParamTutorialBegin, "FirstDice"}));
    EXPECT_EQ(events[1], (platform::AppEvent{"Tutorial", platform::kParamIndex, "Move1"}));
    EXPECT_EQ(events.back(),
              (platform::AppEvent{"Tutorial", platform::kParamTutorialComplete, "FinishInGame"}));
}

// One tap on a tile: the gate and the tile's step before it, then the board calls and the tile's
// step after it. Step 0 marks a tile already used, and an accepted tap sets its tile to 0.
struct TapCase {
    const char* name;
    bool useTile;
    int step;
    Calls board;
    int stepAfter;
};

class TutorialTileTap : public ::testing::TestWithParam<TapCase> {};

TEST_P(TutorialTileTap, PassesTheGateOnce) {
    const TapCase& c = GetParam();
    TutorialRig rig(Lines({"king"}), 2);
    rig.Open();
    rig.board.Mark();
    // The gate is set by hand after Open, so the case doesn't depend on where the opened script
    // left it.
    rig.script->useTile = c.useTile;
    rig.dialog->king->SetActive(true);
    auto* tile = TutorialRig::Object("Tile", rig.root, true)->AddComponent<ButtonTile>();
    tile->step = c.step;
    tile->OnMouseDown();
    EXPECT_EQ(rig.board.calls, c.board);
    EXPECT_EQ(tile->step, c.stepAfter);
    // An accepted tap closes the gate and hides the king; a refused one leaves both.
    const bool accepted = c.useTile && c.step != 0;
    // Traced through the cases: a closed gate stays closed, the used tile (open, step 0) is
    // refused and leaves it open, and steps 8 and 4 both close it. The unknown step 8 thus spends
    // the tap although it only zooms out.
    EXPECT_EQ(rig.script->useTile, c.useTile && !accepted);
    EXPECT_EQ(rig.dialog->king->activeSelf(), !accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Taps, TutorialTileTap,
    ::testing::Values(
        TapCase{"gate_closed", false, 1, {}, 1}, TapCase{"used_tile", true, 0, {"0 ZoomOut"}, 0},
        TapCase{"unknown_step", true, 8, {"0 ZoomOut"}, 0},
        TapCase{"step4", true, 4, {"0 Off 40", "0 Walk 40 49,50,51,36,37,40", "0 ZoomOut"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// No frame runs between the taps, and TapTile makes a new tile each time, so the second tile still
// has its step. Only the shared useTile flag can stop it, and it stops the zoom as well: the list
// holds one "0 ZoomOut".
TEST(TutorialScript, OfTwoTileTapsInOneFrameOnlyTheFirstCounts) {
    TutorialRig rig(Lines({"king"}), 2);
    rig.Open();
    rig.board.Mark();
    rig.script->useTile = true;
    rig.TapTile(1);
    rig.TapTile(2);
    EXPECT_EQ(rig.board.calls, (Calls{"0 Off 2", "0 Off 3", "0 Off 4", "0 Off 5",
                                      "0 Walk 5 1,2,3,4,5", "0 ZoomOut"}));
}

TEST(TutorialScript, TheSkipWithTheServerRefusingStillEndsInTheStartScene) {
    TutorialRig rig(Lines({"king"}));
    rig.server.fail = true;
    rig.Open();
    // The sink goes in after Open, so it holds only what the skip logs, and it is taken out again
    // before the checks.
    auto sink = std::make_shared<testing::LogLines>();
    engine::SetLogSink(sink);
    rig.script->ExitTutorial();
    rig.harness.RunFrame();
    engine::SetLogSink(nullptr);
    EXPECT_EQ(engine::Prefs::GetInt("Tutorial"), 2);
    // The recording server notes a status before it fails, so the refused call is still listed.
    EXPECT_EQ(rig.server.statuses, Calls{"step2"});
    EXPECT_TRUE(sink->Has("TutorialSet \"step2\" failed: no network"));
    EXPECT_EQ(rig.reloads, 1);
    EXPECT_EQ(platform::Analytics::Events(), Calls{"TutorialSkip"});
    EXPECT_EQ(platform::Analytics::AppEvents(),
              (std::vector<platform::AppEvent>{{"TutorialSkip", "", ""}}));
}

TEST(TutorialScript, AResumeAfterTheFirstDiceStartsAtTheDiceButton) {
    TutorialRig rig(ShippedLines(), 1);
    rig.Open();
    rig.harness.RunFor(1.1);
    EXPECT_EQ(rig.dialog->lastString, 5);
    EXPECT_EQ(rig.Label(0), "");
    EXPECT_TRUE(rig.script->firstDice->activeSelf());
    EXPECT_FALSE(rig.dialog->bigSkip->activeSelf());
    rig.TapThrough();  // the dialog waits for the script
    EXPECT_EQ(rig.dialog->lastString, 5);
    rig.board.Mark();
    rig.script->FirstDiceFunction();
    // No time has run since the handler was called, so only its immediate calls are here; the
    // tiles follow at 3 s.
    EXPECT_EQ(rig.board.calls, (Calls{"0 Dice 5,2", "0 Roll"}));
}

TEST(TutorialScript, TheUncalledHandlersAndTheCardStep) {
    TutorialRig rig(Lines(std::vector<std::string>(16, "king")), 2);
    rig.Open();
    rig.board.Mark();
    rig.script->Step4V2();
    EXPECT_TRUE(rig.script->fingerForCard->activeSelf());
    EXPECT_TRUE(rig.script->useTile);
    rig.TapTile(7);
    EXPECT_FALSE(rig.script->fingerForCard->activeSelf());
    rig.harness.RunFor(3.1);
    EXPECT_EQ(rig.board.calls, (Calls{"0 ZoomOut", "2 HideCard"}));
    EXPECT_EQ(rig.dialog->lastString, 14);

    rig.harness.RunFor(3);
    rig.script->GoToStepMove();
    EXPECT_TRUE(rig.dialog->king->activeSelf());
    rig.harness.RunFor(1.1);
    EXPECT_EQ(rig.dialog->lastString, 10);
    EXPECT_TRUE(rig.script->arrowStepMove1->activeSelf());
}

}  // namespace
}  // namespace forest
