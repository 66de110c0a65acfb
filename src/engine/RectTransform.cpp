/*
 * Derives an element's size and position from its parent's rectangle, its anchors, its pivot and
 * sizeDelta_. The local position in Transform is what is stored; the anchored position is computed
 * as its offset from AnchorReference. Setters therefore read the anchored position, change the
 * fields, call RectChanged to drop cached sizes, and write the position back. Sync does the
 * matching shift when the reference has moved since it was last recorded, and NotifyIfResized
 * tells UIBehaviour components about a new size.
 */
#include "engine/RectTransform.h"

#include <cmath>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/UIBehaviour.h"

namespace engine {

// The lookup is reused until Runtime::structureVersion changes. A missing parent is cached too,
// which is why a separate known flag exists beside the pointer.
RectTransform* RectTransform::parentRect() const {
    if (parentRectKnown_ && parentRectVersion_ == Runtime::structureVersion)
        return cachedParentRect_;
    Transform* t = transform();
    Transform* p = t ? t->parent() : nullptr;
    cachedParentRect_ = p ? p->GetComponent<RectTransform>() : nullptr;
    parentRectVersion_ = Runtime::structureVersion;
    parentRectKnown_ = true;
    return cachedParentRect_;
}

// The point, in the parent's local space, that the anchored position is measured from. The pivot
// picks the spot between the anchors: with a parent spanning -100 to 100, anchors 0 and 1 and
// pivot 0.25, x is -50.
Vector2 RectTransform::AnchorReference() const {
    RectTransform* parent = parentRect();
    if (parent == nullptr) return {0, 0};
    const Rect pr = parent->rect();
    const Vector2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                    anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

// Parent size times anchor span, plus sizeDelta_: a 200 wide parent, anchors 0 to 1 and a delta of
// -20 give 180. The parent's size is resolved first, recursively, and without a parent the delta
// alone is the size.
Vector2 RectTransform::size() const {
    if (cachedSizeEpoch_ == cacheEpoch_) return cachedSize_;
    RectTransform* parent = parentRect();
    Vector2 ps = parent ? parent->size() : Vector2{0, 0};
    cachedSize_ = {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                   ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    cachedSizeEpoch_ = cacheEpoch_;
    return cachedSize_;
}

void RectTransform::KeepAnchoredPosition() {
    // What SetAnchoredPosition(anchoredPosition()) would do, without the rounding of the round
    // trip: the anchored position is now measured from the current reference.
    cachedReference_ = AnchorReference();
    // Reference changes made before this call no longer cause a shift in Sync.
    referenceKnown_ = true;
}

void RectTransform::RectChanged() {
    Transform* t = transform();
    if (t == nullptr || t->childCount() > 0) {
        InvalidateSizes();
    } else {
        // Only descendants read this size through the parent chain.
        ++sizeEpoch_;
        // Marks this element's own cached size as stale, so the next size() recomputes it.
        cachedSizeEpoch_ = 0;
    }
    if (t) t->MarkLayoutDirty();
}

// Local space has its origin at the pivot, so a width of 100 with pivot 0.25 runs from -25 to 75.
Rect RectTransform::rect() const {
    const Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 lp = transform()->localPosition();
    const Vector2 ref = AnchorReference();
    return {lp.x - ref.x, lp.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    const Vector2 ref = AnchorReference();
    const Vector3 lp = transform()->localPosition();
    transform()->SetLocalPosition({ref.x + v.x, ref.y + v.y, lp.z});
    // Recording the reference used here stops the next Sync from applying the same shift again.
    cachedReference_ = ref;
    referenceKnown_ = true;
}

Vector3 RectTransform::anchoredPosition3D() const {
    const Vector2 ap = anchoredPosition();
    return {ap.x, ap.y, transform()->localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    SetAnchoredPosition({v.x, v.y});
    Vector3 lp = transform()->localPosition();
    lp.z = v.z;
    transform()->SetLocalPosition(lp);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(Vector2 v) {
    SetAnchors(anchorMin_, v);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMin_ && max == anchorMax_) {
        KeepAnchoredPosition();
        NotifyIfResized();
        return;
    }
    // Must be read before the fields change, because the reference it is measured from depends on
    // the anchors.
    const Vector2 ap = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    RectChanged();
    SetAnchoredPosition(ap);
    NotifyIfResized();
}

void RectTransform::SetPivot(Vector2 v) {
    // Like the original engine's inspector-free pivot change: the anchored position holds.
    if (v == pivot_) {
        KeepAnchoredPosition();
        return;
    }
    // With separated anchors the pivot moves the reference, so the position is read first. Size
    // does not depend on the pivot, hence no resize notice.
    const Vector2 ap = anchoredPosition();
    pivot_ = v;
    RectChanged();
    SetAnchoredPosition(ap);
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) {
        KeepAnchoredPosition();
        NotifyIfResized();
        return;
    }
    const Vector2 ap = anchoredPosition();
    sizeDelta_ = v;
    RectChanged();
    SetAnchoredPosition(ap);
    NotifyIfResized();
}

// Solves the formula in size() for the delta on one axis and leaves the other alone: a width of
// 150 in a 200 wide parent with anchors 0 to 1 needs -50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
    RectTransform* parent = parentRect();
    const Vector2 ps = parent ? parent->size() : Vector2{0, 0};
    Vector2 d = sizeDelta_;
    if (axis == Axis::Horizontal)
        d.x = s - ps.x * (anchorMax_.x - anchorMin_.x);
    else
        d.y = s - ps.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(d);
}

// The old position is dropped, so nothing is read beforehand. With a zero offset and delta the
// rectangle matches the parent's for any pivot, if the element is not rotated or scaled.
void RectTransform::StretchToParent() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    RectChanged();
    SetAnchoredPosition({0, 0});
    NotifyIfResized();
}

// Starts at the minimum corner and goes by way of maximum y, which is clockwise with y up.
void RectTransform::GetLocalCorners(Vector3 c[4]) const {
    const Rect r = rect();
    c[0] = {r.xMin(), r.yMin(), 0};
    c[1] = {r.xMin(), r.yMax(), 0};
    c[2] = {r.xMax(), r.yMax(), 0};
    c[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 c[4]) const {
    GetLocalCorners(c);
    for (int i = 0; i < 4; ++i) c[i] = transform()->TransformPoint(c[i]);
}

void RectTransform::NotifyIfResized() {
    const Vector2 s = size();
    if (s == lastSize_) return;
    // A negative stored width means no size has been recorded yet; the first one is stored without
    // calling hooks.
    const bool first = lastSize_.x < 0;
    // Stored before the hooks run, so a hook that leads back here with the same size returns at
    // once instead of recursing.
    lastSize_ = s;
    if (first || gameObject() == nullptr) return;
    // By index: a hook may add components (they are not called this time).
    const auto& components = gameObject()->components();
    for (std::size_t i = 0, n = components.size(); i < n; ++i) {
        auto* ui = detail::ComponentCast<UIBehaviour>(components[i].get());
        if (ui != nullptr && !ui->IsDestroyed()) ui->OnRectTransformDimensionsChange();
    }
}

// Keeps the anchored position when the parent's rectangle has changed. If a right-anchored
// element's reference goes from 100 to 150, local x goes from 80 to 130 and the offset stays -20.
// The first call only records the reference.
void RectTransform::Sync() {
    const Vector2 ref = AnchorReference();
    if (referenceKnown_ && !(ref == cachedReference_)) {
        Vector3 lp = transform()->localPosition();
        lp.x += ref.x - cachedReference_.x;
        lp.y += ref.y - cachedReference_.y;
        transform()->SetLocalPosition(lp);
    }
    cachedReference_ = ref;
    referenceKnown_ = true;
    NotifyIfResized();
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>(true);
    Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    // Intersect the screen ray with this element's plane: the ray runs along +z in world space.
    const Vector3 o = transform()->TransformPoint({0, 0, 0});
    const Vector3 ex = transform()->TransformPoint({1, 0, 0}) - o;
    const Vector3 ey = transform()->TransformPoint({0, 1, 0}) - o;
    Vector3 w0 = root ? root->ScreenToWorld(screen, o.z) : Vector3{screen.x, screen.y, o.z};
    // Solve w0.xy + t * (0,0,1) = o + a*ex + b*ey in the xy plane, then correct for tilt.
    const float det = ex.x * ey.y - ex.y * ey.x;
    // The element is seen edge-on or scaled to nothing, so no unique point exists; local is left
    // untouched.
    if (std::fabs(det) < 1e-9f) return false;
    const float dx = w0.x - o.x, dy = w0.y - o.y;
    // Cramer's rule for the 2x2 system. With ex = (2, 0), ey = (0, 2) and an offset of (10, 4),
    // det is 4 and local is (5, 2).
    local = {(dx * ey.y - dy * ey.x) / det, (ex.x * dy - ex.y * dx) / det};
    return true;
}

// Both the point and rect() are in pivot-based local space, so the test also holds for rotated and
// scaled elements.
bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    return ScreenPointToLocal(screen, local) && rect().Contains(local);
}

}  // namespace engine
