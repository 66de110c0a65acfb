// The board searches on the online board; each iteration is one call, so the time column reads
// in microseconds per call. The reachable-tile search for one die (with its reset) cycles over
// every tile; the path search cycles over every ordered tile pair. Target: under 50 us per call,
// and the path search within 3x of a plain breadth-first search over the same pairs (which
// takes other, equally short routes). The path search memoises routes per board, so it is
// timed once every pair was asked, on each pair's first query, and as one query on a fresh
// board (which searches the routes from its start to every tile); the enumerating search it
// replaces runs beside them.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "board/BoardFile.h"
#include "board/BoardSearch.h"
#include "board/EnumeratedRoute.h"
#include "board/PathFining.h"

namespace {

forest::BoardModel OnlineBoard() {
    return forest::LoadBoardFile(forest::BoardFilePath("online"));
}

void ActivePathForADie(benchmark::State& state) {
    forest::BoardState board(OnlineBoard());
    forest::TurnDice dice{static_cast<int>(state.range(0)), 0, true, false};
    forest::BoardSearch search(board, dice);
    int tile = 0;
    for (auto _ : state) {
        search.currentPosition = tile;
        search.ActivePath();
        search.ResetObj();
        tile = (tile + 1) % board.Board().size();
    }
}
BENCHMARK(ActivePathForADie)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);

// Every pair once already asked on this board: what a match's queries cost after the first.
void PathFiningAcrossTheBoard(benchmark::State& state) {
    forest::BoardModel board = OnlineBoard();
    const int pairs = board.size() * board.size();
    for (int p = 0; p < pairs; ++p) forest::FindRoute(board, p / board.size(), p % board.size());
    int pair = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            forest::PathFining(board, pair / board.size(), pair % board.size()));
        pair = (pair + 1) % pairs;
    }
}
BENCHMARK(PathFiningAcrossTheBoard)->Unit(benchmark::kMicrosecond)->Iterations(65 * 65 * 4);

// Each pair asked for the first time on a freshly loaded board (one pass over every pair).
void PathFiningFirstQueries(benchmark::State& state) {
    forest::BoardModel board = OnlineBoard();
    int pair = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            forest::PathFining(board, pair / board.size(), pair % board.size()));
        ++pair;
    }
}
BENCHMARK(PathFiningFirstQueries)->Unit(benchmark::kMicrosecond)->Iterations(65 * 65);

// One query on a board nothing was asked on yet: its start's routes to every tile are searched.
void PathFiningOneFreshQuery(benchmark::State& state) {
    const forest::BoardModel loaded = OnlineBoard();
    const int pairs = loaded.size() * loaded.size();
    int pair = 0;
    for (auto _ : state) {
        state.PauseTiming();
        forest::BoardModel board = loaded;  // a copy starts with an empty memo
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            forest::PathFining(board, pair / board.size(), pair % board.size()));
        pair = (pair + 67) % pairs;
    }
}
BENCHMARK(PathFiningOneFreshQuery)->Unit(benchmark::kMicrosecond)->Iterations(65 * 4);

template <class Search>
void AcrossTheBoard(benchmark::State& state, Search search) {
    forest::BoardModel board = OnlineBoard();
    int pair = 0;
    const int pairs = board.size() * board.size();
    for (auto _ : state) {
        benchmark::DoNotOptimize(search(board, pair / board.size(), pair % board.size()));
        pair = (pair + 1) % pairs;
    }
}

void PlainBreadthFirstAcrossTheBoard(benchmark::State& state) {
    AcrossTheBoard(state, [](forest::BoardModel& b, int from, int to) {
        return forest::testing::PlainBreadthFirstRoute(b, from, to);
    });
}
BENCHMARK(PlainBreadthFirstAcrossTheBoard)->Unit(benchmark::kMicrosecond)->Iterations(65 * 65 * 4);

void EnumeratedRouteAcrossTheBoard(benchmark::State& state) {
    AcrossTheBoard(state, [](forest::BoardModel& b, int from, int to) {
        return forest::testing::EnumeratedRoute(b, from, to);
    });
}
BENCHMARK(EnumeratedRouteAcrossTheBoard)->Unit(benchmark::kMicrosecond)->Iterations(65 * 65 * 4);

}  // namespace

int main(int argc, char** argv) {
    std::printf(
        "target: PathFiningAcrossTheBoard and PathFiningFirstQueries within 3x of "
        "PlainBreadthFirstAcrossTheBoard\n");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
