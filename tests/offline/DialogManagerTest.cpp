// The tutorial match's dialog: the opening by stored progress, typing and advancing, speaker
// changes, the profile line, hooks, the king's fixed lines, and the dialog files' checks.
#include "offline/DialogManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Localization.h"
#include "offline/TutorialRig.h"

namespace forest {
namespace {

using testing::Lines;
using testing::LineText;
using testing::TutorialRig;

// Builds n entries that are all spoken by the king, for tests that care about line numbers and not
// about speakers. Some tests then overwrite single entries with hooks.
std::vector<std::string> Kings(int n) {
    return std::vector<std::string>(static_cast<std::size_t>(n), "king");
}

// One stored progress value and what the opening should leave behind. An empty typed means that
// the opening types nothing into the king's label.
struct OpeningCase {
    const char* name;
    int progress;
    const char* language;
    std::string typed;  // label 0 after 1.1 s
    int lastString;
    bool firstDice;
    bool bigSkip;
    int progressAfter;
};

class DialogOpening : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(DialogOpening, BranchesOnTheStoredProgress) {
    const OpeningCase& c = GetParam();
    TutorialRig rig(Lines(Kings(8)), c.progress);
    // Set before Open, so the first line is typed in the case's language.
    engine::Localization::SetLanguage(c.language);
    rig.Open();
    rig.harness.RunFor(0.5);
    EXPECT_EQ(rig.Label(0), "") << "nothing is typed before 1 s";
    rig.harness.RunFor(0.6);
    // Finishes the line at once, so the whole text can be compared at 1.1 s. Where nothing was
    // typed, the label stays empty.
    rig.Writer(0).Complete();
    EXPECT_EQ(rig.Label(0), c.typed);
    EXPECT_EQ(rig.dialog->lastString, c.lastString);
    EXPECT_EQ(rig.script->firstDice->activeSelf(), c.firstDice);
    EXPECT_EQ(rig.dialog->bigSkip->activeSelf(), c.bigSkip);
    EXPECT_EQ(engine::Prefs::GetInt("Tutorial"), c.progressAfter);
    EXPECT_EQ(rig.board.calls.front(), "0 SetSound");
    // Activating the board again starts nothing more.
    rig.root->SetActive(false);
    rig.root->SetActive(true);
    EXPECT_EQ(rig.board.calls.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Progress, DialogOpening,
    ::testing::Values(OpeningCase{"new_english", 0, "English", LineText('e', 0), 0, false, true, 0},
                      OpeningCase{"new_persian", 0, "Persian", LineText('p', 0), 0, false, true, 0},
                      OpeningCase{"resumed", 1, "English", "", 5, true, false, 1},
                      OpeningCase{"match_done", 2, "English", "", 0, false, false, 2},
                      OpeningCase{"hints_done", 4, "English", "", 0, false, false, 4},
                      OpeningCase{"finished", 5, "English", "", 0, false, false, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DialogManager, ATapCompletesTheLineTheNextAdvancesAndTheLineTypesOneSecondLater) {
    // The order covers both kinds of advance: king to king and red to red keep the portrait, while
    // king to red and red to blue switch it.
    TutorialRig rig(Lines({"king", "king", "red", "red", "blue"}));
    rig.Open();
    rig.harness.RunFor(1.05);
    ASSERT_TRUE(rig.Writer(0).isTyping());
    rig.dialog->Skip();
    EXPECT_FALSE(rig.Writer(0).isTyping());
    EXPECT_EQ(rig.dialog->lastString, 0);

    // Same speaker: the portrait stays, the label is cleared and types a second later.
    rig.dialog->Skip();
    EXPECT_EQ(rig.dialog->lastString, 1);
    EXPECT_EQ(rig.Label(0), "");
    EXPECT_EQ(rig.Portraits(), "k");
    // 0.9 s and then 0.2 s straddle the one-second delay, so the tap in between falls while the
    // label is still empty.
    rig.harness.RunFor(0.9);
    EXPECT_EQ(rig.Label(0), "");
    rig.dialog->Skip();  // no tap counts until the line types
    EXPECT_EQ(rig.dialog->lastString, 1);
    rig.harness.RunFor(0.2);
    EXPECT_EQ(rig.Label(0), LineText('e', 1));
    // Long enough for the line to finish. Otherwise the next Skip would complete the line instead
    // of advancing.
    rig.harness.RunFor(3);

    // Another speaker: the portrait switches, the line goes to that speaker's label.
    rig.dialog->Skip();
    EXPECT_EQ(rig.Portraits(), "r");
    // Speaker numbers double as label numbers: king 0, princes 1, red 2, blue 3.
    EXPECT_EQ(rig.dialog->lastSpeaker, 2);
    rig.harness.RunFor(1.1);
    EXPECT_EQ(rig.Label(2), LineText('e', 2));
    rig.harness.RunFor(3);
    rig.TapThrough();
    EXPECT_EQ(rig.Portraits(), "r");
    rig.harness.RunFor(3);
    rig.TapThrough();
    EXPECT_EQ(rig.Portraits(), "b");
    EXPECT_EQ(rig.Label(3), LineText('e', 4));
}

TEST(DialogManager, PastTheLastLineATapDoesNothing) {
    TutorialRig rig(Lines({"king", "princes"}));
    rig.Open();
    rig.harness.RunFor(4);
    rig.TapThrough();
    rig.harness.RunFor(3);
    ASSERT_EQ(rig.dialog->lastString, 1);
    rig.TapThrough();
    rig.TapThrough();
    EXPECT_EQ(rig.Label(1), LineText('e', 1));
    EXPECT_EQ(rig.Portraits(), "p");
    EXPECT_FALSE(rig.dialog->_skip);
}

TEST(DialogManager, AnUnknownSpeakerHidesEveryPortraitAndKeepsTheLabel) {
    TutorialRig rig(Lines({"princes", "queen"}));
    rig.Open();
    rig.harness.RunFor(1.1);
    // Makes speaker 1 the last known one. The unknown name that follows has no label of its own,
    // so its line is typed into this speaker's label.
    rig.dialog->ActiveSpeaker("princes");
    rig.harness.RunFor(3);
    rig.TapThrough();
    EXPECT_EQ(rig.Portraits(), "");
    EXPECT_EQ(rig.dialog->lastSpeaker, 1);
    EXPECT_EQ(rig.Label(1), LineText('e', 1));
}

TEST(DialogManager, TheProfileComesInWhenTheDialogReachesLine28BeforeTheLineTypes) {
    std::vector<std::string> speakers = Kings(30);
    speakers[27] = "step4";  // a hook just before: line 28 starts with a fixed line's tap
    TutorialRig rig(Lines(speakers));
    rig.Open();
    rig.dialog->lastString = 27;
    rig.dialog->_skip = true;
    rig.dialog->Skip();
    EXPECT_TRUE(rig.script->profilePlayer->activeSelf());
    // The profile is already up while the label is still empty, which shows that it comes with the
    // advance and does not wait for the typing a second later.
    EXPECT_EQ(rig.Label(0), "");
    rig.harness.RunFor(1.1);
    EXPECT_EQ(rig.Label(0), LineText('e', 28));
}

TEST(DialogManager, AfterAHookTapsWaitUntilTheScriptTypesALine) {
    TutorialRig rig(Lines({"king", "step4", "king", "king", "king", "king"}));
    rig.Open();
    rig.harness.RunFor(4);
    rig.TapThrough();
    ASSERT_EQ(rig.dialog->lastString, 1);
    for (int i = 0; i < 3; ++i) rig.TapThrough();
    EXPECT_EQ(rig.dialog->lastString, 1);
    rig.dialog->Step10();
    EXPECT_EQ(rig.dialog->lastString, 4);
    EXPECT_TRUE(rig.script->useTile);
    rig.harness.RunFor(3);
    rig.TapThrough();
    EXPECT_EQ(rig.dialog->lastString, 5);
}

TEST(DialogManager, Step8WhileALineTypesChangesNothing) {
    TutorialRig rig(Lines(Kings(12)), 2);
    rig.Open();
    rig.dialog->Step10();
    // Step10 has just set this to true. It is cleared so that a Step8 that wrongly ran during
    // typing would show up in the checks.
    rig.script->useTile = false;
    rig.dialog->Step8();
    EXPECT_EQ(rig.dialog->lastString, 4);
    EXPECT_FALSE(rig.script->arrowStepMove1->activeSelf());
    EXPECT_FALSE(rig.script->useTile);
    rig.harness.RunFor(3);
    // The same call works once the line has finished: it moves from 4 to 10, shows the arrow and
    // allows tiles.
    rig.dialog->Step8();
    EXPECT_EQ(rig.dialog->lastString, 10);
    EXPECT_TRUE(rig.script->arrowStepMove1->activeSelf());
    EXPECT_TRUE(rig.script->useTile);
    EXPECT_EQ(rig.Portraits(), "k");
}

TEST(DialogManager, TheKingsFixedLines) {
    TutorialRig rig(Lines(Kings(16)), 2);
    rig.Open();
    // Pairs an operation with the line it must type, wherever the dialog stands. The last pair
    // goes backwards, from 14 to 10.
    struct Fixed {
        void (DialogManager::*op)();
        int line;
    };
    for (const Fixed f : {Fixed{&DialogManager::Step6, 6}, Fixed{&DialogManager::Step22, 8},
                          Fixed{&DialogManager::Step14, 14}, Fixed{&DialogManager::Step27, 10}}) {
        // Puts another speaker up first, so the return to the king's portrait and label can be
        // seen.
        rig.dialog->ActiveSpeaker("red");
        (rig.dialog->*f.op)();
        // No frames have run since the call: these lines start typing at once, without the
        // one-second wait of a normal advance.
        rig.Writer(0).Complete();
        EXPECT_EQ(rig.Label(0), LineText('e', static_cast<std::size_t>(f.line)));
        EXPECT_EQ(rig.dialog->lastString, f.line);
        EXPECT_EQ(rig.dialog->lastSpeaker, 0);
        EXPECT_TRUE(rig.dialog->king->activeSelf());
    }
    // Step6 also brings back bigSkip, so it is hidden first to make that visible.
    rig.dialog->bigSkip->SetActive(false);
    rig.dialog->Step6();
    EXPECT_TRUE(rig.dialog->bigSkip->activeSelf());
}

TEST(DialogManager, AFixedLineOutsideTheListIsLoggedAndTypesNothing) {
    TutorialRig rig(Lines(Kings(3)));
    rig.Open();
    rig.harness.RunFor(4);
    rig.dialog->_skip = false;
    auto sink = std::make_shared<testing::LogLines>();
    engine::SetLogSink(sink);
    rig.dialog->Step22();
    engine::SetLogSink(nullptr);
    EXPECT_TRUE(sink->Has("no line 8"));
    EXPECT_EQ(rig.Label(0), "");
    EXPECT_FALSE(rig.dialog->_skip);
}

// The defaults describe a hook without any effect beyond hiding the portraits: bigSkip and qustion
// stay on as the test set them, and the rest stays off. A case therefore names just what its hook
// changes.
struct HookCase {
    const char* hook;
    bool bigSkip = true;
    bool qustion = true;
    bool firstDice = false;
    bool arrow1 = false;
    bool arrow3 = false;
    bool useTile = false;
    bool finish = false;
    bool dice = false;
    bool banner = false;
    int progress = 0;
};

class DialogHook : public ::testing::TestWithParam<HookCase> {};

TEST_P(DialogHook, RunsItsEffectAfterHidingThePortraits) {
    const HookCase& c = GetParam();
    TutorialRig rig(Lines(Kings(3)));
    rig.Open();
    // Whatever a hook might hide is shown first, along with two portraits, so that hiding leaves a
    // trace.
    rig.dialog->bigSkip->SetActive(true);
    rig.script->qustion->SetActive(true);
    rig.script->profilePlayer->SetActive(true);
    rig.dialog->king->SetActive(true);
    rig.dialog->red->SetActive(true);
    // From here the list holds just the hook's own calls. The opening's "0 SetSound" would
    // otherwise break the exact comparison below.
    rig.board.Mark();
    rig.dialog->ActiveSteps(c.hook);
    EXPECT_EQ(rig.Portraits(), "");
    EXPECT_EQ(rig.dialog->bigSkip->activeSelf(), c.bigSkip);
    EXPECT_EQ(rig.script->qustion->activeSelf(), c.qustion);
    EXPECT_EQ(rig.script->firstDice->activeSelf(), c.firstDice);
    EXPECT_EQ(rig.script->arrowStepMove1->activeSelf(), c.arrow1);
    EXPECT_EQ(rig.script->arrowStepMove3->activeSelf(), c.arrow3);
    EXPECT_EQ(rig.script->useTile, c.useTile);
    EXPECT_EQ(rig.script->finish->activeSelf(), c.finish);
    // The profile goes away exactly when the finish screen appears, which among these cases is
    // "step6".
    EXPECT_EQ(rig.script->profilePlayer->activeSelf(), !c.finish);
    EXPECT_EQ(rig.script->dice->activeSelf(), c.dice);
    EXPECT_EQ(rig.board.calls,
              c.banner ? std::vector<std::string>{"0 Banner"} : std::vector<std::string>{});
    EXPECT_EQ(engine::Prefs::GetInt("Tutorial"), c.progress);
}

// "step2" stores progress 1, the value from which the opening later resumes with firstDice.
// "step4" and the unknown "step9" hide the portraits and do nothing else.
INSTANTIATE_TEST_SUITE_P(
    Hooks, DialogHook,
    ::testing::Values(HookCase{.hook = "step1", .bigSkip = false},
                      HookCase{.hook = "step2", .qustion = false, .firstDice = true, .progress = 1},
                      HookCase{.hook = "step3", .arrow1 = true, .useTile = true},
                      HookCase{.hook = "step4"},
                      HookCase{.hook = "step5", .arrow3 = true, .useTile = true},
                      HookCase{.hook = "step6", .finish = true},
                      HookCase{.hook = "step44", .bigSkip = false, .dice = true, .banner = true},
                      HookCase{.hook = "step9"}),
    [](const auto& info) { return std::string(info.param.hook); });

TEST(DialogFile, TheShippedDialogsMeetTheirRules) {
    const auto tutorial = LoadDialog("tutorial", TutorialDialogRules());
    ASSERT_TRUE(tutorial.has_value());
    EXPECT_GE(tutorial->size(), 29u);
    for (const auto& line : *tutorial) {
        // A hook carries a step name in place of a speaker, so the speaker and text checks apply
        // to spoken lines alone.
        if (IsHook(line)) continue;
        EXPECT_GE(SpeakerIndex(line.Speaker), 0) << line.Speaker;
        EXPECT_FALSE(line.Dialog.empty());
        EXPECT_FALSE(line.DialogEn.empty());
    }
    const auto lobby = LoadDialog("lobby", LobbyDialogRules());
    ASSERT_TRUE(lobby.has_value());
    EXPECT_EQ(lobby->front().Speaker, "princes");
}

// A file text that must be refused, and the message that should be found in the log.
struct BadFile {
    const char* name;
    std::string text;
    const char* logged;
};

class DialogFileRefused : public ::testing::TestWithParam<BadFile> {};

// Builds a dialog file with the same dummy texts for each speaker; {"king"} gives
// {"lines":[{"Dialog":"d","DialogEn":"e","Speaker":"king"}]}. Names are inserted without escaping,
// so they must not contain quotes or backslashes.
std::string File(std::vector<std::string> speakers) {
    std::string lines;
    for (const auto& s : speakers) {
        if (!lines.empty()) lines += ",";
        lines += std::string(R"({"Dialog":"d","DialogEn":"e","Speaker":")") + s + "\"}";
    }
    return R"({"lines":[)" + lines + "]}";
}

// The smallest list the tutorial rules accept in these tests: 29 entries with hooks at 3 and 7,
// clear of the fixed lines such as 6, 8, 10 and 14. The refusal cases change one entry of it.
std::vector<std::string> GoodSpeakers() {
    std::vector<std::string> s = Kings(29);
    s[3] = "step1";
    s[7] = "step44";
    return s;
}

TEST_P(DialogFileRefused, IsLoggedAndNotUsed) {
    auto sink = std::make_shared<testing::LogLines>();
    engine::SetLogSink(sink);
    const auto lines = ParseDialog(GetParam().text, TutorialDialogRules(), "t.json");
    engine::SetLogSink(nullptr);
    // One broken rule refuses the whole file; the caller gets no partial list.
    EXPECT_FALSE(lines.has_value());
    EXPECT_TRUE(sink->Has(GetParam().logged)) << (sink->lines.empty() ? "" : sink->lines[0]);
}

INSTANTIATE_TEST_SUITE_P(Files, DialogFileRefused,
                         ::testing::Values(BadFile{"not_json", "{", "not a JSON object"},
                                           BadFile{"no_lines", R"({"line":[]})",
                                                   "no \"lines\" list"},
                                           BadFile{"line_not_an_object", R"({"lines":[1]})",
                                                   "line 0 is not a dialog line"},
                                           BadFile{"short", File(Kings(28)), "needs 29 lines"},
                                           BadFile{"fixed_line_a_hook",
                                                   [] {
                                                       auto s = GoodSpeakers();
                                                       s[10] = "step5";
                                                       return File(s);
                                                   }(),
                                                   "line 10 must be a spoken line"},
                                           BadFile{"no_step44",
                                                   [] {
                                                       auto s = GoodSpeakers();
                                                       // Replaces the only "step44" but keeps 29 entries,
                                                       // so the missing hook is the reason for the refusal
                                                       // and not the length.
                                                       s[7] = "king";
                                                       return File(s);
                                                   }(),
                                                   "no \"step44\" hook"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart to the refusals: the unchanged list parses, so the cases built from it fail
// because of their single change.
TEST(DialogFile, AWellFormedFileParses) {
    const auto lines = ParseDialog(File(GoodSpeakers()), TutorialDialogRules(), "t.json");
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(lines->size(), 29u);
}

}  // namespace
}  // namespace forest
