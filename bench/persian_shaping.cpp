// Shapes about 1 MB of mixed Persian and Latin chat-like text, the load a long chat history
// or a scrolled list of player names puts on the label shaper.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/PersianMap.h"

namespace {

std::string MixedText(size_t bytes) {
    const char* words[] = {
        "\u0633\u0644\u0627\u0645",              // greeting, with lam-alef
        "\u062F\u0648\u0633\u062A",              // friend
        "\u0628\u0627\u0632\u06CC",              // game
        "\u0645\u06CC\u200C\u0634\u0648\u062F",  // with ZWNJ
        "\u06A9\u0627\u0631\u062A\u0650",        // with a diacritic
        "\u067E\u0627\u062F\u0627\u0634:",       // with a colon
        "\u06F1\u06F2\u06F3",                    // Persian digits
        "level",
        "12",
        "GG!",
        "\U0001F600",
        "ok.",
        "  ",
    };
    constexpr size_t kWords = sizeof words / sizeof words[0];
    std::string text;
    text.reserve(bytes + 64);
    unsigned seed = 12345;
    size_t onLine = 0;
    while (text.size() < bytes) {
        seed = seed * 1103515245u + 12345u;
        text += words[(seed >> 16) % kWords];
        if (++onLine == 9) {
            text += '\n';
            onLine = 0;
        } else {
            text += ' ';
        }
    }
    return text;
}

void BM_FixPersian(benchmark::State& state) {
    const std::string text = MixedText(1 << 20);
    const bool keepLength = state.range(0) != 0;
    for (auto _ : state) {
        auto shaped = forest::PersianMap::FixPersian(text, keepLength);
        benchmark::DoNotOptimize(shaped.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["MB/s"] = benchmark::Counter(
        static_cast<double>(text.size()) / 1e6 * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FixPersian)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
