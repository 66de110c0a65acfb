/*
 * Collects actions from any thread in one locked list and runs them in posting order when the main
 * thread drains it. Posting with an owner stores the owner's handle instead of the object, so the
 * drain can tell whether the object is gone without touching its memory.
 */
#include "engine/MainThread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Object.h"
#include "engine/Runtime.h"

namespace engine {

namespace {

struct Item {
    std::function<void()> action;
    std::shared_ptr<const detail::ObjectHandle> owner;
    // Tells an action posted without an owner, which runs, from one posted with a null owner,
    // which is dropped; the handle is null in both.
    bool guarded = false;
};

struct Queue {
    std::mutex mutex;
    std::condition_variable posted;
    std::vector<Item> items;
};

Queue& Q() {
    static Queue queue;
    return queue;
}

// Static initialisation runs on the process's first thread.
std::atomic<std::thread::id> gMainThread{std::this_thread::get_id()};

void Push(Item item) {
    auto& q = Q();
    {
        std::lock_guard lock(q.mutex);
        q.items.push_back(std::move(item));
    }
    q.posted.notify_all();
}

}  // namespace

void MainThread::Post(std::function<void()> action) {
    if (action) Push(Item{std::move(action), nullptr, false});
}

void MainThread::Post(const Object* owner, std::function<void()> action) {
    if (!action) return;
    PostGuarded(owner ? owner->Handle() : nullptr, std::move(action));
}

void MainThread::PostGuarded(std::shared_ptr<const detail::ObjectHandle> owner,
                             std::function<void()> action) {
    if (action) Push(Item{std::move(action), std::move(owner), true});
}

bool MainThread::IsMainThread() {
    return std::this_thread::get_id() == gMainThread.load();
}

void MainThread::SetCurrentAsMain() {
    gMainThread.store(std::this_thread::get_id());
}

void MainThread::Drain() {
    std::vector<Item> items;
    {
        std::lock_guard lock(Q().mutex);
        // Taking the whole list leaves the queue empty and lets actions run unlocked, so they can
        // post again without blocking on the mutex.
        items.swap(Q().items);
    }
    for (auto& item : items) {
        if (item.guarded &&
            (!item.owner || item.owner->destroyed.load(std::memory_order_acquire))) {
            continue;
        }
        const Object* owner = item.owner ? item.owner->object : nullptr;
        Runtime::Guard("queued action", owner, item.action);
    }
}

std::size_t MainThread::PendingCount() {
    std::lock_guard lock(Q().mutex);
    return Q().items.size();
}

bool MainThread::WaitForWork(std::chrono::microseconds timeout) {
    std::unique_lock lock(Q().mutex);
    // The condition is tested before waiting, so work already queued returns at once.
    return Q().posted.wait_for(lock, timeout, [] { return !Q().items.empty(); });
}

void MainThread::Clear() {
    // Declared outside the locked scope so the dropped actions, and whatever they captured, are
    // destroyed after the mutex is released.
    std::vector<Item> items;
    {
        std::lock_guard lock(Q().mutex);
        items.swap(Q().items);
    }
}

}  // namespace engine
