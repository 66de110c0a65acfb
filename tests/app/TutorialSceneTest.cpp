// The tutorial match in the login scene, on the real online board and the virtual clock: the
// boot hands over to "GameT", the script is tapped through its tile objects, and the pawns rest
// on the scripted tiles, the guess is right and the finish panel comes up; the lobby's first
// hint reaches the menu's fingers through the load's slot.
#include "app/scenes/TutorialScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "TutorialPlay.h"
#include "app/scenes/LoginScene.h"
#include "backend/Client.h"
#include "board/CameraController.h"
#include "board/ClientMove.h"
#include "board/GameManager.h"
#include "board/Profile.h"
#include "board/move.h"
#include "core/CheckPing.h"
#include "core/LoadServices.h"
#include "core/configGame.h"
#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/Font.h"
#include "engine/Localization.h"
#include "engine/Prefs.h"
#include "engine/Presentation.h"
#include "engine/RectTransform.h"
#include "engine/RtlText.h"
#include "engine/Settings.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "offline/DialogManager.h"
#include "offline/DialogManagerMenu.h"
#include "offline/TutorialBoardLink.h"
#include "offline/TutorialManager.h"
#include "testkit/Harness.h"
#include "testkit/LocalSettings.h"
#include "testkit/Screenshot.h"

namespace forest {
namespace {

using tutorialplay::PlayTutorialThroughTheGuess;

using testkit::ScopedSettings;

struct TutorialWorld {
    testkit::Harness h{0.02};
    ScopedSettings scoped{[] {
        engine::Settings s = engine::Settings::Current();
        s.Set(backend::ClientOptions::kPortSetting, 1);  // nothing listens: calls fail fast
        return s;
    }()};
    LoginSceneObjects scene;

    explicit TutorialWorld(const char* language = "English") {
        engine::Localization::SetLanguage(language);
        engine::Application::SetScreenSize(kLoginScreenWidth, kLoginScreenHeight);
        engine::FontLibrary::SetDefault(nullptr);
        engine::Prefs::SetInt("Tutorial", 0);
        scene = BuildLoginScene();
        engine::GameObject::Find("Ping")->GetComponent<CheckPing>()->SetEnabled(false);
    }
    ~TutorialWorld() { engine::Localization::SetLanguage(engine::Localization::kPersian); }
};

TEST(TutorialScene, TheMatchPlaysOnTheOnlineBoardToTheFinishPanel) {
    TutorialWorld w;
    w.scene.boot->LoadTutorial();
    w.h.RunFor(1.6);
    ASSERT_TRUE(w.scene.boot->gameT->activeSelf());
    PlayTutorialThroughTheGuess(w.h);
    auto& match = GameManager::Instance()->state();
    auto* script = TutorialManager::Instance();
    EXPECT_EQ(match.View().match.currentImageNumber, 1);  // the first card won
    EXPECT_EQ(engine::Prefs::GetInt("Tutorial"), 2);
    EXPECT_FALSE(script->finish->activeSelf());
    w.h.RunFor(9.1);
    EXPECT_TRUE(script->finish->activeSelf());
}

// A seat panel's plate on the screen, and a screen control's rectangle.
struct ScreenBox {
    float left, bottom, right, top;
    bool Overlaps(const ScreenBox& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

ScreenBox PlateOnScreen(const Profile& panel) {
    const engine::Camera* cam = CameraController::Instance()->cam.Get();
    engine::Vector3 c[4];
    panel.transform()->Find("Plate")->GetComponent<engine::SpriteRenderer>()->GetWorldCorners(c);
    const engine::Vector3 a = cam->WorldToScreenPoint(c[0]), b = cam->WorldToScreenPoint(c[2]);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The tutorial's opponent is seated from the start: its panel shows with its name across from
// the own one, and the skip control lies clear of both panels, in either language.
TEST(TutorialScene, TheOpponentsPanelShowsAndTheSkipControlLiesClearOfThePanels) {
    for (const auto& [language, rival] :
         {std::pair{"English", "Rival"}, std::pair{"Persian", "رقیب"}}) {
        SCOPED_TRACE(language);
        TutorialWorld w(language);
        w.scene.boot->LoadTutorial();
        w.h.RunFor(6);  // the first line is up, with the skip control
        auto* link = dynamic_cast<TutorialBoardLink*>(TutorialManager::Instance()->board());
        ASSERT_NE(link, nullptr);
        Profile* rivalPanel = link->opponent->profile.Get();
        ASSERT_TRUE(rivalPanel->gameObject()->activeInHierarchy());
        EXPECT_EQ(rivalPanel->shownName, rival);
        EXPECT_EQ(
            rivalPanel->transform()->Find("Name/Text")->GetComponent<engine::RtlText>()->text(),
            rival);
        Profile* own = link->controller->profileManager.Get();
        ASSERT_TRUE(own->gameObject()->activeInHierarchy());
        engine::GameObject* skip = DialogManager::Instance()->bigSkip.Get();
        ASSERT_TRUE(skip->activeInHierarchy());
        engine::Presentation::LayoutPass();
        engine::Vector3 c[4];
        skip->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        const engine::Canvas* canvas =
            skip->GetComponentInParent<engine::Canvas>(true)->rootCanvas();
        const engine::Vector2 a = canvas->WorldToScreen(c[0]), b = canvas->WorldToScreen(c[2]);
        const ScreenBox button{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                               std::max(a.y, b.y)};
        for (Profile* panel : {own, rivalPanel})
            EXPECT_FALSE(button.Overlaps(PlateOnScreen(*panel))) << panel->shownName;
    }
}

TEST(TutorialScene, TheLoadsFirstLobbyHintShowsTheFirstFinger) {
    TutorialWorld w;
    auto* hints = DialogManagerMenu::Instance();
    ASSERT_NE(hints, nullptr);
    ASSERT_NE(LobbyHintOwner::Current(), nullptr);
    LoadServices::Current()->StartMenu();
    EXPECT_TRUE(hints->menuFinger1->activeSelf());
    EXPECT_FALSE(hints->menuFinger2->activeSelf());
}

}  // namespace
}  // namespace forest

namespace forest {
namespace {

TEST(TutorialSceneScreenshot,
     TheKingSpeaksOnTheBoardTheGuessComesRightAndTheLobbyShowsTheFirstFinger) {
    for (const char* language : {"Persian", "English"}) {
        SCOPED_TRACE(language);
        TutorialWorld w(language);
        w.scene.boot->LoadTutorial();
        w.h.RunFor(6);
        testkit::ExpectFrameMatchesReference("app", std::string("tutorial_") + language,
                                             kLoginScreenWidth, kLoginScreenHeight);
    }
    // On the key tile the board is the match's: trees standing, the sought card face up on the
    // pile, the own panel.
    for (const char* language : {"Persian", "English"}) {
        SCOPED_TRACE(language);
        TutorialWorld w(language);
        w.scene.boot->LoadTutorial();
        w.h.RunFor(1.6);
        ASSERT_NO_FATAL_FAILURE(PlayTutorialThroughTheGuess(w.h, [&] {
            testkit::ExpectFrameMatchesReference("app", std::string("tutorial_key_") + language,
                                                 kLoginScreenWidth, kLoginScreenHeight);
        }));
    }
    for (const char* language : {"Persian", "English"}) {
        SCOPED_TRACE(language);
        TutorialWorld w(language);
        w.scene.boot->LoadMenu();
        w.h.RunFor(2);
        DialogManagerMenu::Instance()->StartMenu();
        w.h.RunFor(0.1);
        testkit::ExpectFrameMatchesReference("app", std::string("lobby_hint_") + language,
                                             kLoginScreenWidth, kLoginScreenHeight);
    }
}

}  // namespace
}  // namespace forest
