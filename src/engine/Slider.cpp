/*
 * Keeps a number within a range and mirrors it as anchor positions on the fill and handle
 * rectangles. Pointer presses and drags are turned into a 0..1 fraction, and every setter ends in
 * Set, which stores, redraws and optionally notifies.
 */
#include "engine/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/RectTransform.h"

namespace engine {

float Slider::normalizedValue() const {
    // A range with equal ends would divide by zero, so it reads as 0.
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minValue + (maxValue - minValue) * n);
}
void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    // std::clamp needs its bounds in order; min and max allow a reversed range such as 10 to 0.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    if (RectTransform* f = fillRect.TryGet()) {
        f->SetAnchors({0, f->anchorMin().y}, {n, f->anchorMax().y});
    }
    if (RectTransform* h = handleRect.TryGet()) {
        h->SetAnchors({n, h->anchorMin().y}, {n, h->anchorMax().y});
    }
}

void Slider::FromPointer(const PointerEventData& e) {
    if (!IsInteractable()) return;
    Vector2 local;
    RectTransform* rt = rectTransform();
    if (!rt->ScreenPointToLocal(e.position, local)) return;
    const Rect r = rt->rect();
    if (r.width <= 0) return;
    SetNormalizedValue(std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f));
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    FromPointer(e);
}

void Slider::OnDrag(const PointerEventData& e) {
    FromPointer(e);
}

void Slider::Update() {
    Selectable::Update();
    // The range and rectangle references are public fields, so a change to them shows only through
    // this per-frame refresh.
    UpdateVisuals();
}

}  // namespace engine
