#pragma once
// Transform: position, rotation (Euler degrees) and scale, local and world, and the hierarchy:
// parent and children in sibling order.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace engine {

class Transform : public Component {
  public:
    Transform() = default;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        if (p == localPosition_) return;
        localPosition_ = p;
        LocalChanged();
    }
    Vector3 position() const;
    void SetPosition(const Vector3& p);

    Vector3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(const Vector3& degrees);
    Quaternion localRotation() const { return Quaternion::Euler(localEuler_); }
    void SetLocalRotation(const Quaternion& q) { SetLocalEulerAngles(q.eulerAngles()); }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);

    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        if (s == localScale_) return;
        localScale_ = s;
        LocalChanged();
    }
    // World scale as the product of the scales up the chain (rotation ignored).
    Vector3 lossyScale() const;

    Vector3 TransformPoint(const Vector3& local) const { return World().Apply(local); }
    Vector3 InverseTransformPoint(const Vector3& world) const;
    void Translate(const Vector3& delta) { SetPosition(position() + delta); }

    Transform* parent() const { return parent_; }
    // Null parent moves the object to its scene's root. With worldPositionStays the world
    // position, rotation and scale are kept; otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;

    int childCount() const { return static_cast<int>(children_.size()); }
    // nullptr when out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Finds a descendant by a '/'-separated path of child names; nullptr when absent.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    // Engine-internal: asks the next layout pass to lay this subtree out again, with the chain
    // of layout groups and fitters right above it (they read its size). Changes through the
    // engine's setters call it; so do labels whose preferred size changed.
    void MarkLayoutDirty();

    // Engine-internal: moves whenever a world position, rotation or scale that was read changes.
    static std::uint64_t WorldEpoch() { return worldEpoch_; }

  private:
    friend class Runtime;
    friend class GameObject;
    friend class Scene;
    friend class LayoutRebuilder;

    // Local to world: rows of a 3x4 affine map, cached until this or a parent changes. Kept in
    // double so a point comes out as the chain of float steps gave it (pixel snapping of text
    // and sprites sees the same coordinates).
    struct Affine {
        double m[3][4];
        Vector3 Apply(const Vector3& v) const {
            const double x = v.x, y = v.y, z = v.z;
            return {static_cast<float>(m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3]),
                    static_cast<float>(m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3]),
                    static_cast<float>(m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3])};
        }
    };
    const Affine& World() const { return worldValid_ ? world_ : ComputeWorld(); }
    const Affine& ComputeWorld() const;
    // A node whose cache is stale has every descendant stale too, so the walk stops there.
    void InvalidateWorld();
    // Position and scale matter to layout only where a layout group or fitter above places
    // this node; its own subtree does not read them.
    void LocalChanged() {
        InvalidateWorld();
        MarkLayoutParentsDirty(this);
    }
    static void MarkLayoutParentsDirty(Transform* t);

    static inline std::uint64_t worldEpoch_ = 0;

    Vector3 localPosition_;
    Vector3 localEuler_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Affine world_{};
    mutable bool worldValid_ = false;
    bool layoutDirty_ = true;     // lay this subtree out again
    bool layoutPending_ = false;  // something below is dirty
    // Layout groups and fitters on this object (kept by the runtime on attach and removal), so
    // a change below need not scan the parent's components.
    int layoutDrivers_ = 0;
};

}  // namespace engine
