#pragma once
// ParticleSystem: timed emission records (play, stop, play-on-enable) that SDL draws as small
// fading squares. Headless, tests read playCount, isPlaying and particleCount.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/ComponentRegistry.h"
#include "engine/Vector3.h"
#include "engine/WorldRenderable.h"

namespace engine {

class ParticleSystem : public Behaviour,
                       public WorldRenderable,
                       private Registered<ParticleSystem> {
  public:
    ParticleSystem() : Registered<ParticleSystem>(this) {}
    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = true;  // plays whenever the object becomes enabled
    float startLifetime = 1.0f;
    float startSpeed = 1.0f;
    float startSize = 0.1f;
    float emissionRate = 20.0f;  // per second
    Color startColor = Color::White();
    int sortingOrder = 0;

    void Play();
    // Stops emitting; living particles fade out unless clear is set.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_ || !particles_.empty(); }
    bool isEmitting() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    int playCount() const { return playCount_; }
    float time() const { return time_; }

    void OnEnable() override;
    void Tick(float dt);
    int worldSortingOrder() const override { return sortingOrder; }
    void RenderWorld(RenderContext& ctx) override;

  private:
    struct Particle {
        Vector3 position, velocity;
        float age = 0;
    };
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;
    float emitDebt_ = 0;
    int playCount_ = 0;
    unsigned seed_ = 1;
};

}  // namespace engine
