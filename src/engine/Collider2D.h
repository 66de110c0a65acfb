#pragma once
// 2D colliders for world taps: a pointer press over one sends OnMouseDown to the behaviours of
// its object that implement MouseHandler. Shapes live in the object's local plane.
#include "engine/Behaviour.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

class Collider2D : public Behaviour {
  public:
    Vector2 offset{0, 0};
    bool isTrigger = false;
    // True when the world point (projected on the object's plane) is inside.
    virtual bool OverlapPoint(const Vector3& world) const = 0;
};

class BoxCollider2D : public Collider2D {
  public:
    Vector2 size{1, 1};
    bool OverlapPoint(const Vector3& world) const override;
};

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;
    bool OverlapPoint(const Vector3& world) const override;
};

// The world tap messages of the original engine. A behaviour inherits this beside Behaviour.
class MouseHandler {
  public:
    virtual ~MouseHandler() = default;
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    // Released over the same collider it was pressed on.
    virtual void OnMouseUpAsButton() {}
};

}  // namespace engine
