#pragma once
// ToggleTween: an open/close animation with one toggle operation: played while closed it opens
// (scale, optional move and fade to the open values), played while open it closes. The state
// can be marked without animating, so a caller can force the next toggle's direction.
#include "engine/Behaviour.h"
#include "engine/Ease.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "engine/UIEvent.h"
#include "engine/Vector3.h"

namespace engine {

class Transform;
class CanvasGroup;

class ToggleTween : public Behaviour {
  public:
    Ref<Transform> target;  // empty: this object
    Vector3 openScale{1, 1, 1};
    Vector3 closedScale{0, 0, 0};
    bool animateScale = true;
    bool animatePosition = false;
    Vector3 openLocalPosition;
    Vector3 closedLocalPosition;
    Ref<CanvasGroup> fadeGroup;  // faded 0 <-> 1 when set
    float openDuration = 0.3f;
    float closeDuration = 0.3f;
    Ease openEase = Ease::OutQuad;
    Ease closeEase = Ease::InQuad;
    bool deactivateWhenClosed = false;

    UIEvent<> onOpened;
    UIEvent<> onClosed;

    bool isOpen() const { return open_; }
    // Marks the state without animating.
    void SetOpenState(bool open) { open_ = open; }
    void MarkClosed() { open_ = false; }
    void MarkOpen() { open_ = true; }
    // Opens when closed, closes when open.
    void Toggle();
    void Open();
    void Close();
    // Jumps to the open or closed values at once.
    void Snap(bool open);
    bool isAnimating() const;

  private:
    Transform* Target() const;
    void Animate(bool open);
    bool open_ = false;
    Tween scaleTween_, moveTween_, fadeTween_;
};

}  // namespace engine
