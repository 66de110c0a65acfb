#pragma once
// Task<T>: an eagerly started coroutine for asynchronous work (server calls, loads).
// A task is a shared handle to one result; copies see the same state. Completion may happen on
// any thread; an awaiter is resumed inline when the task completes on the main thread (or is
// already complete), otherwise through the main-thread queue.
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

namespace engine {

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
struct TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->Fail(std::current_exception()); }
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& value) {
        this->state->Complete([&](TaskState<T>& s) { s.value.emplace(std::forward<U>(value)); });
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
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
