#pragma once
// The main-thread queue: any thread posts work, the frame loop drains it once per frame in order.
#include <chrono>
#include <coroutine>
#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine {

class Object;

class MainThread {
  public:
    // Queues an action from any thread.
    static void Post(std::function<void()> action);
    // Queues an action that is dropped if owner has been destroyed by the time it runs.
    // The owner must be alive when posting; a null owner counts as destroyed.
    static void Post(const Object* owner, std::function<void()> action);
    template <class T>
    static void Post(const Ref<T>& owner, std::function<void()> action) {
        PostGuarded(owner.Handle(), std::move(action));
    }

    static bool IsMainThread();
    // Makes the calling thread the main thread (the process's first thread by default).
    static void SetCurrentAsMain();

    // Runs what is queued now, in order; what the actions post runs on the next drain.
    // A throwing action is logged and the next one runs. Main thread only.
    static void Drain();
    static std::size_t PendingCount();
    // Blocks until something is posted or the timeout passes; for test loops that wait for
    // work done on other threads. Returns true when work is queued.
    static bool WaitForWork(std::chrono::microseconds timeout);
    // Drops everything queued (used when the runtime is reset between tests).
    static void Clear();

  private:
    static void PostGuarded(std::shared_ptr<const detail::ObjectHandle> owner,
                            std::function<void()> action);
};

namespace detail {
template <class T>
struct WhileAliveAwaiter {
    std::shared_ptr<const ObjectHandle> owner;
    Task<T> task;

    static bool Alive(const std::shared_ptr<const ObjectHandle>& h) {
        return h && !h->destroyed.load(std::memory_order_acquire);
    }
    template <class P>
    static void Cancel(std::coroutine_handle<P> h) {
        if constexpr (requires { h.promise().state->Fail(std::exception_ptr{}); }) {
            auto state = h.promise().state;
            h.destroy();
            state->Fail(std::make_exception_ptr(OwnerDestroyed()));
        } else {
            h.destroy();
        }
    }

    bool await_ready() const { return task.IsCompleted() && Alive(owner); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        // The awaiter lives in the frame, which may be gone once OnComplete returns.
        Task<T> t = task;
        auto o = owner;
        t.OnComplete([h, o] {
            ResumeOnMainThread([h, o] {
                if (Alive(o)) {
                    h.resume();
                } else {
                    Cancel(h);
                }
            });
        });
    }
    T await_resume() const { return task.await_resume(); }
};
}  // namespace detail

// co_await WhileAlive(owner, task): like co_await task, but if `owner` has been destroyed by the
// time the task completes the awaiting coroutine is not resumed: it is destroyed, and (when it
// is itself a Task) its awaiters get OwnerDestroyed. Task coroutines of engine objects are bound
// to their object already (see Task.h); this names the owner by hand for the coroutines that
// are not bound (lambdas, free functions).
template <class T>
detail::WhileAliveAwaiter<T> WhileAlive(const Object* owner, Task<T> task) {
    return {owner ? detail::HandleOf(owner) : nullptr, std::move(task)};
}
template <class U, class T>
detail::WhileAliveAwaiter<T> WhileAlive(const Ref<U>& owner, Task<T> task) {
    return {owner.Handle(), std::move(task)};
}

}  // namespace engine
