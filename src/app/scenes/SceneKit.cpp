/*
 * Builds UI objects in layers, each helper adding to what a simpler one made. UiObject creates the
 * child and its rect, Label, Panel and Cover dress such a child, and ButtonObject joins a button
 * face with a label. HideButton is a ButtonObject with a ready-made click handler. Nothing is
 * remembered between calls: the parent holds the new object, and the caller gets a pointer for
 * further changes.
 */
#include "app/scenes/SceneKit.h"

#include "engine/AssetCatalogue.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Text.h"
#include "engine/Transform.h"

namespace forest::scenekit {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

engine::Camera* MainCamera() {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform()->SetPosition({0, 0, -10});
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->orthographicSize = 5;
    cam->backgroundColor = {0.16f, 0.27f, 0.20f, 1.0f};
    return cam;
}

GameObject* ScreenCanvas(engine::Camera* camera, int width, int height) {
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {static_cast<float>(width), static_cast<float>(height)};
    scaler->matchWidthOrHeight = 0.5f;
    // Placement comes last, once the render mode, the camera and the reference resolution are all
    // set, so the caller can hang children on a canvas that has already been placed with them.
    canvas->UpdatePlacement();
    return canvasObject;
}

GameObject* UiObject(const std::string& name, engine::Transform* parent, Vector2 pos,
                     Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

engine::Text* AddLabel(GameObject* go, const std::string& text, int size, Color color,
                       engine::TextAnchor anchor) {
    auto* t = go->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(anchor);
    t->raycastTarget = false;
    return t;
}

// The language is read at the moment of the call and one of the two pointers is handed back
// uncopied. A label made from the result keeps its words if the language changes later, until its
// text is set again.
const char* Say(const char* persian, const char* english) {
    return engine::Localization::IsPersian() ? persian : english;
}

engine::RtlText* Label(engine::Transform* parent, const std::string& name, const std::string& text,
                       Vector2 pos, Vector2 size, int fontSize, Color color) {
    GameObject* go = UiObject(name, parent, pos, size);
    auto* label = go->AddComponent<engine::RtlText>();
    label->farsi = engine::Localization::IsPersian();  // Latin digits in the English texts
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    // Labels lie on top of button faces, as in ButtonObject. As a raycast target the label would
    // catch the tap meant for the button under it.
    label->raycastTarget = false;
    return label;
}

GameObject* Panel(engine::Transform* parent, const std::string& name, const std::string& title,
                  Vector2 pos, Vector2 size, bool active) {
    GameObject* go = UiObject(name, parent, pos, size);
    auto* frame = go->AddComponent<engine::Image>();
    frame->SetSpriteAddress("ui/panel");
    frame->type = engine::Image::Type::Sliced;
    // The title's place follows from the panel's size. At 520 x 300 it sits 150 - 36 = 114 above
    // the middle and is 480 wide, which leaves 20 free on each side.
    Label(go->transform(), "Title", title, {0, size.y / 2 - 36}, {size.x - 40, 44}, 26);
    go->SetActive(active);
    return go;
}

// Adds an image of its own for the face, so `go` should not carry one yet; ButtonObject passes a
// freshly made object.
engine::Button* AddButton(GameObject* go) {
    auto* face = go->AddComponent<engine::Image>();
    face->SetSpriteAddress("ui/button");
    face->type = engine::Image::Type::Sliced;
    auto* button = go->AddComponent<engine::Button>();
    button->transition = engine::Selectable::Transition::SpriteSwap;
    button->spriteState.pressedSprite = engine::AssetCatalogue::LoadSprite("ui/button-pressed");
    button->spriteState.disabledSprite = engine::AssetCatalogue::LoadSprite("ui/button-disabled");
    return button;
}

GameObject* ButtonObject(engine::Transform* parent, const std::string& name,
                         const std::string& text, Vector2 pos, std::function<void()> onClick,
                         Vector2 size) {
    GameObject* go = UiObject(name, parent, pos, size);
    AddButton(go)->onClick.AddListener(std::move(onClick));
    // The child's name matters: the score board looks up "Label" under its zoom buttons to set a
    // smaller font, and would find nothing after a rename.
    Label(go->transform(), "Label", text, {0, 0}, size, 22, {0.2f, 0.12f, 0.02f, 1});
    return go;
}

GameObject* HideButton(GameObject* target, engine::Transform* parent, const std::string& name,
                       const std::string& text, Vector2 pos, Vector2 size) {
    // The handler lives as long as the button, which may sit under another parent than `target`
    // and outlast it. The Ref tests false once the target is destroyed, where a raw pointer would
    // dangle.
    engine::Ref<GameObject> ref(target);
    return ButtonObject(
        parent, name, text, pos,
        [ref] {
            if (ref) ref->SetActive(false);
        },
        size);
}

GameObject* Cover(engine::Transform* parent, const std::string& name, const char* sprite) {
    GameObject* go = UiObject(name, parent, {0, 0}, {0, 0});
    auto* rt = go->GetComponent<RectTransform>();
    // With the anchors in opposite corners the size is an addition to the parent's own, so the
    // zero size above makes an exact fit. Under an 800 x 600 parent the cover is 800 x 600, and a
    // size of {40, 40} would make it 840 x 640.
    rt->SetAnchors({0, 0}, {1, 1});
    go->AddComponent<engine::Image>()->SetSpriteAddress(sprite);
    return go;
}

}  // namespace forest::scenekit
