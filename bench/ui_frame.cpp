// Headless frame cost of the presentation layer, each figure beside its target: static UI of
// 100, 1,000 and 10,000 elements; 200 elements with 20 labels relabelled and 100 tweens running;
// and a frame that destroys 5,000 objects at once. Medians of several runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"
#include "testkit/Harness.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// The list is taken by value, so sorting leaves the caller's order alone. It must not be empty.
// Seven values give the fourth smallest; an even count gives the upper of the middle two.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Microseconds per call of fn, median of `runs` runs of `frames` calls.
template <class Fn>
double MedianMicros(int runs, int frames, Fn&& fn) {
    std::vector<double> out;
    for (int r = 0; r < runs; ++r) {
        // The clock is read only around a whole run, not around each call, so its own cost is
        // spread over all the frames.
        const auto t0 = Clock::now();
        for (int f = 0; f < frames; ++f) fn();
        out.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count() /
                      frames);
    }
    return Median(out);
}

// Sets up a screen, a camera and a canvas, and returns the canvas transform as the parent for the
// panels. The callers here construct their Harness first and keep it alive while the objects are
// in use.
Transform* MakeCanvas() {
    Application::SetScreenSize(800, 600);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    GameObject* c = GameObject::Create("Canvas");
    c->AddComponent<RectTransform>();
    c->AddComponent<Canvas>();
    return c->transform();
}

// Panels of nine images and one label: `elements` UI elements in all.
std::vector<Text*> MakePanels(Transform* root, int elements, int tweens) {
    std::vector<Text*> labels;
    int made = 0;
    // Only images and labels count as elements, not the panel objects that hold them. A request
    // for 200 makes 20 panels with nine images and one label each.
    while (made < elements) {
        GameObject* panel = GameObject::Create("Panel", root);
        panel->AddComponent<RectTransform>()->SetSizeDelta({300, 200});
        // The count is also checked inside a panel, so the last one may be cut short: 25 elements
        // give two full panels and a third with five images and no label.
        for (int i = 0; i < 9 && made < elements; ++i, ++made) {
            GameObject* img = GameObject::Create("Image", panel->transform());
            auto* rt = img->AddComponent<RectTransform>();
            rt->SetSizeDelta({40, 40});
            // The nine images run from x = -120 to 120 in steps of 30; being 40 wide, neighbours
            // overlap by 10.
            rt->SetAnchoredPosition({static_cast<float>(i * 30 - 120), 0});
            img->AddComponent<Image>();
            if (made < tweens)
                DOLocalMoveY(img->transform(), 50, 1.0f).SetLoops(-1, LoopType::Yoyo);
        }
        if (made >= elements) break;
        GameObject* label = GameObject::Create("Label", panel->transform());
        label->AddComponent<RectTransform>()->SetSizeDelta({280, 60});
        auto* text = label->AddComponent<Text>();
        text->SetFontSize(18);
        text->SetText("Label");
        labels.push_back(text);
        ++made;
    }
    return labels;
}

void StaticUi(int elements) {
    testkit::Harness harness;
    MakePanels(MakeCanvas(), elements, 0);
    // Ten untimed frames come first, so the one-off work on new objects stays out of the figure.
    harness.RunFrames(10);
    // Larger screens get fewer frames per run, to keep the total time in bounds, but at least
    // five: 100 elements run 200 frames, 1,000 run 20, and 10,000 would give 2 and so run 5.
    const int frames = std::max(5, 20000 / elements);
    const double us = MedianMicros(7, frames, [&] { harness.RunFrame(); });
    std::printf(
        "static UI, %5d elements: %9.1f us per frame, %.3f us per element "
        "(target: 10,000 under 1000 us, 0.1 us each)\n",
        elements, us, us / elements);
}

void Relabels() {
    testkit::Harness harness;
    std::vector<Text*> labels = MakePanels(MakeCanvas(), 200, 100);
    int n = 0;
    // One frame of the measured load. As `n` goes up with every call, each label gets a text
    // different from its last one, so no relabel can pass as unchanged. The count carries on
    // through the warm-up and all the runs.
    auto frame = [&] {
        ++n;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            labels[i]->SetText("Score " + std::to_string(n + static_cast<int>(i)) +
                               " and a few more words to wrap");
        }
        harness.RunFrame();
    };
    for (int i = 0; i < 10; ++i) frame();
    // The label changes are part of `frame`, so their cost is timed together with the frame that
    // follows.
    const double us = MedianMicros(7, 200, frame);
    std::printf("200 elements + %zu relabels + 100 tweens: %.1f us per frame (target under 150)\n",
                labels.size(), us);
}

void DestroyMany() {
    constexpr int kObjects = 5000;
    testkit::Harness harness;
    std::vector<double> runs;
    // Destroyed objects cannot be used again, so every run builds its own set.
    for (int r = 0; r < 7; ++r) {
        std::vector<GameObject*> doomed;
        doomed.reserve(kObjects);
        // 500 roots with nine children each; every object is destroyed on its own.
        for (int i = 0; i < kObjects / 10; ++i) {
            GameObject* root = GameObject::Create("root");
            doomed.push_back(root);
            for (int c = 0; c < 9; ++c)
                doomed.push_back(GameObject::Create("child", root->transform()));
        }
        // Lets the new objects go through a frame before the clock starts, so that creating them
        // is not charged to the destroying frame.
        harness.RunFrame();
        const auto t0 = Clock::now();
        // Roots come before their children in the list, so each child is destroyed after its
        // parent has been. The calls and the next frame are timed together, which counts the work
        // wherever it is done.
        for (GameObject* go : doomed) Object::Destroy(go);
        harness.RunFrame();
        runs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    const double us = Median(runs);
    std::printf(
        "frame destroying %d objects: %.0f us, %.2f us per object "
        "(target: linear, under 1 us per object)\n",
        kObjects, us, us / kObjects);
}

}  // namespace

// `ui_frame static N` measures only the static frame of N elements (for a profiler).
int main(int argc, char** argv) {
    // Any other argument list falls through to the full set of measurements.
    if (argc == 3 && std::string(argv[1]) == "static") {
        StaticUi(std::stoi(argv[2]));
        return 0;
    }
    for (int n : {100, 1000, 10000}) StaticUi(n);
    Relabels();
    DestroyMany();
    return 0;
}
