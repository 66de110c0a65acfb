/*
 * SetInteractable, the pointer events, OnEnable and Update all end in RefreshState, which derives
 * one state from pressed_ and IsInteractable. ApplyState then reaches the graphic only when that
 * state differs from the last one applied.
 */
#include "engine/Selectable.h"

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Presentation.h"

namespace engine {

void Selectable::SetInteractable(bool v) {
    interactable_ = v;
    RefreshState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::InteractableFor(gameObject());
}

void Selectable::Awake() {
    Presentation::EnsureInstalled();
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    pressed_ = false;
    // Makes the next refresh apply its state even when it equals the remembered one.
    stateApplied_ = false;
    RefreshState();
}

void Selectable::Update() {
    // Nothing here is told when a canvas group above changes, so the state is derived again on
    // each update.
    RefreshState();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    RefreshState();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // Not gated on IsInteractable: a press begun before the widget was disabled must still end, or
    // it would show as pressed once enabled again.
    pressed_ = false;
    RefreshState();
}

void Selectable::RefreshState() {
    const State s = !IsInteractable() ? State::Disabled : pressed_ ? State::Pressed : State::Normal;
    if (stateApplied_ && s == state_) return;
    state_ = s;
    stateApplied_ = true;
    ApplyState(s);
}

void Selectable::ApplyState(State s) {
    Graphic* g = targetGraphic.TryGet();
    if (g == nullptr) return;
    if (transition == Transition::ColorTint) {
        // The tint multiplies the graphic's own colour; keep its alpha so fades still work.
        Color c = colors.normalColor;
        if (s == State::Pressed) c = colors.pressedColor;
        if (s == State::Disabled) c = colors.disabledColor;
        const Color base = g->color();
        g->SetColor({c.r, c.g, c.b, base.a});
    } else if (transition == Transition::SpriteSwap) {
        auto* image = dynamic_cast<Image*>(g);
        if (image == nullptr) return;
        // Remembered before the first SetSprite below; later the image may already hold the
        // pressed or disabled sprite.
        if (!normalSpriteKnown_) {
            normalSprite_ = image->sprite();
            normalSpriteKnown_ = true;
        }
        SpritePtr sp = normalSprite_;
        if (s == State::Pressed && spriteState.pressedSprite) sp = spriteState.pressedSprite;
        if (s == State::Disabled && spriteState.disabledSprite) sp = spriteState.disabledSprite;
        image->SetSprite(sp);
    }
}

}  // namespace engine
