#pragma once
// Task<T>: an eagerly started coroutine for asynchronous work (server calls, loads).
// A task is a shared handle to one result; copies see the same state. Completion may happen on
// any thread; an awaiter is resumed inline when the task completes on the main thread (or is
// already complete), otherwise through the main-thread queue.
// A task coroutine whose first parameter is an engine object (`*this` of a member of a
// component or game object) is bound to that object at creation: each task it awaits resumes it
// only while the object lives. Once the object is destroyed, or when an awaited task ended with
// OwnerDestroyed, the coroutine is destroyed without resuming and its own task fails with
// OwnerDestroyed; its body never sees that exception. Lambdas and other coroutines are not bound.
#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Ref.h"

namespace engine {

// The failure of a task whose owner was destroyed while it waited.
class OwnerDestroyed : public MissingReference {
  public:
    OwnerDestroyed() : MissingReference("the owner of this task was destroyed") {}
};

namespace detail {

// Runs a continuation inline on the main thread, or posts it there from any other thread.
void ResumeOnMainThread(std::function<void()> resume);
void LogForgottenTaskFailure(std::exception_ptr error);
// Number of tasks created and not yet completed; the test harness waits for real work while
// this is non-zero.
std::atomic<int>& PendingTaskCount();

template <class T>
struct TaskValue {
    std::optional<T> value;
};
template <>
struct TaskValue<void> {};

template <class T>
class TaskState : public TaskValue<T> {
  public:
    TaskState() { PendingTaskCount().fetch_add(1, std::memory_order_relaxed); }
    ~TaskState() {
        if (!completed_.load(std::memory_order_acquire)) {
            PendingTaskCount().fetch_sub(1, std::memory_order_relaxed);
        }
    }
    TaskState(const TaskState&) = delete;
    TaskState& operator=(const TaskState&) = delete;

    bool IsCompleted() const { return completed_.load(std::memory_order_acquire); }
    bool IsFaulted() const { return IsCompleted() && error_ != nullptr; }

    // Returns false when the task had already completed (first completion wins).
    template <class Fill>
    bool Complete(Fill&& fill) {
        std::vector<std::function<void()>> continuations;
        {
            std::lock_guard lock(mutex_);
            if (completed_.load(std::memory_order_relaxed)) return false;
            fill(*this);
            completed_.store(true, std::memory_order_release);
            continuations.swap(continuations_);
        }
        PendingTaskCount().fetch_sub(1, std::memory_order_relaxed);
        for (auto& c : continuations) c();
        return true;
    }
    bool Fail(std::exception_ptr error) {
        return Complete([&](TaskState& s) { s.error_ = std::move(error); });
    }

    // Adds a continuation; returns false (and does not keep it) when already complete.
    bool OnComplete(std::function<void()> continuation) {
        std::lock_guard lock(mutex_);
        if (completed_.load(std::memory_order_relaxed)) return false;
        continuations_.push_back(std::move(continuation));
        return true;
    }

    std::exception_ptr Error() const { return error_; }

  private:
    mutable std::mutex mutex_;
    std::atomic<bool> completed_{false};
    std::exception_ptr error_;
    std::vector<std::function<void()>> continuations_;
};

}  // namespace detail

template <class T = void>
class Task;

namespace detail {

template <class T>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Task<T>> : std::true_type {};

inline bool Alive(const std::shared_ptr<const ObjectHandle>& h) {
    return h && !h->destroyed.load(std::memory_order_acquire);
}

inline bool IsOwnerDestroyed(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const OwnerDestroyed&) {
        return true;
    } catch (...) {
        return false;
    }
}

// co_await of a task inside a bound coroutine; unbound (no owner), a plain await.
template <class U>
struct OwnerBoundAwaiter {
    std::shared_ptr<const ObjectHandle> owner;
    Task<U> task;

    bool Bound() const { return owner != nullptr; }
    bool await_ready() const {
        if (!Bound()) return task.await_ready();
        return task.IsCompleted() && Alive(owner) && !IsOwnerDestroyed(task.Exception());
    }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        if (!Bound()) return task.await_suspend(h);
        // The awaiter lives in the frame, which may be gone once OnComplete returns.
        std::weak_ptr<TaskState<U>> awaited = task.State();
        auto o = owner;
        task.OnComplete([h, o, awaited] {
            const auto state = awaited.lock();
            const bool ownerGone = state && IsOwnerDestroyed(state->Error());
            ResumeOnMainThread([h, o, ownerGone] {
                if (Alive(o) && !ownerGone) {
                    h.resume();
                } else {
                    auto own = h.promise().state;
                    h.destroy();
                    own->Fail(std::make_exception_ptr(OwnerDestroyed()));
                }
            });
        });
        return true;
    }
    U await_resume() const { return task.await_resume(); }
};

template <class T>
struct TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    std::shared_ptr<const ObjectHandle> owner;  // set for a bound coroutine

    // Called by the promise constructors with the coroutine's first parameter.
    template <class Self>
    void BindTo(Self& self) {
        if constexpr (std::is_base_of_v<Object, std::remove_cv_t<Self>>) owner = HandleOf(&self);
    }

    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->Fail(std::current_exception()); }

    template <class U>
    OwnerBoundAwaiter<U> await_transform(Task<U> task) const {
        return {owner, std::move(task)};
    }
    template <class A>
    requires(!IsTask<std::remove_cvref_t<A>>::value) A && await_transform(A&& awaitable)
    const noexcept { return std::forward<A>(awaitable); }
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
    TaskPromise() = default;
    template <class Self, class... Args>
    TaskPromise(Self& self, Args&...) {
        this->BindTo(self);
    }
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& value) {
        this->state->Complete([&](TaskState<T>& s) { s.value.emplace(std::forward<U>(value)); });
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
    TaskPromise() = default;
    template <class Self, class... Args>
    TaskPromise(Self& self, Args&...) {
        BindTo(self);
    }
    Task<void> get_return_object();
    void return_void() {
        state->Complete([](TaskState<void>&) {});
    }
};

}  // namespace detail

template <class T>
class Task {
  public:
    using promise_type = detail::TaskPromise<T>;
    using value_type = T;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    bool IsValid() const { return state_ != nullptr; }
    bool IsCompleted() const { return state_ && state_->IsCompleted(); }
    bool IsFaulted() const { return state_ && state_->IsFaulted(); }

    // The result; rethrows the stored exception. Only valid once completed.
    T Result() const {
        if (!IsCompleted()) throw std::logic_error("Task result read before completion");
        if (auto error = state_->Error()) std::rethrow_exception(error);
        if constexpr (!std::is_void_v<T>) return *state_->value;
    }
    std::exception_ptr Exception() const { return state_ ? state_->Error() : nullptr; }

    // Runs fn once complete: inline on the main thread when already complete, otherwise on
    // whichever thread completes it. Internal plumbing for awaiters and Forget.
    void OnComplete(std::function<void()> fn) const {
        if (!state_ || !state_->OnComplete(fn)) fn();
    }

    // co_await support (inside Task coroutines or plain coroutines).
    bool await_ready() const noexcept { return !state_ || state_->IsCompleted(); }
    bool await_suspend(std::coroutine_handle<> awaiter) const {
        return state_->OnComplete(
            [awaiter] { detail::ResumeOnMainThread([awaiter] { awaiter.resume(); }); });
    }
    T await_resume() const {
        if (!state_) throw std::logic_error("awaiting an empty Task");
        return Result();
    }

    const std::shared_ptr<detail::TaskState<T>>& State() const { return state_; }

  private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(this->state);
}
inline Task<void> TaskPromise<void>::get_return_object() {
    return Task<void>(state);
}
}  // namespace detail

// A task completed by hand, from any thread; the first completion wins.
template <class T = void>
class TaskCompletionSource {
  public:
    TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

    Task<T> GetTask() const { return Task<T>(state_); }

    template <class U = T>
    requires(!std::is_void_v<U>) bool SetResult(U value) {
        return state_->Complete(
            [&](detail::TaskState<T>& s) { s.value.emplace(std::move(value)); });
    }
    template <class U = T>
    requires std::is_void_v<U>
    bool SetResult() {
        return state_->Complete([](detail::TaskState<T>&) {});
    }
    bool SetException(std::exception_ptr error) { return state_->Fail(std::move(error)); }
    bool IsCompleted() const { return state_->IsCompleted(); }

  private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
    TaskCompletionSource<std::decay_t<T>> source;
    source.SetResult(std::forward<T>(value));
    return source.GetTask();
}

inline Task<void> CompletedTask() {
    TaskCompletionSource<void> source;
    source.SetResult();
    return source.GetTask();
}

template <class T = void>
Task<T> FromException(std::exception_ptr error) {
    TaskCompletionSource<T> source;
    source.SetException(std::move(error));
    return source.GetTask();
}

// Fire and forget: an exception that escapes the task is logged.
template <class T>
void Forget(Task<T> task) {
    if (!task.IsValid()) return;
    auto state = task.State();
    task.OnComplete([state] {
        if (auto error = state->Error()) detail::LogForgottenTaskFailure(error);
    });
}

}  // namespace engine
