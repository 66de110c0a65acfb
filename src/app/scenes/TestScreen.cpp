/*
 * Assembles one screen that exercises the engine's sprites, canvas, labels, input, routines and
 * tweens. TapReactor answers taps on the world sprite, TickCounter drives a label from a routine,
 * and the button's handler keeps its own count. BuildTestScreen sets up presentation and assets
 * first, creates the objects, and ends with a layout pass. Its `animate` flag decides whether the
 * counter and the coin's tween run.
 */
#include "app/scenes/TestScreen.h"

#include "app/scenes/SceneKit.h"

#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/Button.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Presentation.h"
#include "engine/Routine.h"
#include "engine/RtlText.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"

namespace forest {

namespace {

using engine::Color;
using engine::GameObject;
using scenekit::AddLabel;
using scenekit::UiObject;

// Counts whole seconds on a routine and shows them.
class TickCounter : public engine::Behaviour {
  public:
    // Held as a reference that can come back empty, so the count goes on without harm if the label
    // is destroyed first.
    engine::Ref<engine::Text> label;
    int ticks = 0;
    void Start() override { StartCoroutine(Count()); }

  private:
    // Waits before counting, so the first change is to "Ticks: 1" after one second. The loop has
    // no exit of its own and lasts as long as the routine is kept running.
    engine::Routine Count() {
        while (true) {
            co_await engine::WaitForSeconds(1.0);
            ++ticks;
            if (auto* l = label.TryGet()) l->SetText("Ticks: " + std::to_string(ticks));
        }
    }
};

// The world sprite: a tap tints it and gives it a little shake.
class TapReactor : public engine::Behaviour, public engine::MouseHandler {
  public:
    int taps = 0;
    void OnMouseDown() override {
        ++taps;
        // Odd taps tint the sprite and even taps return it to white, so the colour shows the
        // parity of `taps`.
        if (auto* sr = GetComponent<engine::SpriteRenderer>())
            sr->color = taps % 2 == 1 ? Color{1.0f, 0.85f, 0.3f, 1.0f} : Color::White();
        // Completes a shake still in progress instead of dropping it halfway. Otherwise a quick
        // second tap would start from a distorted scale and the sprite could end up the wrong
        // size.
        engine::DOKill(transform(), true);
        engine::DOShakeScale(transform(), 0.4f, 0.2f);
    }
};

}  // namespace

TestScreenObjects BuildTestScreen(bool animate) {
    // Both calls come before any object is created, because the sprites below are named by
    // catalogue address.
    engine::Presentation::EnsureInstalled();
    engine::AssetCatalogue::Initialize();
    TestScreenObjects o;

    engine::Camera* cam = scenekit::MainCamera();

    o.worldSprite = GameObject::Create("Tree");
    o.worldSprite->transform()->SetPosition({-5.5f, -2.6f, 0});
    auto* sr = o.worldSprite->AddComponent<engine::SpriteRenderer>();
    sr->SetSpriteAddress("board/tree");
    sr->sortingOrder = 1;
    auto* col = o.worldSprite->AddComponent<engine::BoxCollider2D>();
    // The offset lifts the box by half its height, so it covers 0 to 1.6 above the sprite's
    // position and taps count from its foot upwards.
    col->size = {1.2f, 1.6f};
    col->offset = {0, 0.8f};
    o.worldSprite->AddComponent<TapReactor>();

    o.canvas = scenekit::ScreenCanvas(cam, kTestScreenWidth, kTestScreenHeight);
    engine::Transform* root = o.canvas->transform();

    // Centred on x 90, the panel covers -170 to 350 of a canvas running from -400 to 400, which
    // keeps the left side free for the tree.
    o.panel = UiObject("Panel", root, {90, 20}, {520, 460});
    auto* panelImage = o.panel->AddComponent<engine::Image>();
    panelImage->SetSpriteAddress("ui/panel");
    panelImage->type = engine::Image::Type::Sliced;
    engine::Transform* panel = o.panel->transform();

    GameObject* title = UiObject("Title", panel, {0, 190}, {480, 40});
    AddLabel(title, "Forest test screen", 28, Color::White(), engine::TextAnchor::MiddleCenter);

    o.button = UiObject("Button", panel, {0, 110}, {220, 64});
    auto* button = scenekit::AddButton(o.button);
    o.buttonLabel = UiObject("Label", o.button->transform(), {0, 0}, {220, 64});
    auto* buttonText = AddLabel(o.buttonLabel, "Clicks: 0", 24, {0.2f, 0.12f, 0.02f, 1},
                                engine::TextAnchor::MiddleCenter);
    // The count must outlive this function, and copies of the handler must share it, so it lives
    // on the heap behind a shared pointer.
    auto clicks = std::make_shared<int>(0);
    engine::Ref<engine::Text> buttonTextRef(buttonText);
    button->onClick.AddListener([clicks, buttonTextRef] {
        ++*clicks;
        if (auto* t = buttonTextRef.TryGet()) t->SetText("Clicks: " + std::to_string(*clicks));
    });

    o.counterLabel = UiObject("Counter", panel, {0, 40}, {480, 36});
    auto* counterText = AddLabel(o.counterLabel, "Ticks: 0", 22, {0.85f, 0.95f, 0.85f, 1},
                                 engine::TextAnchor::MiddleCenter);
    auto* counter = o.counterLabel->AddComponent<TickCounter>();
    counter->label = counterText;
    // Set before Start has had a chance to run: a disabled counter never starts its routine, and
    // the label stays at "Ticks: 0".
    counter->SetEnabled(animate);

    o.tweened = UiObject("Coin", panel, {-160, -30}, {48, 48});
    o.tweened->AddComponent<engine::Image>()->SetSpriteAddress("ui/coin");
    // The coin travels from -160 to 160 in 1.5 seconds and back, without end. Without `animate` it
    // rests at -160, where it was created.
    if (animate) {
        engine::DOLocalMoveX(o.tweened->transform(), 160, 1.5f)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }

    o.plainLabel = UiObject("PlainLabel", panel, {0, -100}, {480, 36});
    AddLabel(o.plainLabel, "Plain label: left to right", 22, Color::White(),
             engine::TextAnchor::MiddleLeft);

    o.persianLabel = UiObject("PersianLabel", panel, {0, -160}, {480, 44});
    auto* rtl = o.persianLabel->AddComponent<engine::RtlText>();
    rtl->SetText(kTestScreenPersian);
    rtl->SetFontSize(26);
    rtl->SetAlignment(engine::TextAnchor::MiddleRight);
    rtl->SetColor({1.0f, 0.93f, 0.6f, 1.0f});
    // Keeps this label out of pointer hits, since it is only there to be read.
    rtl->raycastTarget = false;

    // Runs after the last object is added, so a caller can render or measure the screen at once,
    // without waiting for a frame.
    engine::Presentation::LayoutPass();
    return o;
}

}  // namespace forest
