// Parse and serialise of the busiest match records; reports ns per record. With simdjson
// present, the same bodies are also read by its on-demand parser into the same records, the
// figure the codec's parse should stay at or below.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#if FOREST_HAVE_SIMDJSON
#include <simdjson.h>

#include <limits>
#endif

#include "match/MatchMessageMove.h"
#include "match/MatchMessageStartGame.h"

namespace {

using forest::MatchMessageMove;
using forest::MatchMessageStartGame;

// Times writing and reading two match records, a small move and a fully filled six-seat start. The
// sample builders feed two shared templates: one times ToJson, the other makes the body once and
// times Parse on it. When simdjson is built in, a third template reads the same body into the same
// record type through the codec's field slots, so the two parsers' figures can be compared. The
// registered benchmarks run from main, which prints the body sizes first.
MatchMessageMove SampleMove() {
    return MatchMessageMove(17, 5, std::vector<int>{13, 14, 15, 16, 17}, 4, 5);
}

// A six-seat start with every member filled, as large as the server sends.
MatchMessageStartGame SampleStart() {
    MatchMessageStartGame r;
    const char* names[] = {"player-one", "بازیکن دوم", "player-3", "bot-4", "bot-5", "bot-6"};
    std::optional<std::string>* skins[] = {&r.Skin1, &r.Skin2, &r.Skin3,
                                           &r.Skin4, &r.Skin5, &r.Skin6};
    // Each skin is itself JSON text held in a string, so its quotes must be escaped when the
    // record is written and unescaped when it is read. The pointers lead into r, so this must
    // finish before r is returned.
    for (int i = 0; i < 6; ++i) {
        *skins[i] = std::string(R"({"name":")") + names[i] +
                    R"(","skin":{"Dice":"DiceGold","Pet":"Cat","Skin":"Face3","Suit":"BoyJean"}})";
    }
    r.Table = "city6";
    r.Coin = 25000;
    r.Image = std::vector<int>{4, 9, 1, 12, 0, 7, 3, 11, 6, 2, 10, 5, 8};
    // The optional must hold a vector before the loop below dereferences it.
    r.Box.emplace();
    // Since 7 and 13 share no factor, each run of 13 entries holds every value from 0 to 12 once:
    // 0, 7, 1, 8 and so on. Forty entries make three full runs and one extra 0.
    for (int i = 0; i < 40; ++i) r.Box->push_back((i * 7) % 13);
    r.Items = std::vector<int>{3, 18, 27, 33, 41};
    // Same order as the skins, so Pos[0] belongs with Skin1.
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
    // Rate gives iterations per second and invert turns that into seconds per iteration: 1,000,000
    // iterations in 0.5 s become 0.0000005 s, printed as 500n. Call it after the timing loop, when
    // the iteration count is final.
    state.counters["per_record"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <class T>
void Serialise(benchmark::State& state, const T& record) {
    for (auto _ : state) {
        // The string is created and destroyed inside the loop, so its memory cost is part of the
        // figure.
        std::string json = T::ToJson(record);
        benchmark::DoNotOptimize(json);
    }
    PerRecord(state);
}

template <class T>
void Parse(benchmark::State& state, const T& record) {
    // Built once, outside the loop, so that writing the body is not timed.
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

#if FOREST_HAVE_SIMDJSON
namespace od = simdjson::ondemand;
using forest::match_codec::FieldKind;
using forest::match_codec::FieldSlot;

// Reads a whole number through 64 bits and refuses what an int can't hold: 3000000000 reads well
// but exceeds 2147483647, so the result is false and out keeps its old value. The error test must
// come first, since v means nothing after a failed read.
bool SimdInt(od::value value, int& out) {
    std::int64_t v = 0;
    if (value.get_int64().get(v) || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max()) {
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// Null empties the optional and counts as success. Otherwise each element goes through the
// callback into a local list, which replaces out after the last one succeeds, so a bad element
// leaves out as it was.
template <class E, class Each>
bool SimdList(od::value value, std::optional<std::vector<E>>& out, Each each) {
    if (value.is_null()) {
        out.reset();
        return true;
    }
    od::array array;
    if (value.get_array().get(array)) return false;
    std::vector<E> list;
    list.reserve(16);
    for (auto element : array) {
        od::value v;
        E e{};
        if (element.get(v) || !each(v, e)) return false;
        list.push_back(std::move(e));
    }
    out = std::move(list);
    return true;
}

bool SimdText(od::value value, std::string& out) {
    std::string_view text;
    if (value.get_string().get(text)) return false;
    // The view points into the parser's own buffer, which the next parse reuses, so the text must
    // be copied.
    out.assign(text);
    return true;
}

// The record's own field list, filled from simdjson's on-demand reading of the body.
template <class T>
bool SimdParse(od::parser& parser, const simdjson::padded_string& json, T& record) {
    auto slots = forest::match_codec::BindSlots(record);
    od::document doc;
    od::object object;
    if (parser.iterate(json).get(doc) || doc.get_object().get(object)) return false;
    std::size_t next = 0;  // members usually come in declaration order, as the codec assumes
    for (auto member : object) {
        std::string_view key;
        od::value value;
        if (member.unescaped_key().get(key) || member.value().get(value)) return false;
        const FieldSlot* slot = nullptr;
        // Bodies in slot order match here with one comparison per member.
        if (next < slots.size() && slots[next].name == key) {
            slot = &slots[next++];
        } else {
            // Searches from the start, so members may come in any order. If the second of three is
            // absent, the third is found at index 2 and next becomes 3. A repeated member is found
            // again and overwrites the earlier value.
            for (std::size_t i = 0; i < slots.size(); ++i) {
                if (slots[i].name == key) {
                    slot = &slots[i];
                    next = i + 1;
                    break;
                }
            }
        }
        // Unknown members are ignored and leave next alone, so the order guess still holds for the
        // following one.
        if (!slot) continue;
        bool ok = false;
        // The casts below trust kind to name the exact type behind target; a new kind needs its
        // own case, or ok stays false and the body is refused.
        switch (slot->kind) {
            case FieldKind::Int:
                ok = SimdInt(value, *static_cast<int*>(slot->target));
                break;
            case FieldKind::Bool:
                ok = !value.get_bool().get(*static_cast<bool*>(slot->target));
                break;
            case FieldKind::Float: {
                double v = 0;
                ok = !value.get_double().get(v);
                *static_cast<float*>(slot->target) = static_cast<float>(v);
                break;
            }
            case FieldKind::Text: {
                auto& text = *static_cast<std::optional<std::string>*>(slot->target);
                // The comma expression clears the text and yields true for null; otherwise emplace
                // supplies an empty string to fill.
                ok = value.is_null() ? (text.reset(), true) : SimdText(value, text.emplace());
                break;
            }
            case FieldKind::IntList:
                ok = SimdList(value, *static_cast<std::optional<std::vector<int>>*>(slot->target),
                              SimdInt);
                break;
            case FieldKind::TextList:
                ok = SimdList(value,
                              *static_cast<std::optional<std::vector<std::string>>*>(slot->target),
                              SimdText);
                break;
            case FieldKind::ByteList:
                ok = SimdList(value,
                              *static_cast<std::optional<std::vector<std::uint8_t>>*>(slot->target),
                              [](od::value v, std::uint8_t& e) {
                                  int i = 0;
                                  // The range is checked before narrowing, so 256 is refused
                                  // instead of wrapping to 0.
                                  if (!SimdInt(v, i) || i < 0 || i > 255) return false;
                                  e = static_cast<std::uint8_t>(i);
                                  return true;
                              });
                break;
        }
        // Fields read before the failure stay written, so a record is usable only after a true
        // result.
        if (!ok) return false;
    }
    return true;
}

template <class T>
void SimdParseBench(benchmark::State& state, const T& record) {
    // simdjson may read past the end of its input, so the body needs this padded copy, made
    // outside the timing.
    const simdjson::padded_string json(T::ToJson(record));
    // Shared by all iterations, so its buffers are reused instead of allocated for each body.
    od::parser parser;
    for (auto _ : state) {
        // A fresh record each time, as in the codec's benchmark, so no value carries over and both
        // pay for building it.
        T parsed{};
        if (!SimdParse(parser, json, parsed)) {
            state.SkipWithError("simdjson refused the body");
            return;
        }
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
    PerRecord(state);
}

void BM_MoveParseSimdjson(benchmark::State& state) {
    SimdParseBench(state, SampleMove());
}
void BM_StartGameParseSimdjson(benchmark::State& state) {
    SimdParseBench(state, SampleStart());
}
BENCHMARK(BM_MoveParseSimdjson);
BENCHMARK(BM_StartGameParseSimdjson);
#endif

}  // namespace

int main(int argc, char** argv) {
    std::printf("body sizes: start of match %zu B, move %zu B\n",
                MatchMessageStartGame::ToJson(SampleStart()).size(),
                MatchMessageMove::ToJson(SampleMove()).size());
#if FOREST_HAVE_SIMDJSON
    // The target is only printed; the exit code does not depend on it.
    std::printf(
        "target: BM_StartGameParse <= BM_StartGameParseSimdjson, "
        "BM_MoveParse <= BM_MoveParseSimdjson\n");
#else
    std::printf("simdjson not found at configure time: the comparison is skipped\n");
#endif
    // Initialize removes the flags it knows from argv, so whatever is left is a mistake, and the
    // program stops before running anything.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
