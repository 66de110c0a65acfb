#pragma once
// The main-thread queue: any thread posts work, the frame loop drains it once per frame in order.
#include <chrono>
#include <cstddef>
#include <functional>

#include "engine/Ref.h"

namespace engine {

class Object;

class MainThread {
  public:
    // Queues an action from any thread.
    static void Post(std::function<void()> action);
    // Queues an action that is dropped if owner has been destroyed by the time it runs.
    // The owner must be alive when posting.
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

}  // namespace engine
