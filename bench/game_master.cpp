// The stand-in game master's cost of one move: parse and validate a member's op 1, apply it and
// build the echo for a six-seat match. Target: 50 us per move.
#include <benchmark/benchmark.h>

#include "match/MatchMessageMove.h"
#include "match/MatchOpCode.h"
#include "testkit/server/GameMaster.h"

namespace {

using testkit::GameMasterMatch;

void BM_ValidateAndEchoMoveToSix(benchmark::State& state) {
    GameMasterMatch ready(testkit::MatchTableSpec{"city6", 6, 0, {}, false}, {},
                          testkit::GameBoard::Online(), testkit::LoadBotProfiles(), 1);
    std::vector<testkit::MatchUser> users;
    for (int i = 0; i < 6; ++i) {
        users.push_back({"uid-" + std::to_string(i), "player" + std::to_string(i), ""});
        ready.Join(users.back(), 0);
        ready.Presence(users.back(), true, 0);
    }
    (void)ready.TakeOutgoing();
    const std::string body = forest::MatchMessageMove::ToJson(ready.ValidMoves().front());
    std::size_t echoes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameMasterMatch m = ready;
        state.ResumeTiming();
        m.State(users[0], forest::MatchOpCode::Move, body, 100);
        echoes += m.TakeOutgoing().size();
    }
    if (echoes != std::size_t(state.iterations())) state.SkipWithError("move not echoed");
    // Seconds per move, printed with its unit (us).
    state.counters["per_move"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel("target 50 us");
}

BENCHMARK(BM_ValidateAndEchoMoveToSix);

}  // namespace

BENCHMARK_MAIN();
