/*
 * Hit tests for box and circle shapes, done in the object's local space so that its transform
 * applies to the shape.
 */
#include "engine/Collider2D.h"

#include <cmath>

#include "engine/Transform.h"

namespace engine {

namespace {
Vector2 LocalPoint(const Transform* t, const Vector3& world) {
    // The object's own z replaces the incoming one, so the depth of the tapped point has no
    // influence.
    const Vector3 onPlane{world.x, world.y, t->position().z};
    const Vector3 l = t->InverseTransformPoint(onPlane);
    return {l.x, l.y};
}
}  // namespace

bool BoxCollider2D::OverlapPoint(const Vector3& world) const {
    const Vector2 p = LocalPoint(transform(), world) - offset;
    // Edges count as inside: size.x = 1 accepts p.x from -0.5 to 0.5.
    return std::fabs(p.x) <= size.x / 2 && std::fabs(p.y) <= size.y / 2;
}

bool CircleCollider2D::OverlapPoint(const Vector3& world) const {
    const Vector2 p = LocalPoint(transform(), world) - offset;
    return p.x * p.x + p.y * p.y <= radius * radius;
}

}  // namespace engine
