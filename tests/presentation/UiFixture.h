#pragma once
// A screen of 800 x 600 with an orthographic camera and a screen-space-camera canvas at one
// canvas unit per pixel, so an element at anchored position (x, y) is at screen (400+x, 300+y).
#include <string>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "testkit/Harness.h"
#include "testkit/InputDriver.h"

namespace engine::test {

class UiFixture {
  public:
    UiFixture() : driver(harness) {
        Application::SetScreenSize(800, 600);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 3;  // 100 px per world unit
        GameObject* c = GameObject::Create("Canvas");
        c->AddComponent<RectTransform>();
        canvas = c->AddComponent<Canvas>();
        canvas->worldCamera = camera;
        auto* scaler = c->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
        canvas->UpdatePlacement();
    }

    GameObject* Element(const std::string& name, Vector2 pos, Vector2 size,
                        Transform* parent = nullptr, bool withImage = true) {
        GameObject* go = GameObject::Create(name, parent ? parent : canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        if (withImage) go->AddComponent<Image>();
        return go;
    }
    static Vector2 Screen(Vector2 anchored) { return {400 + anchored.x, 300 + anchored.y}; }

    testkit::Harness harness;
    testkit::InputDriver driver;
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine::test
