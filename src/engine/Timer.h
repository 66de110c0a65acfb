#pragma once
// One-shot timers on game time (or unscaled time) that can be rescheduled or cancelled. A timer
// with an owner is dropped when the owner is destroyed.
#include <functional>
#include <memory>

namespace engine {

class Object;

namespace detail {
struct TimerState;
}

class Timer {
  public:
    enum class Clock { Game, Unscaled };

    Timer() = default;
    // Fires fn once after `delay` seconds.
    static Timer After(double delay, std::function<void()> fn, const Object* owner = nullptr,
                       Clock clock = Clock::Game);

    // Fires `delay` seconds from now instead (also after it has fired or been cancelled).
    void Reschedule(double delay);
    void Cancel();
    bool IsPending() const;
    // Seconds until it fires; 0 when not pending.
    double Remaining() const;
    explicit operator bool() const { return static_cast<bool>(state_); }

  private:
    explicit Timer(std::shared_ptr<detail::TimerState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::TimerState> state_;
};

}  // namespace engine
