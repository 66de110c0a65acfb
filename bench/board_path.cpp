// The board searches on the online board; each iteration is one call, so the time column reads
// in microseconds per call. The reachable-tile search for one die (with its reset) cycles over
// every tile; the path search cycles over every ordered tile pair. Target: under 50 us per call.
#include <benchmark/benchmark.h>

#include "board/BoardFile.h"
#include "board/BoardSearch.h"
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

void PathFiningAcrossTheBoard(benchmark::State& state) {
    forest::BoardModel board = OnlineBoard();
    int pair = 0;
    const int pairs = board.size() * board.size();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            forest::PathFining(board, pair / board.size(), pair % board.size()));
        pair = (pair + 1) % pairs;
    }
}
BENCHMARK(PathFiningAcrossTheBoard)->Unit(benchmark::kMicrosecond)->Iterations(65 * 65 * 4);

}  // namespace

BENCHMARK_MAIN();
