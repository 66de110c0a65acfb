// Windowed frame of the board screen with its art (stones, labels, thirteen trees, two lit tiles
// and six pawns), beside a minimal SDL program presenting one full-window texture in the same
// run and window size. Target: at most 1.3x that floor in CPU per frame. Needs a display (run
// under xvfb-run on a machine without one); skipped otherwise.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "app/scenes/BoardScreen.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Presentation.h"
#include "engine/SdlRenderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "testkit/Harness.h"

namespace {

// Used for the counters and the printed verdict only; going over it does not fail the run.
constexpr double kTargetRatio = 1.3;
constexpr int kFloorFrames = 300;

// The process clock adds up every thread, so work done by helper threads of SDL or a graphics
// driver is counted for both the floor and the board. Time spent blocked in a present is not.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// CPU per frame of a bare SDL loop: clear, copy one full-window texture, present.
double FloorCpuMsPerFrame(int w, int h) {
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, 0);
    // Each failure to get a window, renderer or texture ends in -1, which the caller tells apart
    // from a measurement by its sign.
    if (!window) return -1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STATIC, w, h)
                                    : nullptr;
    double perFrame = -1;
    if (texture) {
        std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0xff24503au);
        // The pitch is in bytes and an ARGB8888 pixel takes four, so an 800 pixel wide texture has
        // rows of 3200.
        SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
        const double t0 = CpuMs();
        for (int i = 0; i < kFloorFrames; ++i) {
            SDL_Event e;
            // Events are drained and dropped in each frame, matching the PumpEvents call in the
            // board's loop.
            while (SDL_PollEvent(&e)) {
            }
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
        }
        // The clock started after the upload, so creating the window and filling the texture are
        // not part of the average.
        perFrame = (CpuMs() - t0) / kFloorFrames;
        SDL_DestroyTexture(texture);
    }
    // Teardown runs in reverse order of creation, as the texture belongs to the renderer and the
    // renderer to the window.
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return perFrame;
}

// Pawns where they cover most: home, the lit tiles, the key and two tree tiles.
void PlacePawns(const forest::BoardScreen& screen) {
    constexpr std::array<const char*, 6> colours = {"Red",   "Blue",   "Yellow",
                                                    "Green", "Purple", "Black"};
    const auto& model = screen.board->model();
    // The order sets who gets a pawn: start tile, lit tiles, key, then two trees. With two lit
    // tiles that makes 1 + 2 + 1 + 2 = 6, one for each colour.
    std::vector<int> tiles{model.StartTile()};
    for (int i = 0; i < model.size(); ++i)
        if (model[i].highlightShown) tiles.push_back(i);
    // The board must have at least one key tile and two tree tiles, as these are read without a
    // check.
    tiles.push_back(model.keyTiles.front());
    tiles.push_back(model.treeTiles[0]);
    tiles.push_back(model.treeTiles[1]);
    // Stops at the shorter list, so a third lit tile would push the last tree out instead of
    // reading past the colours.
    for (size_t seat = 0; seat < tiles.size() && seat < colours.size(); ++seat) {
        const auto& p = model[tiles[seat]].position;
        auto* pawn = engine::GameObject::Create("Pawn");
        pawn->transform()->SetPosition({p.x, p.y, p.z});
        auto* r = pawn->AddComponent<engine::SpriteRenderer>();
        r->SetSpriteAddress(std::string("board/pawn-") + colours[seat] + "-down");
        r->size = {0.5f, 0.62f};
        r->sortingOrder = 4;
    }
}

// Each check below returns right after SkipWithError, before the timing loop, so a run that cannot
// be measured reports a reason and no figures.
void WindowedBoardFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    if (!engine::SdlRenderer::DisplayAvailable()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    testkit::Harness harness;
    engine::Application::SetScreenSize(w, h);
    engine::Presentation::EnsureInstalled();
    auto renderer = engine::SdlRenderer::CreateWindowed("board", w, h);
    // A renderer that is not backed by a window is refused too, because it would not pay for
    // presenting and the comparison with the floor would mean nothing.
    if (!renderer || !renderer->isWindow()) {
        state.SkipWithError("no window");
        return;
    }
    // Measured in the same run and at the same size as the board. Its window is gone again before
    // the first board frame is timed.
    const double floor = FloorCpuMsPerFrame(w, h);
    // Zero is refused along with the -1 of a failure, because the ratio below divides by this
    // value.
    if (floor <= 0) {
        state.SkipWithError("the minimal SDL program could not open its window");
        return;
    }
    forest::BoardScreen screen = forest::BuildBoardScreen("online", 3, 5);
    if (!screen.board) {
        state.SkipWithError("board did not load");
        return;
    }
    // Pawns go in before the warming frame, so their textures are loaded by the time the loop
    // starts.
    PlacePawns(screen);
    harness.RunFrame();
    engine::Presentation::RenderFrame(*renderer);  // warm the texture and glyph caches

    double cpu = 0;
    for (auto _ : state) {
        // Event handling, the engine's frame and the drawing are all inside the interval, summed
        // on the same process clock as the floor.
        const double t0 = CpuMs();
        renderer->PumpEvents();
        harness.RunFrame();
        engine::Presentation::RenderFrame(*renderer);
        cpu += CpuMs() - t0;
    }
    const double perFrame = cpu / static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = perFrame;
    state.counters["floor_cpu_ms"] = floor;
    state.counters["target_cpu_ms"] = floor * kTargetRatio;
    // With a floor of 2.0 ms and a board frame of 2.5 ms the ratio is 1.25; the target is then 2.6
    // ms and the verdict "within".
    state.counters["ratio"] = perFrame / floor;
    // The library may call this function several times while it settles on an iteration count, so
    // the line can appear more than once per size; the last one belongs to the longest run.
    std::printf(
        "board %dx%d: %.2f ms CPU per windowed frame; target <= %.2f ms (%.1fx the "
        "minimal SDL program's %.2f ms): %s\n",
        w, h, perFrame, floor * kTargetRatio, kTargetRatio, floor,
        perFrame <= floor * kTargetRatio ? "within" : "OVER");
}
// Each pair is the width and height read through range(0) and range(1): one landscape window and
// one portrait.
BENCHMARK(WindowedBoardFrame)->Args({800, 600})->Args({540, 960})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
