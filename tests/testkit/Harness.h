#pragma once
// testkit::Harness: a clean engine runtime on the virtual clock, with in-memory stored
// settings, for one test. Construct it at the start of a test, before the state its objects'
// hooks use: when it goes out of scope it unloads the scene (OnDisable/OnDestroy run) and resets
// the engine.
#include <functional>

#include "engine/Scene.h"

namespace testkit {

class Harness {
  public:
    // Frames run `frameSeconds` of virtual time each.
    explicit Harness(double frameSeconds = 1.0 / 60.0);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    engine::Scene& scene() const { return *scene_; }
    double frameSeconds() const { return frameSeconds_; }
    void SetFrameSeconds(double seconds) { frameSeconds_ = seconds; }

    void RunFrame() { RunFrames(1); }
    void RunFrames(int n);
    // Runs frames until `seconds` of virtual time have passed.
    void RunFor(double seconds);
    // Runs frames until pred() holds or `timeoutSeconds` of virtual time pass; returns pred().
    // While tasks are pending it also waits briefly (real time) for work posted by other
    // threads, so loopback network tests make progress.
    bool RunUntil(const std::function<bool()>& pred, double timeoutSeconds = 10.0);
    // The device goes to the background for `seconds`: pause hooks, then wall time and boot
    // time advance with no frames run, then resume hooks.
    void Background(double seconds);

  private:
    double frameSeconds_;
    engine::Scene* scene_ = nullptr;
};

}  // namespace testkit
