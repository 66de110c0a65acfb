#pragma once
// The entry-fee flight of the waiting room: when the match starts, the room view's coins leave
// their own places one after another and fly to a target set on the scene. `MoveSampleMatchMake`
// spawns a burst (no sound, it does not move), `PathsMatchMake` is one coin; nothing reaches
// the wallet. Main thread only; every step runs on the frame clock.
#include <optional>
#include <vector>

#include "core/RewardBurst.h"
#include "engine/AudioSource.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

namespace forest {

class PathsMatchMake;

class MoveSampleMatchMake : public RewardBurst {
  public:
    float rate = 0.2f;  // pause between two coins, seconds
    // Every descendant coin, inactive ones included, in order; collected once.
    std::vector<engine::Ref<PathsMatchMake>> _obj;

    static constexpr double kFirstCoin = 1.0;

    // Every coin off; then one coin on every `rate` seconds after a first wait. A second call
    // runs beside the first.
    void StartParticle();
    // The room view's bursts have no launch place; the position is not used.
    void StartParticle(engine::Vector3 /*position*/) override { StartParticle(); }

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    void Collect();
    engine::Routine Burst();
    bool collected_ = false;
};

class PathsMatchMake : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> target;  // set on the scene
    engine::PathType pathType = engine::PathType::CatmullRom;
    // The first two are written at each flight; the third is the scene's end point.
    std::vector<engine::Vector3> waypoints = std::vector<engine::Vector3>(3);
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::AudioSource> audio;
    std::optional<engine::Vector3> startPos;  // the coin's place when first set up

    static constexpr float kFadeIn = 0.4f;
    static constexpr double kFlightAt = 0.8;
    static constexpr float kFlight = 1.5f;
    static constexpr double kFadeOutAfterFlight = 0.1;
    static constexpr float kFadeOut = 0.4f;

    // Off, back at the first waypoint, invisible; its running tweens and steps end with it.
    void SwitchOff();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void SetUp();
    void Reset();
    engine::Routine Steps();
};

}  // namespace forest
