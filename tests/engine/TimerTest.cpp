/*
 * Checks when delayed calls fire, both those started on a component and those held by a timer
 * handle, and what stops them. Time moves in frames of fixed length, so a delay is written as a
 * number of frames and the journal notes the frame in which a callback ran. Scaling, cancelling,
 * rescheduling and destroying the owner are each applied before the call is due.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Timer.h"
#include "testkit/Harness.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Scripted;

namespace {

// Exact in binary, so a delay of a few frames falls exactly on a frame and not just before or
// after it.
constexpr double kFrame = 1.0 / 64.0;

TEST(Invoke, FiresOnGameTimeAndCancelsByName) {
    testkit::Harness h(kFrame);
    Journal j;
    auto* b = GameObject::Create("b")->AddComponent<Scripted>();
    b->Invoke(
        "hello", [&] { j.push_back("hello@" + std::to_string(Time::frameCount())); }, 4 * kFrame);
    b->Invoke(
        "never", [&] { j.push_back("never"); }, 2 * kFrame);
    // The first call comes after 2 frames and the next ones 3 frames apart: 2, 5 and 8 within the
    // 8 frames run.
    b->InvokeRepeating(
        "tick", [&] { j.push_back("tick@" + std::to_string(Time::frameCount())); }, 2 * kFrame,
        3 * kFrame);
    EXPECT_TRUE(b->IsInvoking("never"));
    b->CancelInvoke("never");
    EXPECT_FALSE(b->IsInvoking("never"));
    h.RunFrames(8);
    EXPECT_EQ(j, (Journal{"tick@2", "hello@4", "tick@5", "tick@8"}));
    // Without a name this cancels whatever is pending, here the repeating call, which would not
    // end by itself.
    b->CancelInvoke();
    EXPECT_FALSE(b->IsInvoking());
}

TEST(Invoke, FollowsTimeScaleAndIgnoresDisablingButNotDestruction) {
    testkit::Harness h(kFrame);
    int fired = 0;
    auto* b = GameObject::Create("b")->AddComponent<Scripted>();
    Time::SetTimeScale(0.5);
    // At scale 0.5 a frame adds half a frame of game time, so this delay of 2 frames takes 4:
    // nothing after three, fired on the fourth.
    b->Invoke([&] { ++fired; }, 2 * kFrame);
    b->SetEnabled(false);
    b->gameObject()->SetActive(false);
    h.RunFrames(3);
    EXPECT_EQ(fired, 0);
    h.RunFrame();
    EXPECT_EQ(fired, 1);

    b->Invoke([&] { ++fired; }, kFrame);
    // Destroying the component drops its pending call, while disabling it above did not.
    Object::Destroy(b);
    h.RunFrames(3);
    EXPECT_EQ(fired, 1);
}

TEST(Timers, OneShotRescheduleAndCancel) {
    testkit::Harness h(kFrame);
    Journal j;
    Timer t = Timer::After(4 * kFrame,
                           [&] { j.push_back("fired@" + std::to_string(Time::frameCount())); });
    h.RunFrames(2);
    EXPECT_DOUBLE_EQ(t.Remaining(), 2 * kFrame);
    // Counts from now, frame 2, so the timer fires in frame 6 and the old due time in frame 4
    // passes without a call.
    t.Reschedule(4 * kFrame);  // pushed out from now
    h.RunFrames(5);
    EXPECT_EQ(j, (Journal{"fired@6"}));
    EXPECT_FALSE(t.IsPending());
    // Frame 7 has been reached by now, so one more frame gives "fired@8". The handle keeps its
    // callback after firing.
    t.Reschedule(kFrame);  // re-armed after firing
    h.RunFrame();
    EXPECT_EQ(j, (Journal{"fired@6", "fired@8"}));
    t.Reschedule(kFrame);
    t.Cancel();
    h.RunFrames(2);
    EXPECT_EQ(j.size(), 2u);
}

TEST(Timers, UnscaledClockAndOwner) {
    testkit::Harness h(kFrame);
    int unscaled = 0, owned = 0;
    Time::SetTimeScale(0);
    // The returned handle is dropped and the timer still fires. At scale 0 it can do so because it
    // counts unscaled time.
    Timer::After(
        kFrame, [&] { ++unscaled; }, nullptr, Timer::Clock::Unscaled);
    GameObject* owner = GameObject::Create("owner");
    // The clock is the same as above, so the destroyed owner is the one reason for this callback
    // to stay silent.
    Timer::After(
        kFrame, [&] { ++owned; }, owner, Timer::Clock::Unscaled);
    Object::Destroy(owner);
    h.RunFrames(2);
    EXPECT_EQ(unscaled, 1);
    EXPECT_EQ(owned, 0);
}

TEST(Timers, DelayedDestroy) {
    testkit::Harness h(kFrame);
    GameObject* go = GameObject::Create("doomed");
    Ref<GameObject> ref = go;
    Object::Destroy(go, 3 * kFrame);
    // Two of the three frames pass with the object alive, and the third removes it.
    h.RunFrames(2);
    EXPECT_TRUE(ref);
    h.RunFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(h.scene().objectCount(), 0u);
}

}  // namespace
