// One pass of the load after login against the in-process stand-in server on loopback (its data
// set answering every step), on a fresh scene each iteration: wall time from the start of the
// pass to its end, and the client's CPU time over it (main thread plus the backend IO thread).
// Targets: 10 ms CPU, 100 ms wall.
#include <benchmark/benchmark.h>

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <vector>

#include "backend/Client.h"
#include "backend/IoService.h"
#include "backend/Socket.h"
#include "core/CurancyManager.h"
#include "core/LoadServices.h"
#include "core/NakamaSessionManager.h"
#include "core/NotificationManager.h"
#include "core/StreamNakama.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "platform/Device.h"
#include "testkit/Harness.h"
#include "testkit/server/StandInServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using forest::NakamaSessionManager;

// Works for another thread's clock as well as the caller's, which is how the IO thread is measured
// from outside.
double ThreadCpuSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct ClientCpu {
    clockid_t main{}, io{};
    // Has to run on the thread that later drives the frames, since that is the one whose clock is
    // kept as main.
    explicit ClientCpu(backend::detail::IoService& service) {
        pthread_getcpuclockid(pthread_self(), &main);
        std::promise<pthread_t> thread;
        // The IO thread reports its own id, and the constructor waits for the answer, so both
        // clocks are ready once it returns.
        service.Post([&] { thread.set_value(pthread_self()); });
        pthread_getcpuclockid(thread.get_future().get(), &io);
    }
    double Now() const { return ThreadCpuSeconds(main) + ThreadCpuSeconds(io); }
};

// The session manager, timing its load pass.
class TimedSession : public NakamaSessionManager {
  public:
    // Must be set before the load starts; GetUserData uses it without a check.
    const ClientCpu* cpu = nullptr;
    double wallMs = 0, cpuMs = 0;
    // Passes the base class's task on unchanged, so callers see the normal load while the figures
    // are gathered on the side. The completion callback holds `this`, so the object has to outlive
    // the pass.
    engine::Task<void> GetUserData() override {
        // Both clocks are read before the base call, because the pass can already do work before
        // it hands back its task.
        const auto start = Clock::now();
        const double cpuStart = cpu->Now();
        auto pass = NakamaSessionManager::GetUserData();
        pass.OnComplete([this, start, cpuStart] {
            wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            cpuMs = (cpu->Now() - cpuStart) * 1e3;
        });
        return pass;
    }
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The server, harness and settings are shared by all iterations; the session and the objects
// around it are made anew for each.
void BM_LoadSequence(benchmark::State& state) {
    engine::log().set_level(spdlog::level::err);
    testkit::StandInServer::Options options;
    options.dataDir = std::string(FOREST_ASSETS_DIR) + "/devserver";
    testkit::StandInServer server(options);
    testkit::Harness h;
    // The current settings are shared by the process, so they are kept here and put back at the
    // end.
    engine::Settings saved = engine::Settings::Current();
    engine::Settings s = saved;
    s.Set(backend::ClientOptions::kSchemeSetting, "http");
    s.Set(backend::ClientOptions::kHostSetting, "127.0.0.1");
    // The port is asked from the running server, which is why the server is created before the
    // settings.
    s.Set(backend::ClientOptions::kPortSetting, server.Port());
    engine::Settings::SetCurrent(s);
    engine::Time::SetVirtualWallTime(std::chrono::system_clock::now());
    platform::Device::SetUniqueIdentifier("bench-load-device-0001");
    ClientCpu cpu(*backend::detail::IoService::Shared());
    std::vector<double> wall, used;
    for (auto _ : state) {
        state.PauseTiming();
        auto* session = engine::GameObject::Create("session")->AddComponent<TimedSession>();
        // Set before the first frame runs, and so before anything could start the load.
        session->cpu = &cpu;
        auto* owners = engine::GameObject::Create("owners");
        owners->AddComponent<forest::LoadStandIns>();
        owners->AddComponent<forest::CurancyManager>();
        owners->AddComponent<forest::NotificationManager>();
        owners->AddComponent<forest::StreamNakama>();
        h.RunFrames(1);
        state.ResumeTiming();
        // The library's time column covers the login and the load together, while wallMs and cpuMs
        // cover only the load that TimedSession wraps.
        auto login = session->ConnectAsync();
        // Frames keep running while the login is in progress, so steps that continue on the main
        // thread can move on; a plain blocking wait would hold them up.
        h.RunUntil([&] { return login.IsCompleted(); }, 30);
        state.PauseTiming();
        wall.push_back(session->wallMs);
        used.push_back(session->cpuMs);
        // Tasks still pending are given time to finish before their objects go away, so that a
        // late completion does not meet a destroyed owner or run into the next iteration's sample.
        h.RunUntil([] { return engine::detail::PendingTaskCount().load() == 0; }, 5);
        engine::Object::Destroy(session->gameObject());
        engine::Object::Destroy(owners);
        h.RunFrames(1);
        state.ResumeTiming();
    }
    // The median of 30 passes is the value at index 15 after sorting, so a slow first pass does
    // not shift the result.
    state.counters["load_wall_ms"] = Median(wall);
    state.counters["load_cpu_ms"] = Median(used);
    std::printf("load pass: CPU %.2f ms (target 10 ms), wall %.2f ms (target 100 ms)\n",
                Median(used), Median(wall));
    engine::Settings::SetCurrent(saved);
}
BENCHMARK(BM_LoadSequence)->UseRealTime()->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
