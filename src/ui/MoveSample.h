#pragma once
// The reward flight: a burst of flyers (coins, tickets or event items) that leave the place a
// reward was won and curve up to their bar, fading in and out on the way. `MoveSample` spawns a
// burst, `Paths` is one flyer. Main thread only; every step runs on the frame clock.
#include <vector>

#include "core/RewardBurst.h"
#include "engine/AudioSource.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

namespace forest {

class Paths;

class MoveSample : public RewardBurst {
  public:
    float rate = 0.1f;  // pause between two flyers, seconds
    // Every descendant flyer, inactive ones included, in order; collected once.
    std::vector<engine::Ref<Paths>> _obj;
    engine::Ref<engine::AudioSource> audio;

    static constexpr double kFirstFlyer = 0.5;

    // Sound, the spawner moved to `position`, every flyer off; then one flyer on every `rate`
    // seconds after a first wait. A second call runs beside the first.
    void StartParticle(engine::Vector3 position) override;

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    void Collect();
    engine::Routine Burst();
    bool collected_ = false;
};

class Paths : public engine::Behaviour {
  public:
    // The kind: a coin flies to the coin bar (and wins over `item`), an item to the event bar,
    // anything else to the ticket bar.
    bool gold = false;
    bool item = false;
    engine::Ref<engine::Transform> target;  // the bar, found by tag at the first flight
    engine::PathType pathType = engine::PathType::CatmullRom;
    std::vector<engine::Vector3> waypoints = std::vector<engine::Vector3>(3);
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::AudioSource> audio;

    static constexpr const char* kCoinBar = "coinBar";
    static constexpr const char* kEventBar = "eventBar";
    static constexpr const char* kTicketBar = "ticketBar";
    static constexpr float kFlight = 1.0f;
    static constexpr float kFadeIn = 0.5f;
    static constexpr double kFadeOutAt = 0.8;
    static constexpr float kFadeOut = 0.25f;
    static constexpr float kSpread = 0.5f;  // largest random offset of the middle waypoint

    const char* BarTag() const;
    // Off, back at the first waypoint, invisible; its running tweens and steps end with it.
    void SwitchOff();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void SetUp();
    void Reset();
    engine::Routine Steps();
    bool setUp_ = false;
};

}  // namespace forest
