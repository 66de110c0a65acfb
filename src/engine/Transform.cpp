#include "engine/Transform.h"

#include <algorithm>

#include "engine/Runtime.h"

namespace engine {

namespace {
float SafeInverse(float v) {
    return v != 0 ? 1.0f / v : 0.0f;
}
}  // namespace

Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 p = localPosition_ + localRotation() * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 r = localRotation().Inverse() * (p - localPosition_);
    return {r.x * SafeInverse(localScale_.x), r.y * SafeInverse(localScale_.y),
            r.z * SafeInverse(localScale_.z)};
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    localEuler_ = degrees;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation() : localRotation();
}

void Transform::SetRotation(const Quaternion& q) {
    Quaternion local = parent_ ? parent_->rotation().Inverse() * q : q;
    SetLocalEulerAngles(local.eulerAngles());
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    Runtime::Get().Reparent(this, parent, worldPositionStays);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

namespace {
std::vector<Transform*>* SiblingsOf(Transform* t, Transform* parent) {
    if (parent) return const_cast<std::vector<Transform*>*>(&parent->children());
    Scene* scene = t->gameObject() ? t->gameObject()->scene() : nullptr;
    return scene ? &Runtime::SceneRoots(*scene) : nullptr;
}
}  // namespace

int Transform::GetSiblingIndex() const {
    auto* siblings = SiblingsOf(const_cast<Transform*>(this), parent_);
    if (!siblings) return 0;
    auto it = std::find(siblings->begin(), siblings->end(), this);
    return it == siblings->end() ? 0 : static_cast<int>(it - siblings->begin());
}

void Transform::SetSiblingIndex(int index) {
    auto* siblings = SiblingsOf(this, parent_);
    if (!siblings) return;
    auto it = std::find(siblings->begin(), siblings->end(), this);
    if (it == siblings->end()) return;
    siblings->erase(it);
    index = std::clamp(index, 0, static_cast<int>(siblings->size()));
    siblings->insert(siblings->begin() + index, this);
}

void Transform::SetAsLastSibling() {
    auto* siblings = SiblingsOf(this, parent_);
    SetSiblingIndex(siblings ? static_cast<int>(siblings->size()) : 0);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject() && child->gameObject()->name() == part) {
                next = child;
                break;
            }
        }
        current = next;
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

void Transform::DetachChildren() {
    auto children = children_;
    for (Transform* child : children) child->SetParent(nullptr, true);
}

}  // namespace engine
