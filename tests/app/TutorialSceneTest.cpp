// The tutorial match in the login scene, on the real online board and the virtual clock: the
// boot hands over to "GameT", the script is tapped through its tile objects, and the pawns rest
// on the scripted tiles, the guess is right and the finish panel comes up; the lobby's first
// hint reaches the menu's fingers through the load's slot.
#include "app/scenes/TutorialScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/scenes/LoginScene.h"
#include "backend/Client.h"
#include "board/GameManager.h"
#include "core/CheckPing.h"
#include "core/LoadServices.h"
#include "core/configGame.h"
#include "engine/Application.h"
#include "engine/Font.h"
#include "engine/Localization.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "engine/Transform.h"
#include "offline/DialogManager.h"
#include "offline/DialogManagerMenu.h"
#include "offline/TutorialBoardLink.h"
#include "offline/TutorialManager.h"
#include "testkit/Harness.h"
#include "testkit/Screenshot.h"

namespace forest {
namespace {

struct ScopedSettings {
    engine::Settings saved = engine::Settings::Current();
    explicit ScopedSettings(const engine::Settings& s) { engine::Settings::SetCurrent(s); }
    ~ScopedSettings() { engine::Settings::SetCurrent(saved); }
};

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

// Where a pawn on tile `id` stands.
bool StandsOn(const engine::GameObject* pawn, const PathManager& board, int id) {
    const BoardPoint at = board.model()[board.model().IndexOfId(id)].position;
    const engine::Vector3 p = pawn->transform()->position();
    return std::fabs(p.x - at.x) < 0.01f && std::fabs(p.y - at.y - 0.55f) < 0.1f;
}

void TapObject(engine::GameObject* object) {
    ASSERT_NE(object, nullptr);
    auto* tile = object->GetComponent<ButtonTile>();
    ASSERT_NE(tile, nullptr) << object->name();
    tile->OnMouseDown();
}

TEST(TutorialScene, TheMatchPlaysOnTheOnlineBoardToTheFinishPanel) {
    TutorialWorld w;
    w.scene.boot->LoadTutorial();
    w.h.RunFor(1.6);
    ASSERT_TRUE(w.scene.boot->gameT->activeSelf());
    auto* dialog = DialogManager::Instance();
    auto* script = TutorialManager::Instance();
    ASSERT_TRUE(dialog && script);
    auto* link = dynamic_cast<TutorialBoardLink*>(script->board());
    ASSERT_NE(link, nullptr);
    PathManager& board = *link->board;
    engine::GameObject* pawn = link->controller->gameObject();
    engine::GameObject* rival = link->opponent->gameObject();
    auto highlight = [&](int id) { return board.TileById(id)->colliderPosition.TryGet(); };
    auto& match = GameManager::Instance()->state();

    for (int guard = 0; guard < 10 && !script->qustion->activeSelf(); ++guard) {
        w.h.RunFor(4);
        dialog->Skip();
        w.h.RunFor(1.1);
    }
    ASSERT_TRUE(script->qustion->activeSelf());
    dialog->ActiveSteps("step2");
    script->FirstDiceFunction();
    w.h.RunFor(4.1);
    EXPECT_TRUE(highlight(2)->activeSelf());
    TapObject(highlight(5));
    w.h.RunFor(6);
    EXPECT_TRUE(StandsOn(pawn, board, 5));
    TapObject(highlight(18));
    w.h.RunFor(16);
    EXPECT_TRUE(StandsOn(pawn, board, 18));
    EXPECT_TRUE(rival->activeSelf());
    EXPECT_TRUE(StandsOn(rival, board, 6));
    for (int guard = 0; guard < 5 && !script->dice->activeSelf(); ++guard) {
        dialog->Skip();
        w.h.RunFor(4);
    }
    ASSERT_TRUE(script->dice->activeSelf());
    script->DiceFunctionDouble();
    w.h.RunFor(6.1);
    TapObject(highlight(48));
    w.h.RunFor(12);
    EXPECT_TRUE(StandsOn(pawn, board, 48));
    EXPECT_TRUE(StandsOn(rival, board, 21));
    script->DiceFunction2();
    w.h.RunFor(3.1);
    TapObject(highlight(40));
    w.h.RunFor(6);
    EXPECT_TRUE(StandsOn(pawn, board, 40));
    TapObject(highlight(46));
    w.h.RunFor(6);
    EXPECT_TRUE(StandsOn(pawn, board, 46));
    EXPECT_EQ(match.View().match.positionId, (std::vector<int>{46, 21}));
    TapObject(link->controller->box[0]->gameObject());
    w.h.RunFor(3);
    EXPECT_EQ(match.View().match.currentImageNumber, 1);  // the first card won
    EXPECT_EQ(engine::Prefs::GetInt("Tutorial"), 2);
    EXPECT_FALSE(script->finish->activeSelf());
    w.h.RunFor(9.1);
    EXPECT_TRUE(script->finish->activeSelf());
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

TEST(TutorialSceneScreenshot, TheKingSpeaksOnTheBoardAndTheLobbyShowsTheFirstFinger) {
    for (const char* language : {"Persian", "English"}) {
        SCOPED_TRACE(language);
        TutorialWorld w(language);
        w.scene.boot->LoadTutorial();
        w.h.RunFor(6);
        testkit::ExpectFrameMatchesReference("app", std::string("tutorial_") + language,
                                             kLoginScreenWidth, kLoginScreenHeight);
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
