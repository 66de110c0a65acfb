/*
 * Builds a full-screen overlay canvas with a dark cover and a text label, and schedules its
 * removal at once, so the caller keeps no handle to it.
 */
#include "platform/AdScript.h"

#include "engine/Canvas.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

namespace platform {

void ShowAdPlaceholder(double seconds) {
    auto* root = engine::GameObject::Create("AdPlaceholder");
    root->AddComponent<engine::RectTransform>();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = 1000;  // above every screen of the game
    auto* cover = engine::GameObject::Create("cover", root->transform());
    auto* rect = cover->AddComponent<engine::RectTransform>();
    // Anchors from corner (0, 0) to corner (1, 1) stretch the rectangle over its whole parent,
    // whatever the screen size.
    rect->SetAnchors({0, 0}, {1, 1});
    cover->AddComponent<engine::Image>()->SetColor(engine::Color{0.1f, 0.1f, 0.12f, 0.95f});
    auto* label = engine::GameObject::Create("label", root->transform());
    label->AddComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    auto* text = label->AddComponent<engine::Text>();
    text->SetText("Rewarded video (stand-in)");
    text->SetColor(engine::Color::White());
    // Cover and label hang under root, so this one delayed destroy is the panel's whole clean-up.
    engine::Object::Destroy(root, seconds);
}

}  // namespace platform
