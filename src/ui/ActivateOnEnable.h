#pragma once
// Open/close animation wrapper of a popup: the start tween opens it when it becomes active, the
// end tween closes it. `playing` keeps a second tap of a close button from restarting a close
// animation until the popup is deactivated. Main thread only.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ToggleTween.h"

namespace forest {

class ActivateOnEnable : public engine::Behaviour {
  public:
    engine::Ref<engine::ToggleTween> startTween, endTween;
    bool spin = false;  // a closed start tween stays closed on activation
    bool playing = false;

    void PlayAnimation();  // toggles the start tween
    void Close();          // the start tween's toggle, once until Deactivate
    void EndAnim();        // the end tween's opening animation and the hub's click, once
    void EndAnim2();       // the end tween's closing animation, unguarded and silent
    void Deactivate();

  protected:
    void OnEnable() override;
};

}  // namespace forest
