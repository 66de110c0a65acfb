/*
 * Chooses the current camera and converts between world units, pixels and viewport fractions. The
 * conversions share unitsPerPixel, which comes from screen height alone, so a wider window shows
 * more world instead of stretching it. The viewport methods go through the pixel ones.
 */
#include "engine/Camera.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace engine {

Camera* Camera::main() {
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    ComponentRegistry<Camera>::ForEach([&](Camera* c) {
        // ForEach visits the remaining cameras regardless, so once a tagged one is found the rest
        // are skipped here.
        if (tagged != nullptr || c->IsDestroyed() || !c->isActiveAndEnabled()) return;
        if (c->gameObject()->CompareTag("MainCamera")) tagged = c;
        if (first == nullptr) first = c;
    });
    return tagged ? tagged : first;
}

float Camera::aspect() const {
    // Sizes are raised to at least 1 so a zero-sized window cannot cause a division by zero.
    return static_cast<float>(std::max(1, Application::screenWidth())) /
           static_cast<float>(std::max(1, Application::screenHeight()));
}

float Camera::unitsPerPixel() const {
    // A size of 5 on a screen 1000 pixels high gives 10 / 1000 = 0.01 units per pixel.
    return 2.0f * orthographicSize / static_cast<float>(std::max(1, Application::screenHeight()));
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const {
    const Vector3 c = transform()->position();
    const float u = unitsPerPixel();
    // At 0.01 units per pixel and 800 pixels wide, a point 1 unit right of the camera lands at 100
    // + 400 = 500.
    return {(p.x - c.x) / u + static_cast<float>(Application::screenWidth()) / 2.0f,
            (p.y - c.y) / u + static_cast<float>(Application::screenHeight()) / 2.0f, p.z - c.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
    const Vector3 c = transform()->position();
    const float u = unitsPerPixel();
    // Exact reverse of WorldToScreenPoint: the half screen comes off before scaling, and the
    // camera position is added last.
    return {(s.x - static_cast<float>(Application::screenWidth()) / 2.0f) * u + c.x,
            (s.y - static_cast<float>(Application::screenHeight()) / 2.0f) * u + c.y, c.z + s.z};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 s = WorldToScreenPoint(world);
    return {s.x / static_cast<float>(std::max(1, Application::screenWidth())),
            s.y / static_cast<float>(std::max(1, Application::screenHeight())), s.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    return ScreenToWorldPoint({v.x * static_cast<float>(Application::screenWidth()),
                               v.y * static_cast<float>(Application::screenHeight()), v.z});
}

}  // namespace engine
