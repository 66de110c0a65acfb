/*
 * Animates a target between open and closed values with up to three tweens: scale, move and fade.
 * Toggle, Open and Close go through Animate, which replaces running tweens and reports the end
 * once; Snap sets the values directly, with no events and no change of the active state.
 */
#include "engine/ToggleTween.h"

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"

namespace engine {

Transform* ToggleTween::Target() const {
    if (Transform* t = target.TryGet()) return t;
    return transform();
}

bool ToggleTween::isAnimating() const {
    return scaleTween_.IsPlaying() || moveTween_.IsPlaying() || fadeTween_.IsPlaying();
}

void ToggleTween::Toggle() {
    Animate(!open_);
}
void ToggleTween::Open() {
    Animate(true);
}
void ToggleTween::Close() {
    Animate(false);
}

void ToggleTween::Snap(bool open) {
    scaleTween_.Kill();
    moveTween_.Kill();
    fadeTween_.Kill();
    Transform* t = Target();
    if (animateScale) t->SetLocalScale(open ? openScale : closedScale);
    if (animatePosition) t->SetLocalPosition(open ? openLocalPosition : closedLocalPosition);
    if (CanvasGroup* g = fadeGroup.TryGet()) g->alpha = open ? 1.0f : 0.0f;
    open_ = open;
}

void ToggleTween::Animate(bool open) {
    Transform* t = Target();
    scaleTween_.Kill();
    moveTween_.Kill();
    fadeTween_.Kill();
    // Flipped at the start, not the end, so a Toggle call halfway through turns the animation
    // around.
    open_ = open;
    if (open && deactivateWhenClosed && !t->gameObject()->activeSelf())
        t->gameObject()->SetActive(true);
    const float d = open ? openDuration : closeDuration;
    const Ease e = open ? openEase : closeEase;
    // The callback holds a Ref instead of a raw pointer, so it does nothing if this component is
    // gone when the tween ends.
    Ref<ToggleTween> self(this);
    auto done = [self, open] {
        ToggleTween* me = self.TryGet();
        if (me == nullptr) return;
        if (open) {
            me->onOpened.Invoke();
        } else {
            if (me->deactivateWhenClosed) me->Target()->gameObject()->SetActive(false);
            me->onClosed.Invoke();
        }
    };
    Tween* last = nullptr;
    if (animateScale) {
        scaleTween_ = DOScale(t, open ? openScale : closedScale, d).SetEase(e);
        last = &scaleTween_;
    }
    if (animatePosition) {
        moveTween_ = DOLocalMove(t, open ? openLocalPosition : closedLocalPosition, d).SetEase(e);
        last = &moveTween_;
    }
    if (CanvasGroup* g = fadeGroup.TryGet()) {
        fadeTween_ = DOFade(g, open ? 1.0f : 0.0f, d).SetEase(e);
        last = &fadeTween_;
    }
    // The tweens share one duration, so only the last one created carries the callback and the
    // event fires once. With nothing to animate, it runs immediately.
    if (last != nullptr)
        last->OnComplete(done);
    else
        done();
}

}  // namespace engine
