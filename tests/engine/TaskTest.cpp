/*
 * Checks on which thread and at what moment a coroutine continues after awaiting a task, and where
 * its result or exception ends up. A completion source plays the part of the pending work: the
 * test completes it on the main thread, which resumes the awaiter at once, or on another thread,
 * which queues the awaiter until the next frame. The later tests destroy the owner of a waiting
 * coroutine and check that its body does not go on. Coroutines write to a journal, so code that
 * must not run would leave an entry.
 */
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/MainThread.h"
#include "engine/Task.h"
#include "testkit/Harness.h"

using namespace engine;
using enginetest::Journal;
using enginetest::LogCapture;

namespace {

// The pointer is written after the await, so the variable behind it has to live until the task
// completes.
Task<int> AddOne(Task<int> input, std::thread::id* resumedOn) {
    int v = co_await input;
    *resumedOn = std::this_thread::get_id();
    co_return v + 1;
}

TEST(Tasks, AwaiterResumesOnTheMainThreadWhenCompletedElsewhere) {
    testkit::Harness h;
    TaskCompletionSource<int> source;
    std::thread::id resumedOn;
    Task<int> task = AddOne(source.GetTask(), &resumedOn);
    EXPECT_FALSE(task.IsCompleted());
    // Once the thread is joined the result is set, but the coroutine has not continued: that waits
    // for the main thread to run a frame.
    std::thread([&] { source.SetResult(41); }).join();
    EXPECT_FALSE(task.IsCompleted());  // waits for the main-thread queue
    h.RunFrame();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 42);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST(Tasks, CompletedTaskContinuesInlineWithoutAFrame) {
    testkit::Harness h;
    std::thread::id resumedOn;
    // The input is complete already, so the coroutine runs to its end within this call.
    Task<int> task = AddOne(FromResult(1), &resumedOn);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 2);

    // Completion on the main thread also resumes at once.
    TaskCompletionSource<int> source;
    Task<int> later = AddOne(source.GetTask(), &resumedOn);
    source.SetResult(9);
    ASSERT_TRUE(later.IsCompleted());
    EXPECT_EQ(later.Result(), 10);
}

Task<int> Fails() {
    // Awaiting a completed task does not suspend, so the throw happens during the call and the
    // caller gets a task that has already faulted.
    co_await CompletedTask();
    throw std::runtime_error("server said no");
}

Task<std::string> Catches(Task<int> inner) {
    try {
        // The await rethrows the inner task's exception here, inside the try block.
        co_await inner;
        co_return "no error";
    } catch (const std::runtime_error& e) {
        co_return std::string("caught: ") + e.what();
    }
}

TEST(Tasks, ExceptionsTravelToTheAwaiter) {
    testkit::Harness h;
    Task<int> failing = Fails();
    EXPECT_TRUE(failing.IsFaulted());
    // Result rethrows the stored exception instead of returning a value.
    EXPECT_THROW(failing.Result(), std::runtime_error);
    Task<std::string> caught = Catches(Fails());
    EXPECT_EQ(caught.Result(), "caught: server said no");

    TaskCompletionSource<int> source;
    Task<std::string> viaSource = Catches(source.GetTask());
    std::thread([&] {
        source.SetException(std::make_exception_ptr(std::runtime_error("timeout")));
    }).join();
    // The exception was set on another thread, so the awaiter needs this frame just as it would
    // for a result.
    h.RunFrame();
    EXPECT_EQ(viaSource.Result(), "caught: timeout");
}

TEST(Tasks, ResultBeforeCompletionIsAnError) {
    TaskCompletionSource<int> source;
    // Asking too early throws at once; it does not block until a result arrives.
    EXPECT_THROW(source.GetTask().Result(), std::logic_error);
    EXPECT_FALSE(Task<int>().IsCompleted());
}

TEST(Tasks, FirstCompletionWinsAcrossThreads) {
    TaskCompletionSource<int> source;
    std::atomic<int> winners{0};
    std::vector<std::thread> threads;
    // Odd threads offer a result and even ones an exception, four of each, so both kinds compete
    // for the single completion.
    for (int i = 0; i < 8; ++i) {
        // The index is captured by value because the loop changes it while the threads run.
        threads.emplace_back([&, i] {
            bool won = i % 2
                           ? source.SetResult(i)
                           : source.SetException(std::make_exception_ptr(std::runtime_error("x")));
            if (won) ++winners;
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(winners.load(), 1);
    EXPECT_TRUE(source.IsCompleted());
    EXPECT_FALSE(source.SetResult(100));

    TaskCompletionSource<void> done;
    EXPECT_TRUE(done.SetResult());
    EXPECT_FALSE(done.SetResult());
    EXPECT_NO_THROW(done.GetTask().Result());
}

TEST(Tasks, ForgetLogsWhatEscapes) {
    testkit::Harness h;
    LogCapture logs;
    // The task has faulted before Forget sees it, so the message is logged right away.
    Forget(Fails());
    EXPECT_TRUE(logs.Contains("fire-and-forget task failed: server said no"));
    TaskCompletionSource<int> source;
    // Here Forget comes first and the failure later. It is set on the main thread, so no frame is
    // needed before the log is read.
    Forget(source.GetTask());
    source.SetException(std::make_exception_ptr(std::runtime_error("later failure")));
    EXPECT_TRUE(logs.Contains("later failure"));
}

Task<void> WorkFor(GameObject* owner, Task<int> request, Journal* j) {
    int v = co_await WhileAlive(owner, request);
    // Reads the owner after the await, which is valid because WhileAlive does not let the
    // coroutine get here once the owner is destroyed.
    j->push_back("resumed with " + std::to_string(v) + " for " + owner->name());
}

TEST(Tasks, WhileAliveDoesNotResumeForADestroyedOwner) {
    testkit::Harness h;
    LogCapture logs;
    Journal j;
    GameObject* kept = GameObject::Create("kept");
    GameObject* gone = GameObject::Create("gone");
    TaskCompletionSource<int> a, b, c;
    Task<void> forKept = WorkFor(kept, a.GetTask(), &j);
    Task<void> forGone = WorkFor(gone, b.GetTask(), &j);
    // A forgotten task that ends because its owner went is not reported as a failure, unlike the
    // exceptions in the test above.
    Forget(WorkFor(gone, c.GetTask(), &j));
    Object::Destroy(gone);
    h.RunFrame();  // frees it
    std::thread([&] {
        a.SetResult(1);
        b.SetResult(2);
        c.SetResult(3);
    }).join();
    h.RunFrame();
    EXPECT_EQ(j, (Journal{"resumed with 1 for kept"}));
    EXPECT_TRUE(forKept.IsCompleted());
    ASSERT_TRUE(forGone.IsFaulted());
    // The task still completes, with OwnerDestroyed, so code that waits for it is not left
    // hanging.
    EXPECT_THROW(forGone.Result(), OwnerDestroyed);
    EXPECT_FALSE(logs.Contains("fire-and-forget task failed"));
}

// A component whose task coroutines are bound to it.
class Worker : public Behaviour {
  public:
    Journal* journal = nullptr;

    // Both the normal path and the handler use gameObject() after the await, so neither may run
    // once the component is freed. The handler would also catch OwnerDestroyed if that were raised
    // inside this body.
    Task<int> Wait(Task<int> request) {
        try {
            const int v = co_await request;
            journal->push_back(gameObject()->name() + " resumed with " + std::to_string(v));
            co_return v;
        } catch (const std::exception& e) {
            journal->push_back(gameObject()->name() + " caught " + e.what());
        }
        co_return -1;
    }
};

Worker* MakeWorker(const char* name, Journal* j) {
    auto* w = GameObject::Create(name)->AddComponent<Worker>();
    // Has to be set before Wait is called, because Wait writes through the pointer without testing
    // it.
    w->journal = j;
    return w;
}

TEST(Tasks, ATaskOfAComponentResumesOnlyWhileTheComponentLives) {
    testkit::Harness h;
    LogCapture logs;
    Journal j;
    Worker* kept = MakeWorker("kept", &j);
    Worker* gone = MakeWorker("gone", &j);
    TaskCompletionSource<int> a, b, c;
    Task<int> forKept = kept->Wait(a.GetTask());
    Task<int> forGone = gone->Wait(b.GetTask());
    Forget(gone->Wait(c.GetTask()));
    Object::Destroy(gone->gameObject());
    // Frees the component before the results arrive, so a coroutine that resumed would work on a
    // dead object.
    h.RunFrame();  // frees it
    std::thread([&] {
        a.SetResult(1);
        b.SetResult(2);
        c.SetResult(3);
    }).join();
    h.RunFrame();
    // The single entry shows that neither the line after the await nor the handler ran for the
    // destroyed worker.
    EXPECT_EQ(j, (Journal{"kept resumed with 1"}));
    EXPECT_EQ(forKept.Result(), 1);
    ASSERT_TRUE(forGone.IsFaulted());
    EXPECT_THROW(forGone.Result(), OwnerDestroyed);
    EXPECT_FALSE(logs.Contains("fire-and-forget task failed"));

    // Already complete and the owner alive: no frame passes.
    Task<int> ready = kept->Wait(FromResult(7));
    EXPECT_EQ(ready.Result(), 7);
}

// Unbound: the closure, not an engine object, is the first parameter.
Task<int> RelayUnbound(Task<int> inner, Journal* j) {
    try {
        // The co_await has to be inside the try block for the handler to see what the inner task
        // rethrows.
        co_return co_await inner;
    } catch (const OwnerDestroyed&) {
        j->push_back("unbound caught OwnerDestroyed");
    }
    co_return -1;
}

TEST(Tasks, AnAwaitedTaskWhoseOwnerWentEndsABoundAwaiterUnseenAndAnUnboundOneSeesIt) {
    testkit::Harness h;
    Journal j;
    Worker* relay = MakeWorker("relay", &j);
    Worker* gone = MakeWorker("gone", &j);
    TaskCompletionSource<int> request;
    Task<int> inner = gone->Wait(request.GetTask());
    // Two coroutines await the same task, and both are told how it ended.
    Task<int> bound = relay->Wait(inner);
    Task<int> unbound = RelayUnbound(inner, &j);
    Object::Destroy(gone->gameObject());
    h.RunFrame();
    request.SetResult(5);
    h.RunFrame();
    // The relay's catch-all never runs: only the unbound coroutine sees the exception.
    EXPECT_EQ(j, (Journal{"unbound caught OwnerDestroyed"}));
    // The relay's owner is alive, yet its body is ended without reaching the handler. Had the
    // handler run, the task would hold -1 and the journal a "relay caught" entry.
    EXPECT_THROW(bound.Result(), OwnerDestroyed);
    EXPECT_EQ(unbound.Result(), -1);
}

}  // namespace
