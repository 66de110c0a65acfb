/*
 * Checks how the engine's clocks move and how the application passes pause, quit and frame stages
 * on. Game time follows the time scale and is capped per frame, the unscaled and real clocks
 * follow the frames as given, and wall and boot time also go on in the background. The time scale,
 * the clock source and the application hooks are static, so tests set them after creating a
 * harness and undo some of them by hand.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "testkit/Harness.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;
using std::chrono::seconds;

namespace {

// A power of two is exact in binary, so sums and multiples of the frame time carry no rounding
// error.
constexpr double kFrame = 1.0 / 64.0;

TEST(Clocks, FrameClocksScaleAndCap) {
    testkit::Harness h(kFrame);
    Time::SetTimeScale(2);
    // Four frames of 1/64 s at scale 2 give 8/64 = 0.125 s of game time and 4/64 = 0.0625 s of
    // unscaled time.
    h.RunFrames(4);
    EXPECT_EQ(Time::frameCount(), 4);
    EXPECT_DOUBLE_EQ(Time::time(), 8 * kFrame);
    EXPECT_DOUBLE_EQ(Time::deltaTime(), 2 * kFrame);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 4 * kFrame);
    EXPECT_DOUBLE_EQ(Time::unscaledDeltaTime(), kFrame);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 4 * kFrame);

    // A long hitch advances game time by the cap only; real time by all of it.
    Time::SetTimeScale(1);
    double before = Time::time();
    Application::Step(5.0);
    EXPECT_DOUBLE_EQ(Time::time() - before, Time::maximumDeltaTime());
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 4 * kFrame + 5.0);
}

TEST(Clocks, FixedStepsAreCountedInGameTime) {
    testkit::Harness h(0.05);
    int steps = 0;
    double fixedDeltaSeen = 0;
    auto* s = GameObject::Create("s")->AddComponent<enginetest::Scripted>();
    s->fixedUpdate = [&](enginetest::Scripted&) {
        ++steps;
        // Inside a fixed update deltaTime reads the fixed step, 0.02, and not the 0.05 of the
        // frame.
        fixedDeltaSeen = Time::deltaTime();
    };
    h.RunFrames(4);  // 0.2 s of game time
    // 0.2 s of game time holds ten steps of 0.02 s, although no more than four frames ran.
    EXPECT_EQ(steps, 10);
    EXPECT_DOUBLE_EQ(fixedDeltaSeen, 0.02);
    EXPECT_DOUBLE_EQ(Time::fixedDeltaTime(), 0.02);
    // At scale 0 game time stands still, so frames go on but no further fixed step falls due.
    Time::SetTimeScale(0);
    h.RunFrames(4);
    EXPECT_EQ(steps, 10);
}

TEST(Clocks, BackgroundMovesWallAndBootTimeOnly) {
    Journal j;
    testkit::Harness h(kFrame);
    GameObject::Create("app")->AddComponent<Recorder>(&j, false);
    h.RunFrames(2);
    // Drops what the recorder wrote while starting up, leaving the entries caused by going to the
    // background.
    j.clear();
    auto wall = Time::UtcNow();
    double boot = Time::BootTime();
    double game = Time::time();
    double real = Time::realtimeSinceStartup();
    int frames = Time::frameCount();

    h.Background(600);

    EXPECT_EQ(j, (Journal{"app.Pause", "app.Resume"}));
    EXPECT_EQ(Time::UtcNow() - wall, seconds(600));
    EXPECT_DOUBLE_EQ(Time::BootTime() - boot, 600);
    EXPECT_DOUBLE_EQ(Time::time(), game);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), real);
    EXPECT_EQ(Time::frameCount(), frames);
    EXPECT_FALSE(Application::isPaused());
}

TEST(Clocks, VirtualWallClockAndTimeZone) {
    testkit::Harness h;
    Time::SetVirtualWallTime(Time::SystemTime{seconds(1'700'000'000)});
    // 12,600 s is 3 h 30 min, an offset that is not a whole number of hours.
    Time::SetVirtualUtcOffset(seconds(12'600));
    h.RunFor(1.0);
    auto elapsed = Time::UtcNow() - Time::SystemTime{seconds(1'700'000'000)};
    EXPECT_NEAR(std::chrono::duration<double>(elapsed).count(), 1.0, 1e-6);
    EXPECT_EQ(Time::LocalNow() - Time::UtcNow(), seconds(12'600));
}

TEST(Clocks, RealSourcesMoveForward) {
    testkit::Harness h;
    Time::UseRealClock();
    double boot = Time::BootTime();
    auto wall = Time::UtcNow();
    EXPECT_GT(boot, 0);
    // Two readings may fall on the same tick, so equal values are allowed.
    EXPECT_GE(Time::BootTime(), boot);
    EXPECT_GE(Time::UtcNow(), wall);
    auto offset = Time::LocalUtcOffset();
    // UTC+14 is the widest offset in use, which is 50,400 s.
    EXPECT_LE(std::chrono::abs(offset), seconds(14 * 3600));
    // The choice of clock is static, so it is put back before the test ends.
    Time::UseVirtualClock();
}

TEST(ApplicationHooks, PauseIsRaisedOnChangeAndQuitOnce) {
    Journal j;
    testkit::Harness h;
    GameObject::Create("on")->AddComponent<Recorder>(&j, false);
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Recorder>(&j, false);
    // The recorder on the inactive object must stay silent: the journal below has no "off"
    // entries.
    off->SetActive(false);
    j.clear();
    bool pausedEvent = false;
    Application::pauseChanged().Add([&](bool p) { pausedEvent = p; });
    Application::SetPaused(true);
    // Repeating the current state raises nothing, so the journal holds a single Pause.
    Application::SetPaused(true);
    EXPECT_TRUE(pausedEvent);
    Application::SetPaused(false);
    Application::Quit(3);
    EXPECT_EQ(Application::Run(10), 0);  // quit already asked for: no frames
    Application::RaiseQuit();
    EXPECT_EQ(j, (Journal{"on.Pause", "on.Resume", "on.Quit"}));
    EXPECT_EQ(Application::exitCode(), 3);
    // The handler refers to the local pausedEvent, so it must be removed before that variable goes
    // out of scope.
    Application::pauseChanged().Clear();
}

TEST(ApplicationHooks, StagesRunInFrameOrder) {
    testkit::Harness h;
    Journal j;
    auto* s = GameObject::Create("s")->AddComponent<enginetest::Scripted>();
    s->update = [&](enginetest::Scripted&) { j.push_back("update"); };
    // Registered in an order other than the one expected, so the result shows that the stage
    // decides and not the order of registration.
    Application::AddStage(FrameStage::Render, [&] { j.push_back("render"); });
    Application::AddStage(FrameStage::Animations, [&] { j.push_back("animations"); });
    Application::AddStage(FrameStage::Tweens, [&] { j.push_back("tweens"); });
    EventToken input = Application::AddStage(FrameStage::Input, [&] { j.push_back("input"); });
    h.RunFrame();
    EXPECT_EQ(j, (Journal{"input", "update", "tweens", "animations", "render"}));
    // The token from AddStage picks out the callback to remove; the other stages keep running.
    Application::RemoveStage(FrameStage::Input, input);
    j.clear();
    h.RunFrame();
    EXPECT_EQ(j, (Journal{"update", "tweens", "animations", "render"}));
}

}  // namespace
