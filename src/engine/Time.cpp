/*
 * Keeps one process-wide set of clocks in two halves. The sources (realtime, boot time, wall time,
 * UTC offset), real or virtual, are read and changed under a mutex. The frame clocks are plain
 * data with no lock: BeginFrame moves game time on, FixedStepsDue tells how many steps fixedTime
 * lags behind it, and FixedStep closes that gap one step at a time.
 */
#include "engine/Time.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <mutex>

namespace engine {

namespace {

struct Clocks {
    // Sources.
    bool isVirtual = false;
    double virtualReal = 0;
    double virtualBoot = 1000;
    Time::SystemTime virtualWall{};
    std::chrono::seconds virtualOffset{0};
    // Set when C() first runs, so real realtime counts from the first use of these clocks.
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    // Frame clocks.
    double time = 0;
    double delta = 0;
    double unscaledTime = 0;
    double unscaledDelta = 0;
    double fixedTime = 0;
    double fixedDelta = 0.02;
    double timeScale = 1;
    // At scale 1 with 0.02 s steps, a capped frame makes at most 17 steps due once earlier ones
    // have been run.
    double maxDelta = 1.0 / 3.0;
    int frame = 0;
    bool inFixed = false;
};

// Built on first call, so other static objects may use the clocks during their own construction.
Clocks& C() {
    static Clocks clocks;
    return clocks;
}

// Sources may be read from other threads (UtcNow, BootTime); the frame clocks are main-thread.
std::mutex& SourceMutex() {
    static std::mutex m;
    return m;
}

double RealBoot() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

// While inFixed is set, time() and deltaTime() give the step's values: with fixedTime 0.04 and
// time 0.05, callers get 0.04.
double Time::time() {
    return C().inFixed ? C().fixedTime : C().time;
}
double Time::deltaTime() {
    return C().inFixed ? C().fixedDelta : C().delta;
}
double Time::unscaledTime() {
    return C().unscaledTime;
}
double Time::unscaledDeltaTime() {
    return C().unscaledDelta;
}
double Time::fixedTime() {
    return C().fixedTime;
}
double Time::fixedDeltaTime() {
    return C().fixedDelta;
}
// Zero and negative steps are ignored, since FixedStepsDue divides by this value.
void Time::SetFixedDeltaTime(double seconds) {
    if (seconds > 0) C().fixedDelta = seconds;
}
double Time::maximumDeltaTime() {
    return C().maxDelta;
}
double Time::timeScale() {
    return C().timeScale;
}
// A negative scale becomes 0: game time can stop but not run backwards.
void Time::SetTimeScale(double scale) {
    C().timeScale = std::max(0.0, scale);
}
int Time::frameCount() {
    return C().frame;
}

double Time::realtimeSinceStartup() {
    std::lock_guard lock(SourceMutex());
    if (C().isVirtual) return C().virtualReal;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - C().start).count();
}

Time::SystemTime Time::UtcNow() {
    std::lock_guard lock(SourceMutex());
    if (C().isVirtual) return C().virtualWall;
    return std::chrono::system_clock::now();
}

std::chrono::seconds Time::LocalUtcOffset() {
    {
        // The inner scope releases the lock before the time zone lookup, which needs none of the
        // shared state.
        std::lock_guard lock(SourceMutex());
        if (C().isVirtual) return C().virtualOffset;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Seconds east of UTC, daylight saving included: UTC+2 gives 7200.
    return std::chrono::seconds{local.tm_gmtoff};
}

double Time::BootTime() {
    std::lock_guard lock(SourceMutex());
    if (C().isVirtual) return C().virtualBoot;
    return RealBoot();
}

void Time::UseVirtualClock(SystemTime wallStart, std::chrono::seconds utcOffset) {
    std::lock_guard lock(SourceMutex());
    C().isVirtual = true;
    C().virtualReal = 0;
    C().virtualBoot = 1000;
    C().virtualWall = wallStart;
    C().virtualOffset = utcOffset;
}

void Time::UseRealClock() {
    std::lock_guard lock(SourceMutex());
    C().isVirtual = false;
}

bool Time::IsVirtual() {
    std::lock_guard lock(SourceMutex());
    return C().isVirtual;
}

void Time::AdvanceVirtual(double seconds) {
    if (seconds <= 0) return;
    std::lock_guard lock(SourceMutex());
    C().virtualReal += seconds;
    C().virtualBoot += seconds;
    // The cast drops any fraction smaller than one system_clock tick.
    C().virtualWall += std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds));
}

// Realtime stays put, as a monotonic clock that stops in suspend would: from a fresh virtual
// clock, AdvanceVirtual(10) and then 60 s here leave realtime 10 and boot time 1070.
void Time::AdvanceVirtualSuspended(double seconds) {
    if (seconds <= 0) return;
    std::lock_guard lock(SourceMutex());
    C().virtualBoot += seconds;
    C().virtualWall += std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds));
}

void Time::SetVirtualUtcOffset(std::chrono::seconds offset) {
    std::lock_guard lock(SourceMutex());
    C().virtualOffset = offset;
}

void Time::SetVirtualWallTime(SystemTime now) {
    std::lock_guard lock(SourceMutex());
    C().virtualWall = now;
}

void Time::BeginFrame(double unscaledDelta) {
    auto& c = C();
    // The cap comes before the scale, so delta may exceed maxDelta: 0.5 s at scale 2 is cut to 1/3
    // s and adds 2/3 s of game time.
    double d = std::clamp(unscaledDelta, 0.0, c.maxDelta);
    c.frame += 1;
    c.unscaledDelta = d;
    c.unscaledTime += d;
    c.delta = d * c.timeScale;
    c.time += c.delta;
}

int Time::FixedStepsDue() {
    auto& c = C();
    double ahead = c.time - c.fixedTime;
    // The 1e-9 lets a step count when only rounding keeps it short. With time 0.05 and fixedTime
    // 0, 2.5 steps are floored to 2 and the rest waits for a later frame.
    if (ahead < c.fixedDelta - 1e-9) return 0;
    return static_cast<int>(std::floor(ahead / c.fixedDelta + 1e-9));
}

void Time::FixedStep() {
    auto& c = C();
    c.fixedTime += c.fixedDelta;
}

bool Time::InFixedStep() {
    return C().inFixed;
}

// Step length and time scale also return to their defaults; maxDelta is kept.
void Time::ResetFrameClocks() {
    auto& c = C();
    c.time = c.delta = c.unscaledTime = c.unscaledDelta = c.fixedTime = 0;
    c.fixedDelta = 0.02;
    c.timeScale = 1;
    c.frame = 0;
    c.inFixed = false;
}

namespace detail {
void SetInFixedStep(bool inFixed) {
    C().inFixed = inFixed;
}
}  // namespace detail

}  // namespace engine
