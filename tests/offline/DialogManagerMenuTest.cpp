// The lobby's hints and name prompt: the first finger whatever the panel's state, the finger
// chain and its end with and without the server, the prompt's timing and taps, its pointer
// chain, and the lobby's hooks.
#include "offline/DialogManagerMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "offline/TutorialRig.h"

namespace forest {
namespace {

using testing::Lines;
using testing::LineText;
using Calls = std::vector<std::string>;

// Keeps the calls in order by name. The tests compare the whole list, so an extra or repeated call
// fails them as surely as a missing one.
class RecordingLobbyMenu final : public LobbyMenu {
  public:
    Calls calls;
    void ShowPlayButtons() override { calls.push_back("ShowPlayButtons"); }
    void HideProfile() override { calls.push_back("HideProfile"); }
};

// Members are built in declaration order, so the harness exists before the first GameObject is
// created, and menu and server exist before Bind receives their addresses.
struct LobbyRig {
    testkit::Harness harness{0.01};
    RecordingLobbyMenu menu;
    testing::RecordingTutorialServer server;
    engine::GameObject* root = engine::GameObject::Create("Lobby");
    DialogManagerMenu* hints = root->AddComponent<DialogManagerMenu>();

    explicit LobbyRig(int progress = 2) {
        // Recorded events outlive a test. Without the clear, an earlier test's events would break
        // the exact list comparisons below.
        platform::Analytics::Clear();
        engine::Localization::SetLanguage("English");
        engine::Prefs::SetInt("Tutorial", progress);
        // Two lines by one speaker, then a hook: enough to walk the name prompt from its first
        // line to the first finger.
        hints->dialog = Lines({"princes", "princes", "step2"});
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* label = testing::TutorialRig::Object("Label", root, true);
            hints->text[static_cast<std::size_t>(i)] =
                engine::Ref<engine::RtlText>(label->AddComponent<engine::RtlText>());
            // The typewriter sits on the same object as the text, because Typing() finds it
            // through the text's gameObject().
            label->AddComponent<engine::Typewriter>();
        }
        for (auto* p :
             {&hints->king, &hints->princes, &hints->red, &hints->blue, &hints->panel,
              &hints->profile, &hints->changeName, &hints->changeNameButton, &hints->menuFinger1,
              &hints->menuFinger2, &hints->menuFinger3, &hints->menuFinger4}) {
            *p = engine::Ref<engine::GameObject>(testing::TutorialRig::Object("Shown", root));
        }
        hints->Bind(&menu, &server);
    }
    // The language is global state, so Persian is put back for whichever test runs next.
    ~LobbyRig() { engine::Localization::SetLanguage(engine::Localization::kPersian); }

    // The fingers shown, as "1".."4".
    std::string Fingers() const {
        std::string s;
        const engine::Ref<engine::GameObject>* f[] = {&hints->menuFinger1, &hints->menuFinger2,
                                                      &hints->menuFinger3, &hints->menuFinger4};
        // Goes in finger order: fingers 2 and 4 up would give "24", and none up gives an empty
        // string. One comparison thus checks both what is shown and what is hidden.
        for (int i = 0; i < 4; ++i) {
            if ((*f[i])->activeSelf()) s += std::to_string(i + 1);
        }
        return s;
    }
    std::string Label(int i) const { return hints->text[static_cast<std::size_t>(i)]->text(); }
    bool Typing(int i) const {
        return hints->text[static_cast<std::size_t>(i)]
            ->gameObject()
            ->GetComponent<engine::Typewriter>()
            ->isTyping();
    }
};

struct StartCase {
    const char* name;
    bool panelBefore;
    bool othersBefore;  // fingers 2 to 4
    std::string fingers;
};

class LobbyStart : public ::testing::TestWithParam<StartCase> {};

// StartMenu turns finger 1 on but does not turn the others off, so fingers that were already up
// stay up and the third case expects "1234". The panel ends hidden even when it was shown before.
TEST_P(LobbyStart, ShowsTheFirstFingerAndLeavesThePanelHidden) {
    const StartCase& c = GetParam();
    LobbyRig rig;
    rig.hints->panel->SetActive(c.panelBefore);
    for (auto* f : {&rig.hints->menuFinger2, &rig.hints->menuFinger3, &rig.hints->menuFinger4}) {
        (*f)->SetActive(c.othersBefore);
    }
    rig.hints->StartMenu();
    EXPECT_EQ(rig.Fingers(), c.fingers);
    EXPECT_FALSE(rig.hints->panel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Panel, LobbyStart,
                         ::testing::Values(StartCase{"panel_hidden", false, false, "1"},
                                           StartCase{"panel_shown", true, false, "1"},
                                           StartCase{"other_fingers_up", true, true, "1234"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LobbyHints, TheFourFingersEndInThePlayButtonsAndTheServerTold) {
    LobbyRig rig;
    rig.hints->StartMenu();
    rig.hints->Finger1Click();
    EXPECT_EQ(rig.Fingers(), "2");
    rig.hints->Finger2Click();
    EXPECT_EQ(rig.Fingers(), "3");
    rig.hints->Finger3Click();
    EXPECT_EQ(rig.Fingers(), "4");
    // Checked before the last click, so play buttons that appeared too early would be caught here.
    EXPECT_TRUE(rig.menu.calls.empty());
    rig.hints->Finger4Click();
    // The server's status is looked at after a frame has run, not straight after the click.
    rig.harness.RunFrame();
    EXPECT_EQ(rig.Fingers(), "");
    EXPECT_EQ(rig.menu.calls, Calls{"ShowPlayButtons"});
    // The rig started at progress 2, so this 4 was written by the finger chain.
    EXPECT_EQ(engine::Prefs::GetInt("Tutorial"), 4);
    EXPECT_EQ(rig.server.statuses, Calls{"finished"});
    EXPECT_EQ(platform::Analytics::Events(), Calls{"Tutorial:FinishInMenu"});
    EXPECT_EQ(platform::Analytics::AppEvents(),
              (std::vector<platform::AppEvent>{{"Tutorial:FinishInMenu", "", ""}}));
}

TEST(LobbyHints, TheFourthFingerWithoutNetworkStillShowsThePlayButtons) {
    LobbyRig rig;
    rig.server.fail = true;
    auto sink = std::make_shared<testing::LogLines>();
    engine::SetLogSink(sink);
    rig.hints->Finger4Click();
    rig.harness.RunFrame();
    // The global sink is removed before the checks, while the local shared pointer keeps the
    // captured lines readable.
    engine::SetLogSink(nullptr);
    EXPECT_EQ(rig.menu.calls, Calls{"ShowPlayButtons"});
    // Progress is stored locally even though the server call failed.
    EXPECT_EQ(engine::Prefs::GetInt("Tutorial"), 4);
    EXPECT_TRUE(sink->Has("TutorialSet \"finished\" failed: no network"));
}

TEST(NamePrompt, UntouchedThePointerShowsThreeSecondsAfterTheStart) {
    LobbyRig rig(4);
    rig.hints->StartNameMenu();
    EXPECT_TRUE(rig.hints->princes->activeSelf());
    // The waits add up to 0.95, 1.05, 2.95 and 3.05 s. They bracket the start of typing at 1 s and
    // the pointer at 3 s, with 0.05 s to spare on either side.
    rig.harness.RunFor(0.95);
    EXPECT_EQ(rig.Label(1), "");
    rig.harness.RunFor(0.1);
    EXPECT_TRUE(rig.Typing(1));
    EXPECT_EQ(rig.hints->lastSpeaker, 1);
    rig.harness.RunFor(1.9);
    EXPECT_FALSE(rig.hints->profile->activeSelf());
    rig.harness.RunFor(0.1);
    EXPECT_TRUE(rig.hints->profile->activeSelf());
    EXPECT_EQ(rig.Label(1), LineText('e', 0));
}

TEST(NamePrompt, ATapCompletesTheLineAndTheNextShowsThePointerAtOnce) {
    LobbyRig rig(4);
    rig.hints->StartNameMenu();
    // Just past the 1 s delay, so the line is still typing and the first tap has something to
    // complete.
    rig.harness.RunFor(1.1);
    ASSERT_TRUE(rig.Typing(1));
    rig.hints->Skip();
    EXPECT_FALSE(rig.Typing(1));
    EXPECT_FALSE(rig.hints->profile->activeSelf());
    rig.hints->Skip();
    EXPECT_TRUE(rig.hints->profile->activeSelf());
    EXPECT_EQ(rig.hints->lastString, 1);
    // The next line is the princess's again; then hook "step2" brings the first finger.
    rig.harness.RunFor(3.5);
    EXPECT_EQ(rig.Label(1), LineText('e', 1));
    rig.hints->panel->SetActive(true);
    rig.hints->Skip();
    EXPECT_EQ(rig.hints->lastString, 2);
    EXPECT_EQ(rig.Fingers(), "1");
    EXPECT_FALSE(rig.hints->panel->activeSelf());
    EXPECT_FALSE(rig.hints->princes->activeSelf());
}

TEST(NamePrompt, ThePointersLeadToTheConfirmationWhichWritesFiveWithTheGuestNameKept) {
    LobbyRig rig(4);
    rig.hints->StartNameMenu();
    // Past the 3 s mark, so the profile pointer is already up when it is clicked.
    rig.harness.RunFor(3.1);
    rig.hints->panel->SetActive(true);
    rig.hints->ProfileClick();
    EXPECT_FALSE(rig.hints->profile->activeSelf());
    EXPECT_FALSE(rig.hints->panel->activeSelf());
    EXPECT_FALSE(rig.hints->princes->activeSelf());
    EXPECT_TRUE(rig.hints->changeName->activeSelf());
    rig.hints->ChangeNameClick();
    EXPECT_FALSE(rig.hints->changeName->activeSelf());
    EXPECT_TRUE(rig.hints->changeNameButton->activeSelf());
    rig.hints->ChangeNameOk();
    EXPECT_FALSE(rig.hints->changeNameButton->activeSelf());
    EXPECT_EQ(engine::Prefs::GetInt("Tutorial"), 5);
    EXPECT_EQ(rig.menu.calls, Calls{"HideProfile"});
    EXPECT_EQ(platform::Analytics::Events(), Calls{"ChangeName"});
    // Unlike the fourth finger, which reports "finished", confirming the name sends the server no
    // status.
    EXPECT_TRUE(rig.server.statuses.empty());
}

TEST(LobbyHints, TheHookStep1ShowsTheProfilePointer) {
    LobbyRig rig;
    // Turned on first, otherwise the check that the hook hides the portrait would pass without the
    // hook doing anything.
    rig.hints->princes->SetActive(true);
    rig.hints->ActiveSteps("step1");
    EXPECT_TRUE(rig.hints->profile->activeSelf());
    EXPECT_FALSE(rig.hints->princes->activeSelf());
    EXPECT_EQ(rig.Fingers(), "");
}

}  // namespace
}  // namespace forest
