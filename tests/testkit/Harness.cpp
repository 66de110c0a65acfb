#include "testkit/Harness.h"

#include <chrono>

#include "engine/Application.h"
#include "engine/MainThread.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/Task.h"
#include "engine/Time.h"

namespace testkit {

Harness::Harness(double frameSeconds) : frameSeconds_(frameSeconds) {
    engine::Application::Reset(false);
    engine::MainThread::SetCurrentAsMain();
    engine::Time::UseVirtualClock();
    engine::Prefs::UseMemory();
    scene_ = engine::SceneManager::CreateScene("test");
}

Harness::~Harness() {
    engine::Application::Reset();
}

void Harness::RunFrames(int n) {
    for (int i = 0; i < n; ++i) engine::Application::Step(frameSeconds_);
}

void Harness::RunFor(double seconds) {
    double end = engine::Time::unscaledTime() + seconds - 1e-9;
    while (engine::Time::unscaledTime() < end) engine::Application::Step(frameSeconds_);
}

bool Harness::RunUntil(const std::function<bool()>& pred, double timeoutSeconds) {
    using Clock = std::chrono::steady_clock;
    // A real-time cap keeps a test whose other thread never answers from hanging. It is far
    // above what a wait takes on a loaded machine under the sanitizers: the virtual timeout is
    // the one a test means.
    auto realDeadline = Clock::now() + std::chrono::seconds(120);
    double end = engine::Time::unscaledTime() + timeoutSeconds;
    while (!pred()) {
        if (engine::Time::unscaledTime() >= end || Clock::now() > realDeadline) return pred();
        if (engine::detail::PendingTaskCount().load() > 0 &&
            engine::MainThread::PendingCount() == 0) {
            engine::MainThread::WaitForWork(std::chrono::milliseconds(2));
        }
        engine::Application::Step(frameSeconds_);
    }
    return true;
}

void Harness::Background(double seconds) {
    engine::Application::SetPaused(true);
    engine::Time::AdvanceVirtualSuspended(seconds);
    engine::Application::SetPaused(false);
}

}  // namespace testkit
