#pragma once
// Transform: position, rotation (Euler degrees) and scale, local and world, and the hierarchy:
// parent and children in sibling order.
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
    void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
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
    void SetLocalScale(const Vector3& s) { localScale_ = s; }
    // World scale as the product of the scales up the chain (rotation ignored).
    Vector3 lossyScale() const;

    Vector3 TransformPoint(const Vector3& local) const;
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

  private:
    friend class Runtime;
    friend class GameObject;
    friend class Scene;

    Vector3 localPosition_;
    Vector3 localEuler_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
