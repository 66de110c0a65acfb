/*
 * Runs a state machine described by a shared controller, while parameter values, current state and
 * time belong to each instance. Setters only store values; the next Tick tests the transitions
 * against them and either changes state or advances the current clip. Enter is the one way into a
 * state, used by Play, Rebind and Tick alike. Parameters of all types are kept as floats, with
 * their declared types in a second map under the same names.
 */
#include "engine/Animator.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Presentation.h"

namespace engine {

void Animator::SetController(AnimatorControllerPtr controller) {
    controller_ = std::move(controller);
    Rebind();
}

float* Animator::Param(const std::string& name, AnimatorParameter::Type type) {
    auto it = values_.find(name);
    if (it == values_.end()) {
        log().warn("animator on {}: parameter '{}' does not exist",
                   gameObject() ? gameObject()->name() : std::string("?"), name);
        return nullptr;
    }
    // Setting a trigger through SetBool is accepted silently. Other mismatches are logged, yet the
    // slot is still returned and the value written.
    if (types_[name] != type && !(types_[name] == AnimatorParameter::Type::Trigger &&
                                  type == AnimatorParameter::Type::Bool))
        log().warn("animator parameter '{}' set with another type", name);
    return &it->second;
}

void Animator::SetBool(const std::string& n, bool v) {
    if (float* p = Param(n, AnimatorParameter::Type::Bool)) *p = v ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& n) const {
    auto it = values_.find(n);
    return it != values_.end() && it->second != 0;
}
void Animator::SetTrigger(const std::string& n) {
    if (float* p = Param(n, AnimatorParameter::Type::Trigger)) *p = 1.0f;
}
void Animator::ResetTrigger(const std::string& n) {
    if (float* p = Param(n, AnimatorParameter::Type::Trigger)) *p = 0.0f;
}
void Animator::SetInteger(const std::string& n, int v) {
    if (float* p = Param(n, AnimatorParameter::Type::Int)) *p = static_cast<float>(v);
}
int Animator::GetInteger(const std::string& n) const {
    auto it = values_.find(n);
    return it == values_.end() ? 0 : static_cast<int>(it->second);
}
void Animator::SetFloat(const std::string& n, float v) {
    if (float* p = Param(n, AnimatorParameter::Type::Float)) *p = v;
}
float Animator::GetFloat(const std::string& n) const {
    auto it = values_.find(n);
    return it == values_.end() ? 0.0f : it->second;
}
bool Animator::HasParameter(const std::string& n) const {
    return values_.count(n) != 0;
}

const AnimatorState* Animator::FindState(const std::string& name) const {
    if (!controller_) return nullptr;
    for (const auto& s : controller_->states)
        if (s.name == name) return &s;
    return nullptr;
}

float Animator::normalizedTime() const {
    const AnimatorState* s = FindState(state_);
    if (s == nullptr || !s->clip || s->clip->length <= 0) return 0;
    // Tick wraps or clamps the time to the clip's length, so normal playback gives 0 to 1. A state
    // with no clip or a zero-length one reports 0.
    return time_ / s->clip->length;
}

void Animator::Enter(const std::string& state, float normalizedTime) {
    const AnimatorState* s = FindState(state);
    if (s == nullptr) {
        log().warn("animator on {}: no state named '{}'", gameObject()->name(), state);
        // The current state and its time stay as they were when the name is unknown.
        return;
    }
    state_ = state;
    // The position is a fraction of the clip: 0.5 in a 2-second clip starts at 1 second. The pose
    // is written at once, without waiting for the next Tick.
    time_ = s->clip ? normalizedTime * s->clip->length : 0;
    log_.push_back(state);
    if (s->clip) s->clip->Sample(*gameObject(), time_);
}

void Animator::Play(const std::string& state, float normalizedTime) {
    Presentation::EnsureInstalled();
    Enter(state, normalizedTime);
}

void Animator::Rebind() {
    values_.clear();
    types_.clear();
    state_.clear();
    time_ = 0;
    if (!controller_) return;
    for (const auto& p : controller_->parameters) {
        // Triggers start cleared whatever default the controller gives them.
        values_[p.name] = p.type == AnimatorParameter::Type::Trigger ? 0.0f : p.defaultValue;
        types_[p.name] = p.type;
    }
    // A controller may be set before the component has an object; then there is nothing to pose,
    // and the default state is entered when OnEnable rebinds.
    if (gameObject() != nullptr && !controller_->defaultState.empty())
        Enter(controller_->defaultState, 0);
}

void Animator::OnEnable() {
    Presentation::EnsureInstalled();
    Rebind();
}

// All conditions must hold, and a condition on an undeclared parameter fails the transition.
bool Animator::Check(const AnimatorTransition& t) const {
    if (!t.from.empty() && t.from != state_) return false;
    if (t.from.empty() && t.to == state_) return false;  // any-state does not re-enter itself
    // With exitTime 0.75 and a 2-second clip, the transition is held back until 1.5 seconds have
    // played.
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    // Without conditions or an exit time nothing would ever hold the transition back, so it is
    // never taken.
    if (t.conditions.empty() && !t.hasExitTime) return false;
    for (const auto& c : t.conditions) {
        auto it = values_.find(c.parameter);
        if (it == values_.end()) return false;
        const float v = it->second;
        bool ok = false;
        switch (c.mode) {
            case AnimatorCondition::Mode::If:
                ok = v != 0;
                break;
            case AnimatorCondition::Mode::IfNot:
                ok = v == 0;
                break;
            case AnimatorCondition::Mode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorCondition::Mode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorCondition::Mode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorCondition::Mode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Tick(float dt) {
    if (!controller_ || !isActiveAndEnabled() || state_.empty()) return;
    // One transition per frame: any-state transitions first, then the current state's.
    const AnimatorTransition* chosen = nullptr;
    // Pass 0 looks only at transitions with an empty source, pass 1 at the others. Within a pass
    // the first match in the controller's list wins, so list order is priority.
    for (int pass = 0; pass < 2 && chosen == nullptr; ++pass) {
        for (const auto& t : controller_->transitions) {
            if ((pass == 0) != t.from.empty()) continue;
            if (Check(t)) {
                chosen = &t;
                break;
            }
        }
    }
    if (chosen != nullptr) {
        // Only the triggers named by the chosen transition are used up; others stay set for a
        // later one. Bools, ints and floats keep their values.
        for (const auto& c : chosen->conditions) {
            auto ty = types_.find(c.parameter);
            if (ty != types_.end() && ty->second == AnimatorParameter::Type::Trigger)
                values_[c.parameter] = 0;
        }
        Enter(chosen->to, 0);
        // The new state stays at its start for this frame; its clip begins to advance with the
        // next Tick.
        return;
    }
    const AnimatorState* s = FindState(state_);
    if (s == nullptr || !s->clip) return;
    const float len = s->clip->length;
    const float from = time_;
    float to = time_ + dt * s->speed;
    // A looping clip carries the overshoot into its next round, while any other clip holds its
    // last pose and the state stays current until a transition leaves it.
    if (s->clip->loop && len > 0) {
        while (to > len) to -= len;
    } else if (to > len) {
        to = len;
    }
    time_ = to;
    s->clip->Sample(*gameObject(), time_);
    if (to != from)
        for (const AnimationEvent* e : s->clip->EventsBetween(from, to))
            FireAnimationEvent(*gameObject(), *e);
}

}  // namespace engine
