// Backend client costs over loopback against the in-process stand-in server:
// RPC round trip (median, p99) and match-data one-way latency between two sockets, with the
// client's CPU time per call (main thread plus the backend IO thread, which for match data
// serves both the sending and the receiving socket; the server's own threads are left out).
#include <benchmark/benchmark.h>

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <vector>

#include "backend/Client.h"
#include "backend/IoService.h"
#include "backend/Socket.h"
#include "engine/MainThread.h"
#include "testkit/server/StandInServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// CPU clocks stand still while their thread is blocked, so time spent waiting on the network is
// not counted. Seconds and nanoseconds are joined into one double: 2 s and 500000000 ns give 2.5.
double ThreadCpuSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// CPU clocks of the calling thread and of the backend IO thread.
struct ClientCpu {
    clockid_t main{}, io{};
    // Must be constructed on the benchmark's own thread, because pthread_self() here decides whose
    // clock becomes main.
    explicit ClientCpu(backend::detail::IoService& service) {
        pthread_getcpuclockid(pthread_self(), &main);
        std::promise<pthread_t> thread;
        // A thread can only name itself with pthread_self(), so the id is taken by a lambda run on
        // the IO thread, and the get() below waits for it.
        service.Post([&] { thread.set_value(pthread_self()); });
        pthread_getcpuclockid(thread.get_future().get(), &io);
    }
    // Only the difference between two readings means anything. The two threads can run at the same
    // time, so the sum may grow faster than wall time.
    double Now() const { return ThreadCpuSeconds(main) + ThreadCpuSeconds(io); }
};

// Blocks until the task completes, without polling.
template <class T>
T Wait(const engine::Task<T>& task) {
    // The calling thread sleeps on the future, which keeps a spinning loop out of the main
    // thread's CPU figure. The completion therefore has to arrive from another thread: if it
    // needed this one to run, the wait would never end.
    std::promise<void> done;
    task.OnComplete([&done] { done.set_value(); });
    done.get_future().wait();
    return task.Result();
}

// Sorts the caller's samples in place, so their order in time is lost afterwards.
void Report(benchmark::State& state, std::vector<double>& micros, double cpuSeconds) {
    std::sort(micros.begin(), micros.end());
    // The indexing and the division below need at least one sample; without any, no counters are
    // set.
    if (micros.empty()) return;
    state.counters["p50_us"] = micros[micros.size() / 2];
    // With 2000 samples the index is 1980, which leaves 19 slower samples above the reported one.
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    // The total is spread over the calls: 0.1 s of CPU over 2000 calls reads as 50 us each.
    state.counters["client_cpu_us_per_call"] =
        cpuSeconds * 1e6 / static_cast<double>(micros.size());
}

void BM_RpcRoundTrip(benchmark::State& state) {
    testkit::StandInServer server;
    server.RegisterRpc("echo", [](const std::string&, const std::string& payload) {
        return testkit::RpcReply::Ok(payload);
    });
    backend::Client client(
        backend::ClientOptions{"http", "127.0.0.1", server.Port(), "defaultkey"});
    auto session = Wait(client.AuthenticateDeviceAsync("bench-device-0001"));
    ClientCpu cpu(*backend::detail::IoService::Shared());
    Wait(client.RpcAsync(session, "echo", "{}"));  // warm the kept connection
    std::vector<double> micros;
    // Read after login and the warming call, so neither is charged to the measured calls.
    double cpuStart = cpu.Now();
    for (auto _ : state) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(Wait(client.RpcAsync(session, "echo", "{\"n\": 1}")));
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    Report(state, micros, cpu.Now() - cpuStart);
}
// Real time is used because the thread sleeps inside Wait, and its CPU time would leave out most
// of the round trip.
BENCHMARK(BM_RpcRoundTrip)->UseRealTime()->Iterations(2000);

void BM_MatchDataOneWay(benchmark::State& state) {
    testkit::StandInServer server;
    backend::Client client(
        backend::ClientOptions{"http", "127.0.0.1", server.Port(), "defaultkey"});
    auto a = Wait(client.AuthenticateDeviceAsync("bench-device-000a"));
    auto b = Wait(client.AuthenticateDeviceAsync("bench-device-000b"));
    auto sa = client.NewSocket();
    auto sb = client.NewSocket();
    Wait(sa->ConnectAsync(a));
    Wait(sb->ConnectAsync(b));
    auto matchId = Wait(sa->CreateMatchAsync()).matchId;
    // The second socket has to be in the match before the first one sends, since its handler is
    // what ends each iteration.
    Wait(sb->JoinMatchAsync(matchId));
    std::atomic<std::int64_t> received{0};
    std::atomic<double> lastMicros{0};
    // The payload is the sender's clock reading as decimal text. Both sockets live in one process
    // and share the steady clock, so subtracting gives the one-way time with no clock matching.
    sb->ReceivedMatchState.Add([&](const backend::MatchState& m) {
        auto sent = std::stoll(m.state);
        auto now = Clock::now().time_since_epoch().count();
        // Stored before the count goes up, so a waiter that sees the new count also reads this
        // message's latency. Ticks are taken as nanoseconds: 250000 become 250 us.
        lastMicros = static_cast<double>(now - sent) / 1000.0;
        ++received;
        received.notify_one();
    });
    ClientCpu cpu(*backend::detail::IoService::Shared());
    std::vector<double> micros;
    double cpuStart = cpu.Now();
    for (auto _ : state) {
        // The count must be read before sending. Read afterwards, it could already include this
        // message, and the wait below would then block for one that never comes.
        auto before = received.load();
        auto stamp = std::to_string(Clock::now().time_since_epoch().count());
        Wait(sa->SendMatchStateAsync(matchId, 101, stamp));
        // Returns at once if the message arrived while the send was still being awaited.
        received.wait(before);
        micros.push_back(lastMicros.load());
    }
    Report(state, micros, cpu.Now() - cpuStart);
    // Both sockets close while the counters still exist: the handler refers to them, and they are
    // destroyed before the sockets, which were declared earlier.
    Wait(sa->CloseAsync());
    Wait(sb->CloseAsync());
}
BENCHMARK(BM_MatchDataOneWay)->UseRealTime()->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
