#pragma once
// The orthographic camera. It looks along +z; what it shows spans orthographicSize world units
// above and below its centre. Screen points are pixels with the origin at the bottom-left.
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/ComponentRegistry.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

class Camera : public Behaviour, private Registered<Camera> {
  public:
    Camera() : Registered<Camera>(this) {}
    float orthographicSize = 5.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    // The first enabled camera tagged "MainCamera", else the first enabled camera.
    static Camera* main();

    float aspect() const;
    float unitsPerPixel() const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;   // z: distance along the view
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;  // screen z: distance from camera
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
};

}  // namespace engine
