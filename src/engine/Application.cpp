/*
 * Drives the frame loop, the stage callbacks, pause, quit and the application settings. Nearly all
 * state sits in the Runtime singleton; what is kept here is the stage id counter and the event
 * objects. Run paces frames until a quit is requested or the frame limit is reached, then calls
 * RaiseQuit. Pausing and quitting both store their flag first, then visit the behaviours, then
 * raise the event, so hooks and handlers already see the new state.
 */
#include "engine/Application.h"

#include <chrono>
#include <thread>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

namespace engine {

namespace {
// Ids start at 1 and come from one counter for all stages, so two stages never hold the same id.
std::uint64_t NextStageId() {
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace

void Application::Step(double unscaledDelta) {
    // Checked before the virtual clock moves, so a refused nested call leaves the time untouched.
    if (Runtime::Get().inFrame) {
        log().error("a frame was started from inside a frame; ignored");
        return;
    }
    if (Time::IsVirtual()) Time::AdvanceVirtual(unscaledDelta);
    Runtime::Get().Step(unscaledDelta);
}

int Application::Run(int maxFrames) {
    using Clock = std::chrono::steady_clock;
    auto& rt = Runtime::Get();
    int frames = 0;
    auto last = Clock::now();
    while (!rt.quitRequested && (maxFrames <= 0 || frames < maxFrames)) {
        auto frameStart = Clock::now();
        // Measured from frame start to frame start, so it includes the sleep: at 50 frames per
        // second with 5 ms of work, the loop sleeps about 15 ms and the next delta is about 0.02.
        double dt = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        // On the virtual clock each frame gets a fixed delta and there is no sleep, so frames run
        // as fast as they can; a rate of 0 or less gives 1/60.
        if (Time::IsVirtual()) {
            Step(rt.targetFrameRate > 0 ? 1.0 / rt.targetFrameRate : 1.0 / 60.0);
        } else {
            rt.Step(dt);
            if (rt.targetFrameRate > 0) {
                auto budget = std::chrono::duration<double>(1.0 / rt.targetFrameRate);
                // The deadline counts from the start of the frame, so the work done is part of the
                // budget. After an overrun the deadline has passed and the call returns at once.
                std::this_thread::sleep_until(frameStart +
                                              std::chrono::duration_cast<Clock::duration>(budget));
            }
        }
        ++frames;
    }
    // Also reached when maxFrames ended the loop without any quit request.
    RaiseQuit();
    return frames;
}

EventToken Application::AddStage(FrameStage stage, std::function<void()> fn) {
    EventToken token{NextStageId()};
    Runtime::Get().stages[static_cast<int>(stage)].push_back({token.id, std::move(fn)});
    Runtime::Get().StagesChanged(stage);
    return token;
}

void Application::RemoveStage(FrameStage stage, EventToken token) {
    std::erase_if(Runtime::Get().stages[static_cast<int>(stage)],
                  [&](auto& e) { return e.id == token.id; });
    Runtime::Get().StagesChanged(stage);
}

void Application::SetPaused(bool paused) {
    auto& rt = Runtime::Get();
    if (rt.paused == paused) return;
    rt.paused = paused;
    // The count is fixed before the loop, so behaviours that a hook appends are not visited, and
    // an index, unlike an iterator, survives the growth of the list.
    std::size_t n = rt.behaviours.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = rt.behaviours[i];
        if (b->IsDestroyed() || !b->gameObject()->activeInHierarchy()) continue;
        Runtime::Guard("OnApplicationPause", b, [&] { b->OnApplicationPause(paused); });
    }
    pauseChanged().Raise(paused);
}

bool Application::isPaused() {
    return Runtime::Get().paused;
}

Event<bool>& Application::pauseChanged() {
    static Event<bool> event;
    return event;
}

void Application::Quit(int exitCode) {
    auto& rt = Runtime::Get();
    rt.quitRequested = true;
    rt.exitCode = exitCode;
}

bool Application::quitRequested() {
    return Runtime::Get().quitRequested;
}
int Application::exitCode() {
    return Runtime::Get().exitCode;
}

void Application::RaiseQuit() {
    auto& rt = Runtime::Get();
    if (rt.quitRaised) return;
    // Set before the hooks run, so a hook that calls RaiseQuit itself returns at once instead of
    // starting a second round.
    rt.quitRaised = true;
    std::size_t n = rt.behaviours.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = rt.behaviours[i];
        if (b->IsDestroyed() || !b->gameObject()->activeInHierarchy()) continue;
        Runtime::Guard("OnApplicationQuit", b, [&] { b->OnApplicationQuit(); });
    }
    quitting().Raise();
}

Event<>& Application::quitting() {
    static Event<> event;
    return event;
}

int Application::targetFrameRate() {
    return Runtime::Get().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    Runtime::Get().targetFrameRate = fps;
}
int Application::vSyncCount() {
    return Runtime::Get().vSyncCount;
}
void Application::SetVSyncCount(int count) {
    Runtime::Get().vSyncCount = count;
}
int Application::screenWidth() {
    return Runtime::Get().screenWidth;
}
int Application::screenHeight() {
    return Runtime::Get().screenHeight;
}

void Application::SetScreenSize(int width, int height) {
    auto& rt = Runtime::Get();
    if (rt.screenWidth == width && rt.screenHeight == height) return;
    // Both values are stored before the event, so a handler that reads screenWidth and
    // screenHeight gets the new pair.
    rt.screenWidth = width;
    rt.screenHeight = height;
    screenSizeChanged().Raise(width, height);
}

Event<int, int>& Application::screenSizeChanged() {
    static Event<int, int> event;
    return event;
}

const std::string& Application::persistentDataPath() {
    return Runtime::Get().dataPath;
}
void Application::SetPersistentDataPath(std::string path) {
    Runtime::Get().dataPath = std::move(path);
}
bool Application::isHeadless() {
    return Runtime::Get().headless;
}
void Application::SetHeadless(bool headless) {
    Runtime::Get().headless = headless;
}

void Application::Reset(bool runHooks) {
    Runtime::Get().Reset(runHooks);
}

}  // namespace engine
