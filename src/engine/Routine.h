/*
 * Connects coroutines to a frame scheduler. Calling a coroutine function yields a Routine that
 * owns a suspended frame; the scheduler takes that frame with Release and tracks it through a
 * shared RoutineState. Inside the body, co_await goes through the promise's await_transform
 * overloads, whose awaiters record in that state what is being waited for and then suspend, unless
 * there is nothing to wait for. The promise's state pointer must be set before the first resume,
 * because the awaiters dereference it.
 */
#pragma once
// Routine: the coroutine type of frame-stepped routines hosted by a Behaviour.
//
//   Routine Blink() {
//       while (true) {
//           co_await WaitForSeconds(0.5);
//           co_await NextFrame();
//       }
//   }
//   StartCoroutine(Blink());
//
// A routine may co_await a Task<T> (and gets its result or its exception; a completed task
// continues at once), another Routine (run on the same host; its exception travels up) or the
// Coroutine handle of a routine started elsewhere (waits until it ends).
// Every wait lasts at least until the next frame.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine {

class Behaviour;
class Routine;
class Coroutine;

struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
};
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
};
struct NextFrame {};
struct WaitForFixedUpdate {};
// WaitUntil and WaitWhile hold the same kind of predicate. It is never negated here; only the Wait
// value armed with it tells the two apart.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

namespace detail {

// The scheduler's record of one started routine. It can't be copied or moved: the promise and its
// awaiters hold its raw address.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    // FrameAwaiter arms Frame through While, and TaskAwaiter arms Task. Waiting on a Coroutine
    // handle has no value of its own and uses Until.
    enum class Wait { None, Frame, GameTime, Realtime, Fixed, Until, While, Task, Child };

    std::coroutine_handle<> frame;
    Behaviour* host = nullptr;
    // Shared with the host, so its destroyed flag can still be read after the host's memory is
    // gone, when the raw pointer above can't be followed.
    std::shared_ptr<ObjectHandle> hostHandle;
    // Weak upwards and shared downwards, so that a parent and child don't keep each other alive in
    // a cycle.
    std::weak_ptr<RoutineState> parent;
    std::shared_ptr<RoutineState> child;

    Wait wait = Wait::None;
    int notBeforeFrame = 0;
    double until = 0;
    std::function<bool()> predicate;

    bool running = false;
    bool stopped = false;
    bool done = false;
    // Filled by the promise when the body throws, and rethrown in the parent by RoutineAwaiter.
    std::exception_ptr error;

    RoutineState() = default;
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;
    ~RoutineState();
    // Ends the routine: its frame is destroyed now, or right after its current step.
    void Stop();
    // A coroutine frame may be destroyed only while it is suspended, never in the middle of a
    // step.
    void DestroyFrame();
};

// Scheduler entry points (Runtime).
std::shared_ptr<RoutineState> StartRoutine(Behaviour* host, Routine routine,
                                           const std::shared_ptr<RoutineState>& parent);
void ArmFrameWait(RoutineState& state, RoutineState::Wait wait, double seconds);
int CurrentFrame();

}  // namespace detail

class Routine {
  public:
    struct promise_type {
        detail::RoutineState* state = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // The body doesn't start when the coroutine function is called, which leaves time to set
        // state before the first co_await.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the finished frame allocated, so its handle stays valid and
        // the owner has to destroy it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Returning normally from here takes the coroutine to its final suspend point, so the
        // exception doesn't escape into whoever resumed the frame.
        void unhandled_exception() {
            if (state) state->error = std::current_exception();
        }

        struct FrameAwaiter {
            detail::RoutineState* state;
            detail::RoutineState::Wait wait;
            double seconds = 0;
            std::function<bool()> predicate;
            // Suspends even for zero seconds or a predicate that already holds.
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) {
                // Stored before arming, so the state is complete when the scheduler sees it. Timed
                // and frame waits move in an empty function, which drops the predicate of an
                // earlier wait.
                state->predicate = std::move(predicate);
                detail::ArmFrameWait(*state, wait, seconds);
            }
            void await_resume() const noexcept {}
        };
        FrameAwaiter await_transform(WaitForSeconds w) {
            return {state, detail::RoutineState::Wait::GameTime, w.seconds, {}};
        }
        FrameAwaiter await_transform(WaitForSecondsRealtime w) {
            return {state, detail::RoutineState::Wait::Realtime, w.seconds, {}};
        }
        FrameAwaiter await_transform(NextFrame) {
            return {state, detail::RoutineState::Wait::Frame, 0, {}};
        }
        FrameAwaiter await_transform(WaitForFixedUpdate) {
            return {state, detail::RoutineState::Wait::Fixed, 0, {}};
        }
        FrameAwaiter await_transform(WaitUntil w) {
            return {state, detail::RoutineState::Wait::Until, 0, std::move(w.predicate)};
        }
        FrameAwaiter await_transform(WaitWhile w) {
            return {state, detail::RoutineState::Wait::While, 0, std::move(w.predicate)};
        }

        template <class T>
        struct TaskAwaiter {
            detail::RoutineState* state;
            Task<T> task;
            // A completed task continues in the same step, and so does a Task without a state,
            // which has no completion to poll.
            bool await_ready() const noexcept { return task.IsCompleted() || !task.IsValid(); }
            void await_suspend(std::coroutine_handle<>) {
                // The predicate captures the task's state rather than this awaiter, so it doesn't
                // depend on the awaiter's address or lifetime.
                state->predicate = [s = task.State()] { return s->IsCompleted(); };
                detail::ArmFrameWait(*state, detail::RoutineState::Wait::Task, 0);
            }
            T await_resume() const { return task.await_resume(); }
        };
        template <class T>
        TaskAwaiter<T> await_transform(Task<T> task) {
            return {state, std::move(task)};
        }

        struct RoutineAwaiter;
        RoutineAwaiter await_transform(Routine child);
        // Waits for a routine started elsewhere (by its handle) to end or be stopped.
        FrameAwaiter await_transform(const Coroutine& other);
    };

    Routine() = default;
    // The source is left empty, so a frame has one owner and is destroyed once.
    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (frame_) frame_.destroy();
            frame_ = std::exchange(other.frame_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // Frees a routine that was never handed over. After Release the frame is empty and this does
    // nothing.
    ~Routine() {
        if (frame_) frame_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(frame_); }
    // Hands the frame over to the scheduler.
    std::coroutine_handle<promise_type> Release() { return std::exchange(frame_, {}); }

  private:
    explicit Routine(std::coroutine_handle<promise_type> frame) : frame_(frame) {}
    std::coroutine_handle<promise_type> frame_;
};

struct Routine::promise_type::RoutineAwaiter {
    detail::RoutineState* state;
    Routine child;
    std::shared_ptr<detail::RoutineState> started;

    // An empty Routine has no frame to run, so the parent continues at once.
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(std::coroutine_handle<>);
    // Holding started as a shared pointer keeps the child's state, and so its error, readable
    // after the child has ended.
    void await_resume() const {
        if (started && started->error) std::rethrow_exception(started->error);
    }
};

inline Routine::promise_type::RoutineAwaiter Routine::promise_type::await_transform(Routine child) {
    return {state, std::move(child), nullptr};
}

// Handle to a started routine.
class Coroutine {
  public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
    // A state can outlive its routine, so this checks the flags too. The bool conversion says only
    // that the state still exists.
    bool IsRunning() const {
        auto s = state_.lock();
        return s && !s->done && !s->stopped;
    }
    explicit operator bool() const { return !state_.expired(); }
    std::shared_ptr<detail::RoutineState> State() const { return state_.lock(); }

  private:
    std::weak_ptr<detail::RoutineState> state_;
};

inline Routine::promise_type::FrameAwaiter Routine::promise_type::await_transform(
    const Coroutine& other) {
    // Held weakly, so waiting doesn't keep the other routine's state alive; an expired state
    // counts as ended. Unlike awaiting a child Routine, this passes on no exception from the
    // target.
    std::weak_ptr<detail::RoutineState> target = other.State();
    return {state, detail::RoutineState::Wait::Until, 0, [target] {
                auto t = target.lock();
                return !t || t->done || t->stopped;
            }};
}

}  // namespace engine
