/*
 * Turns pointer drags into movement of a content rectangle, measured in the viewport's local
 * space. Drag handlers convert screen travel to that space and pass it to MoveContent, which
 * applies the allowed axes and corrects any overshoot using ClampOffset. The drag speed is kept in
 * velocity_, and Update carries on with it after release and reports position changes.
 */
#include "engine/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.TryGet()) return v;
    return rectTransform();
}

// The content's rectangle in the viewport's local space.
Rect ScrollRect::ContentInView() const {
    RectTransform* c = content.TryGet();
    if (c == nullptr) return {};
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    Transform* vt = View()->transform();
    const Vector3 a = vt->InverseTransformPoint(corners[0]);
    const Vector3 b = vt->InverseTransformPoint(corners[2]);
    return Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                        std::max(a.y, b.y));
}

Vector2 ScrollRect::ScreenDeltaToView(Vector2 from, Vector2 to) const {
    Vector2 a, b;
    RectTransform* v = View();
    if (!v->ScreenPointToLocal(from, a) || !v->ScreenPointToLocal(to, b)) return {0, 0};
    return b - a;
}

// How far the content must move (in view space) to sit within the clamp limits.
Vector2 ScrollRect::ClampOffset() const {
    const Rect view = View()->rect();
    const Rect c = ContentInView();
    Vector2 off{0, 0};
    // Returns the shift for one axis. For content larger than the view at most one edge can show a
    // gap: with a view of 0..100, content at 20..320 gives -20 and content at -250..50 gives +50.
    auto axis = [](float cMin, float cMax, float vMin, float vMax) {
        if (cMax - cMin <= vMax - vMin) {
            // Smaller than the view: keep it inside.
            if (cMin < vMin) return vMin - cMin;
            if (cMax > vMax) return vMax - cMax;
            return 0.0f;
        }
        if (cMin > vMin) return vMin - cMin;
        if (cMax < vMax) return vMax - cMax;
        return 0.0f;
    };
    if (horizontal) off.x = axis(c.xMin(), c.xMax(), view.xMin(), view.xMax());
    if (vertical) off.y = axis(c.yMin(), c.yMax(), view.yMin(), view.yMax());
    return off;
}

void ScrollRect::MoveContent(Vector2 viewDelta) {
    RectTransform* c = content.TryGet();
    if (c == nullptr) return;
    if (!horizontal) viewDelta.x = 0;
    if (!vertical) viewDelta.y = 0;
    // View-space delta to the content's parent space.
    Transform* vt = View()->transform();
    Transform* parent = c->transform()->parent();
    Vector3 d{viewDelta.x, viewDelta.y, 0};
    // Transforming the origin as well and subtracting cancels the translation, leaving only
    // rotation and scale. When the viewport is the parent, the delta is already in the right
    // space.
    if (parent != nullptr && parent != vt) {
        const Vector3 w0 = vt->TransformPoint({0, 0, 0});
        const Vector3 w1 = vt->TransformPoint(d);
        d = parent->InverseTransformPoint(w1) - parent->InverseTransformPoint(w0);
    }
    c->SetAnchoredPosition(c->anchoredPosition() + Vector2{d.x, d.y});
    if (movementType != MovementType::Unrestricted) {
        const Vector2 off = ClampOffset();
        if (!(off == Vector2{0, 0})) {
            Vector3 o{off.x, off.y, 0};
            if (parent != nullptr && parent != vt) {
                const Vector3 w0 = vt->TransformPoint({0, 0, 0});
                const Vector3 w1 = vt->TransformPoint(o);
                o = parent->InverseTransformPoint(w1) - parent->InverseTransformPoint(w0);
            }
            c->SetAnchoredPosition(c->anchoredPosition() + Vector2{o.x, o.y});
            // Only the axis that hit its limit stops; the other keeps gliding.
            if (off.x != 0) velocity_.x = 0;
            if (off.y != 0) velocity_.y = 0;
        }
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    const Rect view = View()->rect();
    const Rect c = ContentInView();
    // With a view of 0..100 and content 300 wide starting at -50, the result is 50 / 200 = 0.25.
    // Content that fits has no range to divide by, so it reports 0 or 1.
    auto axis = [](float cMin, float cSize, float vMin, float vSize) {
        if (cSize <= vSize) return cMin > vMin ? 1.0f : 0.0f;
        return (vMin - cMin) / (cSize - vSize);
    };
    return {axis(c.xMin(), c.width, view.xMin(), view.width),
            axis(c.yMin(), c.height, view.yMin(), view.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    const Rect view = View()->rect();
    const Rect c = ContentInView();
    Vector2 d{0, 0};
    if (c.width > view.width) d.x = (view.xMin() - p.x * (c.width - view.width)) - c.xMin();
    if (c.height > view.height) d.y = (view.yMin() - p.y * (c.height - view.height)) - c.yMin();
    // MoveContent would drop a locked axis and clamp the result, so both axes are opened and
    // clamping is switched off for this one call, then the settings are put back.
    const bool h = horizontal, v = vertical;
    horizontal = vertical = true;
    const MovementType m = movementType;
    movementType = MovementType::Unrestricted;
    MoveContent(d);
    movementType = m;
    horizontal = h;
    vertical = v;
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalizedPosition({v, normalizedPosition().y});
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalizedPosition({normalizedPosition().x, v});
}

void ScrollRect::OnPointerDown(const PointerEventData&) {
    velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    dragging_ = true;
    velocity_ = {0, 0};
    // The drag starts once the pointer has moved past the threshold: catch up with that travel.
    MoveContent(ScreenDeltaToView(e.pressPosition, e.position));
    lastPointer_ = e.position;
    onBeginDrag.Invoke(e);
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!dragging_) return;
    const Vector2 d = ScreenDeltaToView(lastPointer_, e.position);
    lastPointer_ = e.position;
    MoveContent(d);
    // The floor of 1e-4 keeps a zero-length frame from dividing by zero.
    const float dt = static_cast<float>(std::max(Time::unscaledDeltaTime(), 1e-4));
    velocity_ = Vector2{horizontal ? d.x : 0, vertical ? d.y : 0} / dt;
    onDrag.Invoke(e);
}

void ScrollRect::OnEndDrag(const PointerEventData& e) {
    dragging_ = false;
    if (!inertia) velocity_ = {0, 0};
    onEndDrag.Invoke(e);
}

void ScrollRect::Update() {
    if (!dragging_ && inertia && (std::fabs(velocity_.x) > 1 || std::fabs(velocity_.y) > 1)) {
        const float dt = static_cast<float>(Time::unscaledDeltaTime());
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed
        // of 1000 falls to 135 after one second, however many frames that took. Speeds of 1 or
        // less on both axes count as stopped.
        velocity_ = velocity_ * std::pow(decelerationRate, dt);
        MoveContent(velocity_ * dt);
    } else if (!dragging_) {
        velocity_ = {0, 0};
    }
    const Vector2 n = normalizedPosition();
    if (!(n == lastNormalized_)) {
        // lastNormalized_ starts at -1, so the first Update only records the position and raises
        // no event.
        if (lastNormalized_.x >= 0) onValueChanged.Invoke(n);
        lastNormalized_ = n;
    }
}

}  // namespace engine
