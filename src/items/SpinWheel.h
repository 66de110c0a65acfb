#pragma once
// One prize wheel of eight coin segments (the free daily wheel, the mission wheel, the event
// wheel and the paid wheel are each one of these). The wheel draws the segment it will stop
// on, asks its acceptor for a turn on it, and once the server's prize is stored in `rewarded`
// turns for four or five seconds onto that segment, shows the prize and credits it.
// Main thread only; the turn is a frame-stepped routine.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Animation.h"
#include "engine/AudioSource.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RtlText.h"
#include "engine/Transform.h"

namespace forest {

class SpinWheel : public engine::Behaviour {
  public:
    using Curve = std::function<float(float)>;

    engine::Ref<engine::Transform> spin;
    std::vector<std::string> prizeSum;
    std::vector<std::int32_t> chance;
    std::vector<engine::Ref<engine::RtlText>> prizeText;
    engine::Ref<engine::GameObject> rewardedPopUp, lockPage;
    engine::Ref<engine::RtlText> rewardSumText;
    std::vector<Curve> animationCurves;
    bool spinning = false;
    float anglePerItem = -45.0f;
    std::int32_t itemNumber = 0;
    std::vector<engine::Ref<engine::AudioSource>> audio;
    engine::Ref<engine::Animation> anim;
    bool specialSpin = false;
    std::string adTraceId;
    std::int32_t rewarded = 0;

    void SetConfig(const nlohmann::json& encodeResults);
    void Spin();
    void SpinMission();
    void SpinEvent();
    void SpinEventVer2();
    void SpecialSpin();
    void CallBackSpine();
    void OkRewarded();
    // A refused or failed turn request: taps count again and the wheel is unlocked.
    void EndFailedRequest();

    bool setUp() const { return setUp_; }
    // The turn's whole-second length and target, as the last CallBackSpine chose them.
    int lastDuration() const { return lastDuration_; }
    float lastTarget() const { return lastTarget_; }

  protected:
    void OnEnable() override;

  private:
    void SetUp();
    void WriteLabels();
    void Credit();
    void ChooseSegment();
    void Request(const std::function<void(int)>& accept, const char* what);
    engine::Routine Turn(int seconds, float target);

    bool setUp_ = false;
    int lastDuration_ = 0;
    float lastTarget_ = 0;
};

}  // namespace forest
