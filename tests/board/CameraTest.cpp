/*
 * Runs the board camera on virtual time and checks its size and position after zooming, a timed
 * zoom and a two-finger pinch. A shared rig sets the stored zoom switch before the controller
 * starts, since the switch is taken over at start. Two further tests need no rig: one maps screen
 * aspects to menu and game sizes, the other flips the chat toggles and reads the faces and the
 * animator.
 */
#include "board/CameraController.h"

#include <gtest/gtest.h>

#include <vector>

#include "board/GamePlayButton.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Transform.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

// Builds a camera at base size 6 with its controller and lets the start-up zoom finish, so each
// test begins with the camera at rest.
struct CameraRig {
    testkit::Harness harness;
    engine::Camera* camera = nullptr;
    CameraController* controller = nullptr;

    explicit CameraRig(bool zoomOnStored) {
        // The stored value is inverted: 0 means zoom on and 1 means zoom off. It has to be written
        // before the controller starts, and without it the controller falls back to zoom off.
        if (zoomOnStored) engine::Prefs::SetInt("zoomActive", 0);
        engine::GameObject* o = engine::GameObject::Create("BoardCamera");
        camera = o->AddComponent<engine::Camera>();
        camera->transform()->SetPosition({0, 0, -10});
        controller = o->AddComponent<CameraController>();
        controller->cam = engine::Ref<engine::Camera>(camera);
        // The last pair of limits is wider than the others, so a clamp to 2 instead of 1 shows
        // which entry was used.
        controller->poxXNegative = {-1, -1, -1, -1, -2};
        controller->poxXPositive = {1, 1, 1, 1, 2};
        controller->SetOrginalSize(6);
        camera->orthographicSize = 6;
        harness.RunFor(1.6);  // Start applies the stored switch (and zoom off zooms out)
    }
    engine::Vector3 At() const { return camera->transform()->position(); }
};

TEST(BoardCamera, AFreshInstallStartsWithZoomOffAndOnlyRecordsTheFocus) {
    CameraRig rig(false);
    EXPECT_FALSE(rig.controller->zoomActive);
    // The fallback of -1 tells a missing entry from a stored one, so this proves that starting up
    // wrote the switch.
    EXPECT_EQ(engine::Prefs::GetInt("zoomActive", -1), 1);
    rig.controller->SetOrginalSize(6.43f);
    rig.camera->orthographicSize = 6.43f;
    rig.controller->ZoomIn(0.5f, 1, 0);
    rig.harness.RunFor(0.5);
    EXPECT_FLOAT_EQ(rig.camera->orthographicSize, 6.43f);
    // With zoom off the request still leaves its focus in currentPos, while the camera itself
    // stays at x 0 with its size unchanged.
    EXPECT_FLOAT_EQ(rig.controller->currentPos.x, 0.5f);
    EXPECT_FLOAT_EQ(rig.At().x, 0);
}

TEST(BoardCamera, ZoomInClampsTheFocusAndPicksTheSizeByBase) {
    const struct {
        float base;
        float zoomed;
        float x, clampedX;
    } cases[] = {{6, 4, -5, 0}, {6.43f, 5, -5, -2}, {6.43f, 5, 1.5f, 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        CameraRig rig(true);
        rig.controller->SetOrginalSize(c.base);
        rig.controller->ZoomIn(c.x, 1, 0);
        rig.harness.RunFor(0.4);
        EXPECT_FLOAT_EQ(rig.camera->orthographicSize, c.zoomed);
        EXPECT_FLOAT_EQ(rig.At().x, c.clampedX);
        // Zooming moves the camera in x and y only; its depth must stay at the -10 set by the rig.
        EXPECT_FLOAT_EQ(rig.At().z, -10);
        rig.controller->ZoomOut();
        rig.harness.RunFor(1.6);
        EXPECT_FLOAT_EQ(rig.camera->orthographicSize, c.base);
        EXPECT_FLOAT_EQ(rig.At().x, 0);
    }
}

TEST(BoardCamera, ZoomCameraComesBackToTheBaseSize) {
    for (bool shake : {false, true}) {
        SCOPED_TRACE(shake);
        CameraRig rig(false);  // the switch does not hold this zoom back
        // Short frames keep the rounding of waits to whole frames well below the 0.1 s and 0.05 s
        // margins checked below.
        rig.harness.SetFrameSeconds(0.005);
        rig.controller->ZoomCamera(2, 1, 0, shake);
        rig.harness.RunFor(0.55);
        EXPECT_FLOAT_EQ(rig.camera->orthographicSize, 3);
        const double back = shake ? 3.5 : 3.0;
        // Stops 0.1 s before the expected return and then runs to 0.05 s past it. Without shake
        // that is 2.9 s and 3.05 s, with shake 3.4 s and 3.55 s.
        rig.harness.RunFor(back - 0.55 - 0.1);
        EXPECT_LT(rig.camera->orthographicSize, 6);
        rig.harness.RunFor(0.15);
        EXPECT_FLOAT_EQ(rig.camera->orthographicSize, 6);
    }
}

TEST(BoardCamera, PinchStaysBetweenHalfAndWholeBaseSize) {
    CameraRig rig(true);
    rig.controller->speed = 1;
    rig.controller->SetOrginalSize(5.81f);  // x limits -1..1
    rig.controller->ZoomIn(-5, 2, 0);
    rig.harness.RunFor(0.4);  // size 4, focus clamped to x -1
    // The fingers stay centred on x 150, so only their distance changes: 100 px puts them at 100
    // and 200, 50 px at 125 and 175. The last frame has no touches, so the next pinch starts as a
    // new gesture.
    auto pinch = [&](float from, float to) {
        // Two fingers `from` px apart, then `to` px apart one frame later.
        auto fingers = [](float d) {
            return std::vector<engine::Touch>{
                {0, {150 - d / 2, 100}, {}, engine::TouchPhase::Moved},
                {1, {150 + d / 2, 100}, {}, engine::TouchPhase::Moved}};
        };
        engine::Input::SetTouches(fingers(from));
        rig.harness.RunFrame();
        engine::Input::SetTouches(fingers(to));
        rig.harness.RunFrame();
        engine::Input::SetTouches({});
        rig.harness.RunFrame();
    };
    pinch(100, 50);  // fingers together: a step of 50 past the base size
    EXPECT_FLOAT_EQ(rig.camera->orthographicSize, 5.81f);
    pinch(50, 100);  // fingers apart: a step of -50 past half the base size
    // The lower bound follows the base size: 5.81 / 2 = 2.905.
    EXPECT_FLOAT_EQ(rig.camera->orthographicSize, 2.905f);
    // Pinching changes the size alone, so the camera still sits on the clamped focus of the
    // earlier zoom.
    EXPECT_FLOAT_EQ(rig.At().x, -1);
    EXPECT_FLOAT_EQ(rig.At().y, 2);
    rig.controller->zoomActive = false;  // zoom off: no pinch
    pinch(100, 50);
    EXPECT_FLOAT_EQ(rig.camera->orthographicSize, 2.905f);
}

TEST(CameraSizes, AspectPicksMenuAndGameSizes) {
    testkit::Harness harness;
    CameraSize* sizes = engine::GameObject::Create("Sizes")->AddComponent<CameraSize>();
    // Every field gets its own number, menu sizes 1 to 6 and game sizes 11 to 16, so a returned
    // value names the field it came from.
    sizes->screenSize195 = 1;
    sizes->screenSize19 = 2;
    sizes->screenSize18 = 3;
    sizes->screenSize16 = 4;
    sizes->screenSize3 = 5;
    sizes->screenSize4 = 6;
    sizes->screenSize195Game = 11;
    sizes->screenSize19Game = 12;
    sizes->screenSize18Game = 13;
    sizes->screenSize16Game = 14;
    sizes->screenSize3Game = 15;
    sizes->screenSize4Game = 16;
    // Menu and game switch at different aspects. At 2.05 the menu already takes the second size
    // while the game still takes the first, 11; at 2.0 both are on the second, and at 1.995 both
    // on the third.
    const struct {
        float aspect, menu, game;
    } cases[] = {{2.2f, 1, 11},  {2.05f, 2, 11}, {2.0f, 2, 12}, {1.995f, 3, 13},
                 {1.78f, 4, 14}, {1.6f, 5, 15},  {1.33f, 6, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aspect);
        EXPECT_FLOAT_EQ(sizes->MenuSize(c.aspect), c.menu);
        EXPECT_FLOAT_EQ(sizes->GameSize(c.aspect), c.game);
    }
}

TEST(ChatButtons, TogglingTwiceReturnsToTheFirstState) {
    testkit::Harness harness;
    auto* buttons = engine::GameObject::Create("Buttons")->AddComponent<GamePlayButton>();
    for (auto* o :
         {&buttons->chatOn, &buttons->chatOff, &buttons->chatPanelOn, &buttons->chatPanelOff}) {
        *o = engine::Ref<engine::GameObject>(engine::GameObject::Create("Face"));
    }
    buttons->chatButton = engine::Ref<engine::Toggle>(
        engine::GameObject::Create("Chat")->AddComponent<engine::Toggle>());
    buttons->muteChatButton = engine::Ref<engine::Toggle>(
        engine::GameObject::Create("Mute")->AddComponent<engine::Toggle>());
    auto* animator = buttons->gameObject()->AddComponent<engine::Animator>();
    auto states = std::make_shared<engine::AnimatorController>();
    // The bool parameter is declared on the controller before the panel code sets it and the test
    // reads it back.
    states->parameters.push_back({"EmojiChatPanel", engine::AnimatorParameter::Type::Bool});
    animator->SetController(states);
    buttons->m_canvasAnim = engine::Ref<engine::Animator>(animator);
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        // The toggle is set without its notification and the handler is then called by hand, so
        // the handler's effect comes from that one call.
        buttons->chatButton->SetIsOnWithoutNotify(on);
        buttons->ChatPanelOpen();
        // The faces run opposite to the toggle: the one called On shows while the toggle is off.
        EXPECT_EQ(buttons->chatPanelOn->activeSelf(), !on);
        EXPECT_EQ(buttons->chatPanelOff->activeSelf(), on);
        EXPECT_EQ(animator->GetBool("EmojiChatPanel"), on);
        buttons->muteChatButton->SetIsOnWithoutNotify(on);
        buttons->MuteChat();
        EXPECT_EQ(buttons->chatOn->activeSelf(), !on);
        EXPECT_EQ(buttons->chatOff->activeSelf(), on);
    }
}

}  // namespace
}  // namespace forest
