// Frame cost of the presentation layer: a headless frame with 100 running tweens, 200 UI
// elements and 20 labels re-laid out every frame, and one SDL off-screen frame of the test
// screen. Reports microseconds per frame ("us_per_frame").
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Presentation.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/SdlRenderer.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"
#include "testkit/Harness.h"
// The app's test screen, built the way the app builds it.
#include "app/scenes/TestScreen.h"

namespace {

using namespace engine;

// Measures the mean cost of a frame in two setups: a headless scene with moving images and
// changing labels, and the app's test screen drawn off-screen through SDL. Both build their scene
// first and then pass one frame's work as a callable to a shared timing loop. That loop sums the
// clock readings around each call, so scene building stays out of us_per_frame.
template <class Fn>
void TimeFrames(benchmark::State& state, Fn&& frame) {
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                     .count();
    }
    // Divides the summed microseconds by the iteration count: 50,000 over 100 frames shows as 500.
    state.counters["us_per_frame"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

void HeadlessFrame(benchmark::State& state) {
    testkit::Harness harness;
    Application::SetScreenSize(800, 600);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    GameObject* c = GameObject::Create("Canvas");
    c->AddComponent<RectTransform>();
    c->AddComponent<Canvas>();
    Transform* root = c->transform();
    // 200 UI elements: 20 panels of 9 images and one label each.
    std::vector<Text*> labels;
    for (int p = 0; p < 20; ++p) {
        GameObject* panel = GameObject::Create("Panel", root);
        panel->AddComponent<RectTransform>()->SetSizeDelta({300, 200});
        for (int i = 0; i < 9; ++i) {
            GameObject* img = GameObject::Create("Image", panel->transform());
            auto* rt = img->AddComponent<RectTransform>();
            rt->SetSizeDelta({40, 40});
            // Centres run from -120 to 120 in steps of 30, so neighbouring images, 40 wide,
            // overlap by 10.
            rt->SetAnchoredPosition({static_cast<float>(i * 30 - 120), 0});
            img->AddComponent<Image>();
            // Numbers the images across panels and animates the first 100: all nine in panels 0 to
            // 10, which makes 99, and the first in panel 11.
            if (p * 9 + i < 100) {
                DOLocalMoveY(img->transform(), 50, 1.0f).SetLoops(-1, LoopType::Yoyo);
            }
        }
        GameObject* label = GameObject::Create("Label", panel->transform());
        label->AddComponent<RectTransform>()->SetSizeDelta({280, 60});
        auto* text = label->AddComponent<Text>();
        text->SetFontSize(18);
        labels.push_back(text);
    }
    int n = 0;
    TimeFrames(state, [&] {
        ++n;
        for (size_t i = 0; i < labels.size(); ++i) {
            // The number grows with each frame, so no label gets the same text twice running and
            // its layout can't be carried over from the frame before.
            labels[i]->SetText("Score " + std::to_string(n + static_cast<int>(i)) +
                               " and a few more words to wrap");
            // Reading the line count inside the timed call makes the layout result needed, so the
            // compiler can't drop the read.
            benchmark::DoNotOptimize(labels[i]->layout().lines.size());
        }
        harness.RunFrame();
    });
    // Read after the loop, to show that the intended 100 tweens were still playing during the
    // measurement.
    state.counters["tweens"] = TweenManager::PlayingCount();
}
BENCHMARK(HeadlessFrame)->Unit(benchmark::kMicrosecond);

void SdlOffscreenFrame(benchmark::State& state) {
    testkit::Harness harness;
    Application::SetScreenSize(forest::kTestScreenWidth, forest::kTestScreenHeight);
    forest::BuildTestScreen(true);
    auto renderer =
        SdlRenderer::CreateOffscreen(forest::kTestScreenWidth, forest::kTestScreenHeight);
    // Without a renderer the benchmark is reported as an error, and it must return before the
    // pointer is used.
    if (!renderer) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    Presentation::RenderFrame(*renderer);  // warm the texture caches
    // Only layout and drawing are timed here; the harness runs no frame. Layout comes first so
    // that drawing uses the current positions.
    TimeFrames(state, [&] {
        Presentation::LayoutPass();
        Presentation::RenderFrame(*renderer);
    });
}
BENCHMARK(SdlOffscreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main, which runs both benchmarks registered above.
BENCHMARK_MAIN();
