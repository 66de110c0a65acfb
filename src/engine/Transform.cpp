/*
 * Holds the transform tree: local position, Euler angles and scale are the stored truth, and world
 * matrices are derived from them on demand and cached. A change clears the caches of the whole
 * subtree, and the next read rebuilds them through the parents. Sibling order lives in the
 * parent's child list, or in the scene's root list for a node without a parent. Changes of that
 * order also mark layout dirty up the tree.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "engine/Runtime.h"

namespace engine {

namespace {
// A zero scale has no inverse; 0 keeps infinities and NaN out of the result, so that axis maps to
// 0.
float SafeInverse(float v) {
    return v != 0 ? 1.0f / v : 0.0f;
}
}  // namespace

const Transform::Affine& Transform::ComputeWorld() const {
    // R * diag(scale), then the translation; rotation-free nodes (most UI) skip the trigonometry.
    Affine local{};
    if (localEuler_ == Vector3{}) {
        local.m[0][0] = localScale_.x;
        local.m[1][1] = localScale_.y;
        local.m[2][2] = localScale_.z;
    } else {
        const Quaternion q = localRotation();
        // Each column is the image of one scaled local axis, which gives rotation times scale.
        const Vector3 cx = q * Vector3{localScale_.x, 0, 0};
        const Vector3 cy = q * Vector3{0, localScale_.y, 0};
        const Vector3 cz = q * Vector3{0, 0, localScale_.z};
        const Vector3 cols[3] = {cx, cy, cz};
        for (int c = 0; c < 3; ++c) {
            local.m[0][c] = cols[c].x;
            local.m[1][c] = cols[c].y;
            local.m[2][c] = cols[c].z;
        }
    }
    local.m[0][3] = localPosition_.x;
    local.m[1][3] = localPosition_.y;
    local.m[2][3] = localPosition_.z;
    if (parent_ == nullptr) {
        world_ = local;
    } else {
        const Affine& p = parent_->World();
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c) {
                // The bottom row is taken as 0 0 0 1, so the parent's translation enters only in
                // column 3. A parent at x 10 with scale 2 puts a child at local x 3 at 2 * 3 + 10
                // = 16.
                world_.m[r][c] = p.m[r][0] * local.m[0][c] + p.m[r][1] * local.m[1][c] +
                                 p.m[r][2] * local.m[2][c] + (c == 3 ? p.m[r][3] : 0.0);
            }
        }
    }
    worldValid_ = true;
    return world_;
}

void Transform::InvalidateWorld() {
    // Stopping here relies on an invalid node having no valid descendants, which holds because a
    // child's matrix is built from its parent's. Several changes with no read between them
    // therefore raise the epoch once.
    if (!worldValid_) return;
    ++worldEpoch_;
    worldValid_ = false;
    for (Transform* c : children_) c->InvalidateWorld();
}

void Transform::MarkLayoutDirty() {
    layoutDirty_ = true;
    MarkLayoutParentsDirty(this);
}

// First dirties the unbroken chain of parents that drive layout, then marks the ancestors above it
// as pending. For a leaf in a driven row inside a driven column on a plain panel, row and column
// become dirty, and the panel and those above it pending.
void Transform::MarkLayoutParentsDirty(Transform* t) {
    while (t->parent_ != nullptr && t->parent_->layoutDrivers_ > 0) {
        t = t->parent_;
        t->layoutDirty_ = true;
    }
    // A pending node has its ancestors pending up to where the layout pass will reach it (the
    // pass clears a node before its children), so the walk can stop there.
    for (Transform* p = t->parent_; p != nullptr && !p->layoutPending_; p = p->parent_) {
        p->layoutPending_ = true;
    }
}

// Undoes the outermost parent first, then this node's translation, rotation and scale in that
// order. With a parent at x 10 and scale 2, world x 16 becomes (16 - 10) / 2 = 3.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 r = localRotation().Inverse() * (p - localPosition_);
    return {r.x * SafeInverse(localScale_.x), r.y * SafeInverse(localScale_.y),
            r.z * SafeInverse(localScale_.z)};
}

Vector3 Transform::position() const {
    if (parent_ == nullptr) return localPosition_;
    const Affine& w = World();
    return {static_cast<float>(w.m[0][3]), static_cast<float>(w.m[1][3]),
            static_cast<float>(w.m[2][3])};
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    if (degrees == localEuler_) return;
    localEuler_ = degrees;
    InvalidateWorld();
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation() : localRotation();
}

void Transform::SetRotation(const Quaternion& q) {
    Quaternion local = parent_ ? parent_->rotation().Inverse() * q : q;
    // Stored as Euler angles, so rotation() may return a slightly different quaternion than the
    // one given.
    SetLocalEulerAngles(local.eulerAngles());
}

// Multiplies axis by axis and leaves rotation out: (2, 1, 1) over (3, 1, 1) gives (6, 1, 1).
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
    // Starts at this node, so a transform counts as a child of itself.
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
// The const is cast away so that SetSiblingIndex can reorder the real list in place. Null means a
// root with no game object or scene.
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
    // Clamped after the erase, so the index counts positions without this node: in a list of four,
    // 9 becomes 3, the last place.
    index = std::clamp(index, 0, static_cast<int>(siblings->size()));
    siblings->insert(siblings->begin() + index, this);
    Runtime::StructureChanged();
    MarkLayoutDirty();
}

void Transform::SetAsLastSibling() {
    auto* siblings = SiblingsOf(this, parent_);
    SetSiblingIndex(siblings ? static_cast<int>(siblings->size()) : 0);
}

// Walks down one name at a time. Empty parts are skipped, so "a//b" equals "a/b". The first child
// with a matching name is taken with no backtracking, and an empty path gives null.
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
    // Iterates over a copy, since reparenting takes children out of children_ during the loop.
    auto children = children_;
    for (Transform* child : children) child->SetParent(nullptr, true);
}

}  // namespace engine
