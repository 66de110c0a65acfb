/*
 * Fits a root canvas to the screen and maps points between its tree and pixels. UpdatePlacement
 * settles the scale factor first, then sizes the rectangle in canvas units, then scales the
 * transform so those units cover the screen again. The camera chosen by camera() drives both
 * placement and point mapping; without one, world units count as pixels.
 */
#include "engine/Canvas.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/CanvasScaler.h"
#include "engine/GameObject.h"
#include "engine/Presentation.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace engine {

void Canvas::Awake() {
    Presentation::EnsureInstalled();
    if (GetComponent<RectTransform>() == nullptr) gameObject()->AddComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform()->parent();
    return p == nullptr || p->gameObject()->GetComponentInParent<Canvas>(true) == nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* p = transform()->parent(); p != nullptr; p = p->parent()) {
        // The walk goes on to the top of the tree, so the outermost canvas wins over nearer ones.
        if (auto* c = p->GetComponent<Canvas>()) root = c;
    }
    return root;
}

Camera* Canvas::camera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    // An empty or expired worldCamera falls through to the main camera, which may itself be null.
    if (Camera* c = worldCamera.TryGet()) return c;
    return Camera::main();
}

void Canvas::UpdatePlacement() {
    // Nested canvases and world-space ones keep the transform they were given.
    if (renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
    const int w = std::max(1, Application::screenWidth());
    const int h = std::max(1, Application::screenHeight());
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        scaleFactor_ = scaler->ComputeScale(w, h);
    // The factor divides the screen size below, so zero or less falls back to 1.
    if (scaleFactor_ <= 0) scaleFactor_ = 1;
    auto* rt = GetComponent<RectTransform>();
    if (rt == nullptr) rt = gameObject()->AddComponent<RectTransform>();
    // A 1920 x 1080 screen at factor 2 gives a rectangle of 960 x 540 canvas units.
    const Vector2 size{static_cast<float>(w) / scaleFactor_, static_cast<float>(h) / scaleFactor_};
    // The rectangle is written only when its size or lower anchor differs, so a steady screen does
    // not touch it on every call.
    if (!(rt->sizeDelta() == size) || !(rt->anchorMin() == Vector2{0.5f, 0.5f})) {
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(size);
    }
    Camera* cam = camera();
    Transform* t = transform();
    if (cam != nullptr) {
        // World size of one canvas unit: at 0.01 units per pixel and factor 2 it is 0.02, which is
        // two pixels on screen.
        const float s = cam->unitsPerPixel() * scaleFactor_;
        const Vector3 cp = cam->transform()->position();
        t->SetPosition({cp.x, cp.y, cp.z + planeDistance});
        t->SetLocalEulerAngles({0, 0, 0});
        t->SetLocalScale({s, s, s});
    } else {
        // The pivot is the rectangle's centre, so half the screen size puts its bottom-left corner
        // at the origin.
        t->SetPosition({static_cast<float>(w) / 2, static_cast<float>(h) / 2, 0});
        t->SetLocalEulerAngles({0, 0, 0});
        t->SetLocalScale({scaleFactor_, scaleFactor_, scaleFactor_});
    }
}

Vector2 Canvas::WorldToScreen(const Vector3& world) const {
    if (Camera* cam = camera()) {
        const Vector3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    return {world.x, world.y};
}

Vector3 Canvas::ScreenToWorld(Vector2 screen, float planeZ) const {
    if (Camera* cam = camera()) {
        const float camZ = cam->transform()->position().z;
        // The camera wants a distance, not a world z: with the camera at -10 and planeZ 90 it gets
        // 100, and adding -10 again returns 90.
        return cam->ScreenToWorldPoint({screen.x, screen.y, planeZ - camZ});
    }
    return {screen.x, screen.y, planeZ};
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    RootCanvases(out);
    return out;
}

void Canvas::RootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    ComponentRegistry<Canvas>::ForEach([&out](Canvas* c) {
        if (!c->IsDestroyed() && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    });
    // Insertion sort: stable, and no scratch memory for the handful of canvases a scene has.
    for (std::size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        std::size_t j = i;
        // The strict comparison stops at an equal order, so canvases that tie keep their registry
        // order.
        for (; j > 0 && out[j - 1]->sortingOrder > c->sortingOrder; --j) out[j] = out[j - 1];
        out[j] = c;
    }
}

}  // namespace engine
