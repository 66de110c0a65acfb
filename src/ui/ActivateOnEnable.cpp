/*
 * Plays a popup's tweens. OnEnable opens it, and Close and EndAnim share `playing`, so whichever
 * runs first blocks the other until Deactivate clears the flag.
 */
#include "ui/ActivateOnEnable.h"

#include "engine/GameObject.h"
#include "ui/MenuManager.h"

namespace forest {

void ActivateOnEnable::OnEnable() {
    auto* start = startTween.TryGet();
    if (!start) return;
    if (spin && !start->isOpen()) return;
    // Toggle flips the current state, so marking the tween closed first makes this play the
    // opening even if it was left open.
    start->MarkClosed();
    start->Toggle();
}

void ActivateOnEnable::PlayAnimation() {
    if (auto* start = startTween.TryGet()) start->Toggle();
}

void ActivateOnEnable::Close() {
    if (playing) return;
    if (auto* start = startTween.TryGet()) start->Toggle();
    playing = true;
}

void ActivateOnEnable::EndAnim() {
    if (playing) return;
    if (auto* end = endTween.TryGet()) {
        end->MarkClosed();
        end->Toggle();
    }
    playing = true;
    if (auto* menu = MenuManager::Instance()) menu->ClickSound();
}

void ActivateOnEnable::EndAnim2() {
    if (auto* end = endTween.TryGet()) {
        end->MarkOpen();
        end->Toggle();
    }
    playing = true;
}

void ActivateOnEnable::Deactivate() {
    gameObject()->SetActive(false);
    playing = false;
}

}  // namespace forest
