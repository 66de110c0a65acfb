#pragma once
// Behaviour: the base of game components. Adds the enabled flag, the per-frame hooks, routines
// and timers to Component.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {

class Behaviour : public Component {
  public:
    Behaviour();
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsEnabledFlag() const override { return enabled_; }

    // Start runs once, before the first FixedUpdate or Update.
    virtual void Start() {}
    // The defaults tell the frame loop there is nothing to call here, so it stops calling: an
    // override never calls them.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Runs the routine on this behaviour up to its first wait. Does nothing (and returns an
    // empty handle) when this object is inactive. The routine stops when this object is
    // deactivated or destroyed, not when only this component is disabled.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    // Calls fn after `delay` seconds of game time (repeating every `rate` seconds if rate > 0);
    // named calls can be cancelled by name. Runs whether or not the behaviour is enabled; ends
    // with the behaviour's destruction.
    void Invoke(std::string name, std::function<void()> fn, double delay);
    void Invoke(std::function<void()> fn, double delay) { Invoke({}, std::move(fn), delay); }
    void InvokeRepeating(std::string name, std::function<void()> fn, double delay, double rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

  private:
    friend class Runtime;
    bool enabled_ = true;
    bool started_ = false;
    bool startQueued_ = false;
    bool noFixedUpdate_ = false;
    bool noUpdate_ = false;
};

}  // namespace engine
