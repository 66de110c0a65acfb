/*
 * A Timer is a handle on a shared state, so copies of it control the same timer, while Runtime
 * does the scheduling and supplies the current time.
 */
#include "engine/Timer.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/Runtime.h"

namespace engine {

Timer Timer::After(double delay, std::function<void()> fn, const Object* owner, Clock clock) {
    auto state = std::make_shared<detail::TimerState>();
    state->fn = std::move(fn);
    state->clock = clock;
    // hasOwner tells a timer whose owner has died from one that never had an owner.
    if (owner) {
        state->hasOwner = true;
        state->owner = owner->Handle();
    }
    Runtime::Get().Schedule(state, delay);
    return Timer(state);
}

void Timer::Reschedule(double delay) {
    if (state_) Runtime::Get().Schedule(state_, delay);
}

// Only the flag is cleared; the callback stays in the state, so Reschedule can use it again.
void Timer::Cancel() {
    if (state_) state_->pending = false;
}

bool Timer::IsPending() const {
    return state_ && state_->pending;
}

double Timer::Remaining() const {
    if (!IsPending()) return 0;
    return std::max(0.0, state_->due - Runtime::Get().Now(state_->clock));
}

}  // namespace engine
