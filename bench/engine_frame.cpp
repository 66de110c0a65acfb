// One headless frame of a busy scene: 2,000 objects, 500 behaviours with Update, 200 running
// routines. Prints the mean time per frame and the process's peak memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "engine/Application.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "testkit/Harness.h"

namespace {

class Spinner : public engine::Behaviour {
  public:
    void Update() override {
        // Turns 90 degrees per second, which is 1.5 degrees in a frame of 1/60 s.
        angle_ += static_cast<float>(engine::Time::deltaTime()) * 90.0f;
        // One subtraction is enough as long as a frame adds less than a full turn: 359.5 + 1.5 =
        // 361 becomes 1.
        if (angle_ > 360.0f) angle_ -= 360.0f;
        transform()->SetLocalEulerAngles({0, 0, angle_});
    }

  private:
    float angle_ = 0;
};

class Pulser : public engine::Behaviour {
  public:
    // The routine never finishes, so the number of running routines stays constant through the
    // measurement. Even phases resume on each frame; odd ones wait 0.05 s, about three frames at
    // 60 per second, which exercises both kinds of wait.
    engine::Routine Pulse(int phase) {
        while (true) {
            if (phase % 2 == 0) {
                co_await engine::NextFrame();
            } else {
                co_await engine::WaitForSeconds(0.05);
            }
            ++beats;
        }
    }
    long beats = 0;
};

// This is the highest value since the process started, so building the scene counts as well as
// running it.
double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kilobytes
}

}  // namespace

int main() {
    constexpr int kObjects = 2000;
    constexpr int kUpdaters = 500;
    constexpr int kRoutines = 200;
    constexpr int kWarmup = 120;
    constexpr int kFrames = 3000;

    testkit::Harness harness(1.0 / 60.0);
    // 200 roots with 9 children each.
    std::vector<engine::GameObject*> objects;
    objects.reserve(kObjects);
    // The list comes out in groups of ten: each multiple of 10 is a root and the nine after it are
    // its children. The index sums below rely on this.
    for (int r = 0; r < kObjects / 10; ++r) {
        engine::GameObject* root = engine::GameObject::Create("root");
        objects.push_back(root);
        for (int c = 0; c < 9; ++c) {
            objects.push_back(engine::GameObject::Create("child", root->transform()));
        }
    }
    // Every fourth object gets a spinner, the last at index 1996. Both roots and children are hit,
    // so some turning objects carry children with them.
    for (int i = 0; i < kUpdaters; ++i)
        objects[static_cast<std::size_t>(i * 4)]->AddComponent<Spinner>();
    for (int i = 0; i < kRoutines; ++i) {
        // Index i * 10 + 1 is the first child of root i, the last being 1991. Passing i as the
        // phase splits the routines evenly, 100 of each kind.
        auto* p = objects[static_cast<std::size_t>(i * 10 + 1)]->AddComponent<Pulser>();
        p->StartCoroutine(p->Pulse(i));
    }

    // These 120 frames cover two simulated seconds, so first-time costs and the start of the
    // routines fall outside the timing.
    harness.RunFrames(kWarmup);
    auto start = std::chrono::steady_clock::now();
    harness.RunFrames(kFrames);
    auto elapsed = std::chrono::steady_clock::now() - start;
    double usPerFrame =
        std::chrono::duration<double, std::micro>(elapsed).count() / static_cast<double>(kFrames);
    double peak = PeakMegabytes();

    std::printf("engine_frame: %d objects, %d updating behaviours, %d routines\n", kObjects,
                kUpdaters, kRoutines);
    // The targets are only printed beside the figures; the exit code is 0 either way.
    std::printf("engine_frame: %.1f us per frame (target < 1000)\n", usPerFrame);
    std::printf("engine_frame: peak memory %.1f MB (target < 30)\n", peak);
    return 0;
}
