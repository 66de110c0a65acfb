// Parse and serialise of the busiest match records; reports ns per record.
#include <benchmark/benchmark.h>

#include <string>

#include "match/MatchMessageMove.h"
#include "match/MatchMessageStartGame.h"

namespace {

using forest::MatchMessageMove;
using forest::MatchMessageStartGame;

MatchMessageMove SampleMove() {
    return MatchMessageMove(17, 5, std::vector<int>{13, 14, 15, 16, 17}, 4, 5);
}

// A six-seat start with every member filled, as large as the server sends.
MatchMessageStartGame SampleStart() {
    MatchMessageStartGame r;
    const char* names[] = {"player-one", "بازیکن دوم", "player-3", "bot-4", "bot-5", "bot-6"};
    std::optional<std::string>* skins[] = {&r.Skin1, &r.Skin2, &r.Skin3,
                                           &r.Skin4, &r.Skin5, &r.Skin6};
    for (int i = 0; i < 6; ++i) {
        *skins[i] = std::string(R"({"name":")") + names[i] +
                    R"(","skin":{"Dice":"DiceGold","Pet":"Cat","Skin":"Face3","Suit":"BoyJean"}})";
    }
    r.Table = "city6";
    r.Coin = 25000;
    r.Image = std::vector<int>{4, 9, 1, 12, 0, 7, 3, 11, 6, 2, 10, 5, 8};
    r.Box.emplace();
    for (int i = 0; i < 40; ++i) r.Box->push_back((i * 7) % 13);
    r.Items = std::vector<int>{3, 18, 27, 33, 41};
    r.Pos = std::vector<std::string>(std::begin(names), std::end(names));
    r.Turn = names[0];
    r.CurrentImageNumber = 0;
    r.Dice1 = 3;
    r.Dice2 = 6;
    r.BotUserHandle = names[0];
    r.allTurnNumber = 1;
    return r;
}

// Seconds per record, printed with an SI prefix (n = ns); the Time column says the same.
void PerRecord(benchmark::State& state) {
    state.counters["per_record"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <class T>
void Serialise(benchmark::State& state, const T& record) {
    for (auto _ : state) {
        std::string json = T::ToJson(record);
        benchmark::DoNotOptimize(json);
    }
    PerRecord(state);
}

template <class T>
void Parse(benchmark::State& state, const T& record) {
    const std::string json = T::ToJson(record);
    for (auto _ : state) {
        T parsed = T::Parse(json);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
    PerRecord(state);
}

void BM_MoveToJson(benchmark::State& state) {
    Serialise(state, SampleMove());
}
void BM_MoveParse(benchmark::State& state) {
    Parse(state, SampleMove());
}
void BM_StartGameToJson(benchmark::State& state) {
    Serialise(state, SampleStart());
}
void BM_StartGameParse(benchmark::State& state) {
    Parse(state, SampleStart());
}

BENCHMARK(BM_MoveToJson);
BENCHMARK(BM_MoveParse);
BENCHMARK(BM_StartGameToJson);
BENCHMARK(BM_StartGameParse);

}  // namespace

BENCHMARK_MAIN();
