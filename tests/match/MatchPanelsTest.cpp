// The match hub's result, exit and disconnect panels as the login scene builds them: what their
// buttons do, and screenshots of the first-place, loser and disconnect panels in both languages.
#include "app/scenes/MatchPanels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatchHubFixture.h"
#include "app/scenes/LoginScene.h"
#include "app/scenes/SceneKit.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/Font.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "testkit/InputDriver.h"
#include "testkit/Screenshot.h"

namespace forest::matchtest {
namespace {

using Calls = std::vector<std::string>;

// The first object with this name wins, in the order Hierarchy lists them; nullptr when none has
// it.
engine::GameObject* Child(const engine::GameObject* parent, const std::string& name) {
    for (engine::GameObject* go : parent->Hierarchy(true)) {
        if (go->name() == name) return go;
    }
    return nullptr;
}

class MatchPanelsTest : public MatchHubTest {
  protected:
    // The scene's panels replace the fixture's plain ones.
    void Build() {
        // The order matters: the screen size comes before the canvas that is made for it, and the
        // layout pass follows the panels, so that buttons have their final places before a test
        // taps them.
        engine::Application::SetScreenSize(kLoginScreenWidth, kLoginScreenHeight);
        engine::Camera* camera = scenekit::MainCamera();
        canvas = scenekit::ScreenCanvas(camera, kLoginScreenWidth, kLoginScreenHeight);
        scenes::BuildMatchPanels(*hub, canvas->transform());
        engine::Presentation::LayoutPass();
        harness.RunFrames(2);
    }
    // Null until Build() has run, so a test calls Build() before it looks up children here.
    engine::GameObject* canvas = nullptr;
};

TEST_F(MatchPanelsTest, ResultButtonsWatchOnOrExitAndTheOtherControlsReachTheHub) {
    Build();
    testkit::InputDriver input(harness);
    // Pointers to the hub's own fields, taken after Build() has filled them. Two panels with two
    // reward kinds give four taps.
    for (auto* panel : {&hub->wining1, &hub->loser}) {
        for (const bool doubled : {true, false}) {
            SCOPED_TRACE((*panel)->gameObject()->name() + (doubled ? " double" : " single"));
            (*panel)->Rewarded(90, doubled);
            harness.RunFrames(1);
            // The doubled flag decides which button is tapped: Rewarded(90, true) goes with
            // doubleButton, Rewarded(90, false) with singleButton.
            input.Tap(doubled ? (*panel)->doubleButton.TryGet() : (*panel)->singleButton.TryGet());
            EXPECT_FALSE(Shown(*panel)) << "the player watches on";
        }
    }

    StartMatch({"me", "bob"});
    hub->SubscribeMatchStates();
    hub->loser->Rewarded(0, false);
    harness.RunFrames(1);
    input.Tap(Child(hub->loser->gameObject(), "Exit"));
    harness.RunFrames(2);
    // Just the first entry is compared, because the return to the menu logs further steps after
    // the leave.
    EXPECT_EQ(Log()[0], "leave(m.1)");
    EXPECT_FALSE(hub->imInGame);
    EXPECT_FALSE(Shown(hub->loser));

    Log().clear();
    // The exit above ended the match. The cancel further down needs one too: with no current match
    // it shows the error panel and sends nothing.
    hub->match = backend::Match{};  // a match again
    hub->match->matchId = "m.1";
    auto* quit = Child(canvas, "LeaveMatch");
    // Switched on by hand so that the tap can reach it without playing through the flow that shows
    // it.
    quit->SetActive(true);
    harness.RunFrames(1);
    input.Tap(quit);
    EXPECT_EQ(Log(), (Calls{"send(8)"}));

    Log().clear();
    auto* cancel = Child(canvas, "CancelSearch");
    cancel->SetActive(true);
    harness.RunFrames(1);
    input.Tap(cancel);
    harness.RunFrames(1);
    EXPECT_EQ(Log(), (Calls{"send(888)"}));
    // Sending the cancel does not end the search. The hub shows the sign and locks the back button
    // while it waits for the server's answer.
    EXPECT_TRUE(Active(hub->canceling));
    EXPECT_FALSE(hub->backButton->interactable());

    Log().clear();
    hub->ShowDisconectPage();
    harness.RunFrames(1);
    input.Tap(Child(hub->error.TryGet(), "Retry"));
    EXPECT_EQ(Log(), (Calls{"LoadScene(login)"}));
    EXPECT_FALSE(Active(hub->error));
}

// Two languages times three panels make six reference images, named like "panel_loser_English".
// Each is taken in its own harness with a new hub, so no panel from the previous shot is in the
// frame.
TEST(MatchPanelsScreenshot, FirstPlaceLoserAndDisconnectPanelsInBothLanguages) {
    for (const char* language : {"Persian", "English"}) {
        for (const char* panel : {"wining1", "loser", "error"}) {
            const std::string name = std::string("panel_") + panel + "_" + language;
            SCOPED_TRACE(name);
            testkit::Harness h;
            // Set before the panels are built, so that they are made in the language under test.
            engine::Localization::SetLanguage(language);
            engine::FontLibrary::SetDefault(nullptr);
            // The shipped catalogue, whatever index an earlier test loaded.
            engine::AssetCatalogue::Reset();
            engine::AssetCatalogue::Initialize();
            auto* shotHub = engine::GameObject::Create("hub")->AddComponent<NakamaManager>();
            engine::Application::SetScreenSize(kLoginScreenWidth, kLoginScreenHeight);
            engine::GameObject* canvas = scenekit::ScreenCanvas(
                scenekit::MainCamera(), kLoginScreenWidth, kLoginScreenHeight);
            scenes::BuildMatchPanels(*shotHub, canvas->transform());
            // The std::string makes this compare the text; == on two const char* would compare
            // addresses.
            if (std::string(panel) == "wining1") shotHub->wining1->Rewarded(90, true);
            if (std::string(panel) == "loser") shotHub->loser->Rewarded(0, false);
            if (std::string(panel) == "error") shotHub->ShowDisconectPage();
            engine::Presentation::LayoutPass();
            h.RunFor(0.1);
            testkit::ExpectFrameMatchesReference("match", name, kLoginScreenWidth,
                                                 kLoginScreenHeight);
        }
    }
    // The language outlives the harness, so it is put back for tests that run later in the same
    // process.
    engine::Localization::SetLanguage("Persian");
}

}  // namespace
}  // namespace forest::matchtest
