/*
 * Switches toggles on and off and keeps a group exclusive. Clicks and both setters end in Set,
 * which stores the state, has the group switch the others off, then updates the graphic and
 * notifies listeners.
 */
#include "engine/Toggle.h"

#include "engine/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (auto* old = group_.TryGet()) old->Unregister(this);
    group_ = group;
    if (group != nullptr) {
        group->Register(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

ToggleGroup* Toggle::group() const {
    return group_.TryGet();
}

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = group_.TryGet();
    if (on == isOn_) return;
    isOn_ = on;
    // The others go off first, so this toggle's listeners already see an exclusive group. The
    // others do notify, even when this one was set without notification.
    if (on && g) g->NotifyToggleOn(this);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    if (Graphic* gr = graphic.TryGet()) gr->SetAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    ToggleGroup* g = group_.TryGet();
    // Only clicks are held to allowSwitchOff; SetIsOn(false) can still leave a group with none on.
    if (isOn_ && g && !g->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void ToggleGroup::Register(Toggle* t) {
    for (auto& r : toggles_)
        if (r.TryGet() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.TryGet() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
    // Walks a copy, because listeners run by SetIsOn may change the group's list.
    for (auto& r : std::vector<Ref<Toggle>>(toggles_)) {
        Toggle* t = r.TryGet();
        if (t && t != on && t->isOn()) t->SetIsOn(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (const auto& r : toggles_)
        if (r && r->isOn()) return true;
    return false;
}

}  // namespace engine
