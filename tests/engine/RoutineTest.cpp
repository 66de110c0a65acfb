/*
 * Runs coroutines through simulated frames and checks when they resume, what ends them, and how
 * results and exceptions reach whoever awaits them. A test creates a Harness, starts routines on a
 * Scripted component and steps time with RunFrame or RunFrames. StartCoroutine already runs the
 * body up to its first wait, so counters and journals have entries before the first frame. Two
 * tables feed the parameterized tests for waits and for stops, while the remaining tests cover
 * nesting, handles, tasks and failures.
 */
#include <functional>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "testkit/Harness.h"

using namespace engine;
using enginetest::Journal;
using enginetest::LogCapture;
using enginetest::Scripted;

namespace {

constexpr double kFrame = 1.0 / 64.0;  // exact in binary, so frame counts are exact

// Records the frame at which the routine gets past its wait.
Routine AwaitThen(std::function<Routine()> make, int* resumedAt) {
    // The wait is a nested routine, and the outer one goes on in the same frame in which it ends,
    // so nesting adds no frame to the result. Taking make by value keeps the callable alive in the
    // coroutine's own frame.
    co_await make();
    *resumedAt = Time::frameCount();
}

Routine WaitSeconds(double s) {
    co_await WaitForSeconds(s);
}
Routine WaitRealtime(double s) {
    co_await WaitForSecondsRealtime(s);
}
Routine WaitFrame() {
    co_await NextFrame();
}
Routine WaitFixed() {
    co_await WaitForFixedUpdate();
}
// The flag is passed as a pointer because the predicate has to see a change made after the routine
// has started.
Routine WaitFor(bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
}
// The condition is negated so that this routine, like WaitFor, resumes once the flag turns true.
Routine WaitAgainst(bool* flag) {
    co_await WaitWhile([flag] { return !*flag; });
}

struct WaitCase {
    const char* name;
    double timeScale;
    std::function<Routine(bool* flag)> make;
    int flagAtFrame;  // the test sets *flag at the end of this frame (0: never)
    // Frames count from 1, and -1 means that the routine is still waiting when the test gives up
    // after 40 frames.
    int expectedFrame;
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

class RoutineWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaits, ResumeAtTheExpectedFrame) {
    const auto& param = GetParam();
    testkit::Harness h(kFrame);
    Time::SetTimeScale(param.timeScale);
    bool flag = false;
    int resumedAt = -1;
    auto* host = GameObject::Create("host")->AddComponent<Scripted>();
    host->StartCoroutine(AwaitThen([&] { return param.make(&flag); }, &resumedAt));
    for (int frame = 1; frame <= 40 && resumedAt < 0; ++frame) {
        h.RunFrame();
        // The flag changes after the frame has run, so a predicate first sees it one frame later:
        // set at frame 5, resumed at frame 6.
        if (frame == param.flagAtFrame) flag = true;
    }
    EXPECT_EQ(resumedAt, param.expectedFrame);
}

// Eight frames of 1/64 s make 0.125 s. At time scale 0.5 a frame adds only 1/128 s of game time,
// so the same wait takes 16 frames, while the realtime wait ends at frame 8 even with game time
// frozen.
const WaitCase kWaitCases[] = {
    {"NextFrame", 1, [](bool*) { return WaitFrame(); }, 0, 1},
    {"SecondsOfGameTime", 1, [](bool*) { return WaitSeconds(8 * kFrame); }, 0, 8},
    {"SecondsFollowTimeScale", 0.5, [](bool*) { return WaitSeconds(8 * kFrame); }, 0, 16},
    {"ZeroSecondsStillWaitsAFrame", 1, [](bool*) { return WaitSeconds(0); }, 0, 1},
    {"RealtimeIgnoresTimeScale", 0, [](bool*) { return WaitRealtime(8 * kFrame); }, 0, 8},
    // Fixed steps are 0.02 s: the first falls in frame 2 (0.03125 s).
    {"FixedUpdate", 1, [](bool*) { return WaitFixed(); }, 0, 2},
    {"FixedUpdateWaitsWhileTimeIsFrozen", 0, [](bool*) { return WaitFixed(); }, 0, -1},
    {"UntilPredicateHolds", 1, [](bool* f) { return WaitFor(f); }, 5, 6},
    {"WhilePredicateHolds", 1, [](bool* f) { return WaitAgainst(f); }, 3, 4},
};

// The name becomes part of the test's name, so it must be unique within the table and contain only
// characters that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Engine, RoutineWaits, ::testing::ValuesIn(kWaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts every frame it runs until stopped.
Routine Ticker(int* ticks) {
    while (true) {
        // Counting comes before the wait, so the total is one more than the frames run since the
        // start: two frames give 3.
        ++*ticks;
        co_await NextFrame();
    }
}

struct StopCase {
    const char* name;
    // Acts on the host object/behaviour after two frames; returns whether ticking must go on.
    std::function<bool(GameObject& host, Scripted& script)> act;
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

// Applies one action from the table to a ticking routine and checks whether the ticking goes on.
// The host sits below a parent so that deactivating an ancestor can be tested as well.
class RoutineStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(RoutineStops, HostLifeDecides) {
    testkit::Harness h(kFrame);
    GameObject* parent = GameObject::Create("parent");
    GameObject* host = GameObject::Create("host", parent->transform());
    auto* script = host->AddComponent<Scripted>();
    // One case destroys the host. The Ref tells afterwards whether the object still exists, so the
    // raw pointer is used only if it does.
    Ref<GameObject> hostRef = host;
    int ticks = 0;
    Coroutine handle = script->StartCoroutine(Ticker(&ticks));
    EXPECT_EQ(ticks, 1);  // runs to its first wait at once
    h.RunFrames(2);
    EXPECT_EQ(ticks, 3);
    // Three ticks have happened by now. Three more frames bring the count to 6 if the routine
    // survives, and leave it at 3 if the action stopped it.
    bool continues = GetParam().act(*host, *script);
    h.RunFrames(3);
    if (continues) {
        EXPECT_EQ(ticks, 6);
        EXPECT_TRUE(handle.IsRunning());
    } else {
        EXPECT_EQ(ticks, 3);
        EXPECT_FALSE(handle.IsRunning());
        // Coming back does not revive it.
        if (hostRef) host->SetActive(true);
        // The parent is switched back on too, since one case deactivates it instead of the host.
        // The count staying at 3 shows that deactivation ends a routine and does not merely pause
        // it.
        parent->SetActive(true);
        h.RunFrames(2);
        EXPECT_EQ(ticks, 3);
    }
}

// Disabling the component is the one action here that lets the routine continue. Deactivating the
// host or its parent, destroying the host or the component, and stopping explicitly all end it.
const StopCase kStopCases[] = {
    {"ComponentDisabledKeepsRunning",
     [](GameObject&, Scripted& s) {
         s.SetEnabled(false);
         return true;
     }},
    {"HostDeactivatedStops",
     [](GameObject& host, Scripted&) {
         host.SetActive(false);
         return false;
     }},
    {"ParentDeactivatedStops",
     [](GameObject& host, Scripted&) {
         host.transform()->parent()->gameObject()->SetActive(false);
         return false;
     }},
    {"HostDestroyedStops",
     [](GameObject& host, Scripted&) {
         Object::Destroy(&host);
         return false;
     }},
    {"ComponentDestroyedStops",
     [](GameObject&, Scripted& s) {
         Object::Destroy(&s);
         return false;
     }},
    {"StopAllCoroutines",
     [](GameObject&, Scripted& s) {
         s.StopAllCoroutines();
         return false;
     }},
};

INSTANTIATE_TEST_SUITE_P(Engine, RoutineStops, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Routines, StartingOnInactiveHostDoesNothing) {
    testkit::Harness h;
    GameObject* host = GameObject::Create("host");
    auto* script = host->AddComponent<Scripted>();
    host->SetActive(false);
    int ticks = 0;
    Coroutine handle = script->StartCoroutine(Ticker(&ticks));
    // The handle is empty and not even the first step of the body ran. The start is not kept for
    // later either, as ticks stays 0 after the host is activated.
    EXPECT_FALSE(handle);
    EXPECT_FALSE(handle.IsRunning());
    host->SetActive(true);
    h.RunFrames(2);
    EXPECT_EQ(ticks, 0);
}

TEST(Routines, RoutineHostedOnAnotherObjectFollowsThatHost) {
    testkit::Harness h;
    auto* author = GameObject::Create("author")->AddComponent<Scripted>();
    auto* host = GameObject::Create("host")->AddComponent<Scripted>();
    int ticks = 0;
    author->update = [&](Scripted&) {
        // Started from inside frame 1, the routine ticks once immediately and again in frame 2,
        // which gives the 2 expected below.
        if (Time::frameCount() == 1) host->StartCoroutine(Ticker(&ticks));
    };
    h.RunFrames(2);
    EXPECT_EQ(ticks, 2);
    Object::Destroy(author);
    author->gameObject()->SetActive(false);
    // Ticks go on in frames 3 and 4 although the component that started the routine is gone; only
    // the host's own deactivation stops them.
    h.RunFrames(2);
    EXPECT_EQ(ticks, 4);
    host->gameObject()->SetActive(false);
    h.RunFrames(2);
    EXPECT_EQ(ticks, 4);
}

TEST(Routines, StopCoroutineEndsOnlyThatOne) {
    testkit::Harness h;
    auto* host = GameObject::Create("host")->AddComponent<Scripted>();
    int a = 0, b = 0;
    Coroutine first = host->StartCoroutine(Ticker(&a));
    host->StartCoroutine(Ticker(&b));
    host->StopCoroutine(first);
    h.RunFrames(2);
    // The first routine keeps the single tick from its start, while the second adds one in each of
    // the two frames.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
}

Routine Child(Journal* j, bool fail) {
    j->push_back("child.start");
    co_await NextFrame();
    j->push_back("child.end");
    if (fail) throw std::runtime_error("child failed");
}

Routine Parent(Journal* j, bool fail) {
    j->push_back("parent.start");
    try {
        // The child runs as part of the parent's step until its first wait. An exception it throws
        // in a later frame surfaces at this co_await, so the parent's catch sees it and
        // "parent.after" is skipped.
        co_await Child(j, fail);
        j->push_back("parent.after");
    } catch (const std::exception& e) {
        j->push_back(std::string("parent.caught:") + e.what());
    }
}

TEST(Routines, AwaitingARoutineWaitsForItAndCarriesItsException) {
    // Each pass gets a fresh journal and harness, so the failing run starts from empty state.
    for (bool fail : {false, true}) {
        Journal j;
        testkit::Harness h;
        auto* host = GameObject::Create("host")->AddComponent<Scripted>();
        host->StartCoroutine(Parent(&j, fail));
        EXPECT_EQ(j, (Journal{"parent.start", "child.start"}));
        h.RunFrames(3);
        Journal expected{"parent.start", "child.start", "child.end",
                         fail ? "parent.caught:child failed" : "parent.after"};
        EXPECT_EQ(j, expected) << "fail=" << fail;
    }
}

Routine Countdown(int frames, Journal* j) {
    // Each turn takes one frame, so a count of 3 started before frame 1 finishes in frame 3.
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    j->push_back("countdown done in frame " + std::to_string(Time::frameCount()));
}

Routine WaitForHandle(Coroutine other, Journal* j) {
    co_await other;
    j->push_back("waiter resumed in frame " + std::to_string(Time::frameCount()));
}

TEST(Routines, AwaitingTheHandleOfARoutineStartedElsewhere) {
    Journal j;
    testkit::Harness h;
    auto* a = GameObject::Create("a")->AddComponent<Scripted>();
    auto* b = GameObject::Create("b")->AddComponent<Scripted>();
    Coroutine countdown = a->StartCoroutine(Countdown(3, &j));
    b->StartCoroutine(WaitForHandle(countdown, &j));
    Coroutine endless = a->StartCoroutine(Countdown(1000, &j));
    b->StartCoroutine(WaitForHandle(endless, &j));
    h.RunFrames(5);
    // Stopping happens between frames 5 and 6. It releases the waiter as a normal finish would, so
    // the second waiter resumes in frame 6 although its countdown never wrote its line.
    a->StopCoroutine(endless);
    h.RunFrames(2);
    EXPECT_EQ(j, (Journal{"countdown done in frame 3", "waiter resumed in frame 3",
                          "waiter resumed in frame 6"}));
}

Routine Looper(int* inner) {
    // Ticker has no end of its own, so this routine stays suspended here until it is stopped from
    // outside.
    co_await Ticker(inner);
}

TEST(Routines, StoppingTheParentStopsTheAwaitedChild) {
    testkit::Harness h;
    auto* host = GameObject::Create("host")->AddComponent<Scripted>();
    int ticks = 0;
    Coroutine outer = host->StartCoroutine(Looper(&ticks));
    h.RunFrames(2);
    EXPECT_EQ(ticks, 3);
    // Only the outer handle is known to the test. The count staying at 3 proves that the inner
    // routine ended with it.
    host->StopCoroutine(outer);
    h.RunFrames(2);
    EXPECT_EQ(ticks, 3);
}

Routine AwaitTask(Task<int> task, Journal* j) {
    j->push_back("before");
    try {
        int value = co_await task;
        j->push_back("got " + std::to_string(value) + " in frame " +
                     std::to_string(Time::frameCount()));
    } catch (const std::exception& e) {
        j->push_back(std::string("caught ") + e.what());
    }
}

TEST(Routines, AwaitingACompletedTaskContinuesAtOnce) {
    Journal j;
    testkit::Harness h;
    auto* host = GameObject::Create("host")->AddComponent<Scripted>();
    host->StartCoroutine(AwaitTask(FromResult(7), &j));
    // No frame has run yet: a finished task does not suspend the routine, so the value arrives
    // during StartCoroutine, in frame 0.
    EXPECT_EQ(j, (Journal{"before", "got 7 in frame 0"}));
}

TEST(Routines, AwaitingATaskCompletedOnAnotherThread) {
    Journal j;
    testkit::Harness h;
    auto* host = GameObject::Create("host")->AddComponent<Scripted>();
    TaskCompletionSource<int> source;
    TaskCompletionSource<int> failing;
    host->StartCoroutine(AwaitTask(source.GetTask(), &j));
    host->StartCoroutine(AwaitTask(failing.GetTask(), &j));
    h.RunFrames(2);
    EXPECT_EQ(j, (Journal{"before", "before"}));
    // The join guarantees that both tasks are complete before the next frame. The routines do not
    // continue on the completing thread but in the next RunFrame, which is why the journal says
    // frame 3 and not 2.
    std::thread([&] {
        source.SetResult(42);
        failing.SetException(std::make_exception_ptr(std::runtime_error("offline")));
    }).join();
    h.RunFrame();
    EXPECT_EQ(j, (Journal{"before", "before", "got 42 in frame 3", "caught offline"}));
}

Routine Thrower(int* steps) {
    ++*steps;
    co_await NextFrame();
    ++*steps;
    throw std::runtime_error("routine broke");
}

TEST(Routines, ThrowingRoutineIsLoggedAndEndsAlone) {
    testkit::Harness h;
    LogCapture logs;
    auto* host = GameObject::Create("host")->AddComponent<Scripted>();
    int steps = 0, ticks = 0;
    Coroutine broken = host->StartCoroutine(Thrower(&steps));
    host->StartCoroutine(Ticker(&ticks));
    h.RunFrames(3);
    // The second step, in frame 1, throws and ends this routine. The other routine on the same
    // host is unaffected and reaches 1 + 3 = 4 ticks.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(ticks, 4);
    EXPECT_FALSE(broken.IsRunning());
    EXPECT_TRUE(logs.Contains("routine of host failed: routine broke"));
}

// Takes away its own host from within a running step, either by stopping all of the host's
// routines or by deactivating and destroying the object.
Routine SelfDestruct(Scripted* host, int* steps, bool destroyObject) {
    ++*steps;
    co_await NextFrame();
    ++*steps;
    if (destroyObject) {
        host->gameObject()->SetActive(false);
        Object::Destroy(host->gameObject());
    } else {
        host->StopAllCoroutines();
    }
    ++*steps;  // the current step finishes
    // The stop takes effect at this wait, so the last increment is not reached and the count ends
    // at 3: at the start, after the first wait, and after the stop.
    co_await NextFrame();
    ++*steps;
}

TEST(Routines, RoutineMayStopOrDestroyItsOwnHost) {
    for (bool destroyObject : {false, true}) {
        testkit::Harness h;
        auto* host = GameObject::Create("host")->AddComponent<Scripted>();
        int steps = 0;
        host->StartCoroutine(SelfDestruct(host, &steps, destroyObject));
        h.RunFrames(3);
        EXPECT_EQ(steps, 3) << "destroyObject=" << destroyObject;
    }
}

}  // namespace
