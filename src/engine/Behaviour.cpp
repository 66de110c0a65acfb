/*
 * Connects a component to the Runtime singleton, which holds its routines and timers. Timers carry
 * the raw behaviour pointer as an identity, and cancelling or querying them scans the shared list
 * for it. Enabling and the default update hooks only set flags and tell Runtime that its view is
 * out of date.
 */
#include "engine/Behaviour.h"

#include "engine/Runtime.h"

namespace engine {

Behaviour::Behaviour() {
    behaviour_ = this;
}
Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Runs even before the component has an object; the layout and refresh steps below need one
    // that is not being destroyed.
    Runtime::StructureChanged();
    if (gameObject() && !IsDestroyed()) {
        transform()->MarkLayoutDirty();
        Runtime::Get().RefreshComponent(this);
    }
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    return Coroutine(Runtime::Get().StartRoutine(this, std::move(routine), nullptr));
}

void Behaviour::StopCoroutine(const Coroutine& routine) {
    auto state = routine.State();
    // A handle to a routine hosted by another behaviour is ignored.
    if (state && state->host == this) state->Stop();
}

void Behaviour::StopAllCoroutines() {
    Runtime::Get().StopRoutinesOf(this);
}

void Behaviour::Invoke(std::string name, std::function<void()> fn, double delay) {
    // A rate of 0 makes the timer fire once.
    InvokeRepeating(std::move(name), std::move(fn), delay, 0);
}

void Behaviour::InvokeRepeating(std::string name, std::function<void()> fn, double delay,
                                double rate) {
    if (IsDestroyed() || !fn) return;
    auto timer = std::make_shared<detail::TimerState>();
    timer->fn = std::move(fn);
    timer->hasOwner = true;
    timer->owner = Handle();
    timer->invoker = this;
    timer->name = std::move(name);
    timer->rate = rate;
    Runtime::Get().Schedule(timer, delay);
}

void Behaviour::CancelInvoke() {
    Runtime::Get().CancelTimersOf(this);
}

void Behaviour::CancelInvoke(std::string_view name) {
    for (auto& t : Runtime::Get().timers) {
        // Cancelled timers are only marked, not erased, so the list keeps its shape during the
        // walk; IsInvoking therefore has to test pending as well.
        if (t->invoker == this && t->name == name) t->pending = false;
    }
}

bool Behaviour::IsInvoking() const {
    for (auto& t : Runtime::Get().timers) {
        if (t->invoker == this && t->pending) return true;
    }
    return false;
}

bool Behaviour::IsInvoking(std::string_view name) const {
    for (auto& t : Runtime::Get().timers) {
        if (t->invoker == this && t->pending && t->name == name) return true;
    }
    return false;
}

void Behaviour::FixedUpdate() {
    // Reached when a subclass has no override: the flag records that, and the stale mark asks for
    // the updater list to be made again.
    noFixedUpdate_ = true;
    Runtime::Get().updatersStale = true;
}

void Behaviour::Update() {
    noUpdate_ = true;
    Runtime::Get().updatersStale = true;
}

}  // namespace engine
