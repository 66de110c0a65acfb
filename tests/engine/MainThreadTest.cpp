/*
 * Checks the queue that carries actions to the main thread: they run in posting order when
 * drained, either directly or by a frame, one failure does not stop the rest, and actions tied to
 * a dead owner are dropped.
 */
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/GameObject.h"
#include "engine/MainThread.h"
#include "testkit/Harness.h"

using namespace engine;
using enginetest::Journal;
using enginetest::LogCapture;

namespace {

TEST(MainThreadQueue, RunsInOrderAndSurvivesAThrowingAction) {
    testkit::Harness h;
    LogCapture logs;
    Journal j;
    MainThread::Post([&] { j.push_back("a"); });
    MainThread::Post([] { throw std::runtime_error("bad action"); });
    MainThread::Post([&] {
        j.push_back("b");
        // An action posted during a drain waits for the next one, so an action that reposts itself
        // cannot keep a drain going forever.
        MainThread::Post([&] { j.push_back("posted while draining"); });
    });
    MainThread::Drain();
    EXPECT_EQ(j, (Journal{"a", "b"}));
    EXPECT_TRUE(logs.Contains("queued action failed: bad action"));
    h.RunFrame();
    EXPECT_EQ(j, (Journal{"a", "b", "posted while draining"}));
}

TEST(MainThreadQueue, DropsActionsOfDestroyedOwners) {
    testkit::Harness h;
    Journal j;
    GameObject* kept = GameObject::Create("kept");
    GameObject* gone = GameObject::Create("gone");
    Ref<GameObject> goneRef = gone;
    MainThread::Post(gone, [&] { j.push_back("gone by pointer"); });
    MainThread::Post(goneRef, [&] { j.push_back("gone by ref"); });
    MainThread::Post(kept, [&] { j.push_back("kept"); });
    // A null owner counts as a dead one, so the action is dropped. The cast picks the overload
    // that takes a pointer.
    MainThread::Post(static_cast<const Object*>(nullptr), [&] { j.push_back("no owner"); });
    // Destroyed after posting, so the owner has to be checked when the action runs.
    Object::Destroy(gone);
    h.RunFrame();
    EXPECT_EQ(j, (Journal{"kept"}));
}

TEST(MainThreadQueue, PostsFromManyThreadsAllRunOnTheMainThread) {
    testkit::Harness h;
    std::atomic<int> offMain{0};
    // A plain int will do, because the actions are expected to run on one thread. 4 threads times
    // 250 posts gives 1000.
    int ran = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            EXPECT_FALSE(MainThread::IsMainThread());
            for (int i = 0; i < 250; ++i) {
                MainThread::Post([&] {
                    if (!MainThread::IsMainThread()) ++offMain;
                    ++ran;
                });
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_TRUE(MainThread::IsMainThread());
    h.RunFrame();
    EXPECT_EQ(ran, 1000);
    EXPECT_EQ(offMain.load(), 0);
}

}  // namespace
