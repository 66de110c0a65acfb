/*
 * Checks the test harness itself: frames advance a virtual clock by a fixed step, a run can wait
 * for a condition or for another thread, and each harness begins with an empty scene.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/MainThread.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "testkit/Harness.h"

using namespace engine;

namespace {

TEST(HarnessTest, RunUntilStopsWhenTheConditionHoldsOrTimesOut) {
    testkit::Harness h(0.1);
    // Ten additions of 0.1 fall just short of 1.0, hence the slack.
    EXPECT_TRUE(h.RunUntil([] { return Time::time() >= 1.0 - 1e-9; }, 5));
    EXPECT_NEAR(Time::time(), 1.0, 1e-9);
    // The limit counts from this call: 1.0 + 2 = 3.0.
    EXPECT_FALSE(h.RunUntil([] { return false; }, 2));
    EXPECT_NEAR(Time::time(), 3.0, 1e-9);
    h.RunFor(0.5);
    EXPECT_NEAR(Time::unscaledTime(), 3.5, 1e-9);
}

TEST(HarnessTest, RunUntilWaitsForWorkOfOtherThreads) {
    testkit::Harness h;
    TaskCompletionSource<int> reply;
    Task<int> task = reply.GetTask();
    // A worker that answers after real time has passed, as a loopback server would.
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The result is set on the main thread, while RunUntil is running frames.
        MainThread::Post([&] { reply.SetResult(5); });
    });
    bool done = h.RunUntil([&] { return task.IsCompleted(); }, 10);
    // Joined before the ASSERT, as leaving the test with a joinable thread would terminate the
    // program.
    worker.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(task.Result(), 5);
}

TEST(HarnessTest, EachHarnessStartsClean) {
    {
        testkit::Harness h;
        GameObject::Create("left over");
        Time::SetTimeScale(3);
        h.RunFrames(5);
    }
    testkit::Harness h;
    EXPECT_EQ(h.scene().objectCount(), 0u);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_DOUBLE_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(Time::IsVirtual());
}

TEST(HarnessTest, FrameStartedInsideAFrameIsRefused) {
    testkit::Harness h;
    int nested = 0;
    Application::AddStage(FrameStage::Tweens, [&] {
        // The counter lets only the first call try a nested step, and the refused step leaves the
        // frame count at 1.
        if (nested++ == 0) Application::Step(0.1);
    });
    h.RunFrame();
    EXPECT_EQ(Time::frameCount(), 1);
}

}  // namespace
