#pragma once
// The clocks. Game time is scaled and capped per frame; unscaled time is not scaled; fixed steps
// are 0.02 s of game time; realtime counts from start-up on a monotonic clock; UtcNow is wall
// time; BootTime is monotonic and keeps counting while the device is suspended. With the virtual
// clock on (tests), nothing reads the real clocks.
#include <chrono>

namespace engine {

class Time {
  public:
    using SystemTime = std::chrono::system_clock::time_point;

    static double time();
    static double deltaTime();
    static double unscaledTime();
    static double unscaledDeltaTime();
    static double fixedTime();
    static double fixedDeltaTime();
    static void SetFixedDeltaTime(double seconds);
    // Upper bound of one frame's delta.
    static double maximumDeltaTime();
    static double realtimeSinceStartup();
    static double timeScale();
    static void SetTimeScale(double scale);
    static int frameCount();

    static SystemTime UtcNow();
    // Offset of the local time zone from UTC, now.
    static std::chrono::seconds LocalUtcOffset();
    static SystemTime LocalNow() { return UtcNow() + LocalUtcOffset(); }
    // Seconds on a monotonic clock that counts device suspend (CLOCK_BOOTTIME).
    static double BootTime();

    // Virtual clock: starts at the given wall time, realtime 0 and boot time 1000 s.
    static void UseVirtualClock(SystemTime wallStart = SystemTime{std::chrono::seconds{1767225600}},
                                std::chrono::seconds utcOffset = std::chrono::seconds{12600});
    static void UseRealClock();
    static bool IsVirtual();
    // Moves every virtual clock source forward (what a running device sees).
    static void AdvanceVirtual(double seconds);
    // Moves wall time and boot time only (what a suspended device sees afterwards).
    static void AdvanceVirtualSuspended(double seconds);
    static void SetVirtualUtcOffset(std::chrono::seconds offset);
    static void SetVirtualWallTime(SystemTime now);

    // Frame loop side: starts a frame of `unscaledDelta` seconds (capped); returns the number of
    // fixed steps due; FixedStep advances fixedTime by one step.
    static void BeginFrame(double unscaledDelta);
    static int FixedStepsDue();
    static void FixedStep();
    static bool InFixedStep();
    // Back to zero times and frame count (the source is kept).
    static void ResetFrameClocks();
};

}  // namespace engine
