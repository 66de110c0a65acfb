#pragma once
// The daily mission: one task the server sets until a time (kind, mode and count), the
// player's progress on it and three rewards (coins, or a wheel turn for 0) the server marks
// claimable. Draws title, bar, reward slots, the badge with the claimable count and a pop-up
// shown at most three times per device; counts down to the mission's end on physics time and
// asks for the next mission at zero; sends the claims and the mission wheel's turns.
// Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/LoadServices.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Singleton.h"
#include "engine/Task.h"
#include "engine/Vector3.h"

namespace forest {

class MissionManager : public engine::Singleton<MissionManager>, public MissionLoadOwner {
  public:
    double startTime = 0, endTime = 0;
    double _timer = 0, fristStartTime = 0;
    bool _timerShow = false;
    bool _status = false;
    std::int32_t intReward1 = 0, intReward2 = 0, intReward3 = 0;
    std::int32_t _sumAlert = 0;
    bool generate = false;
    std::string lastMiss;

    engine::Ref<engine::GameObject> alert, popUpReward, spin;
    engine::Ref<engine::RtlText> alertText, menuTimer, timer, title, textBar;
    std::array<engine::Ref<engine::RtlText>, 3> reward;
    std::array<engine::Ref<engine::Image>, 3> rewardImage;
    engine::Ref<engine::Image> bar;
    std::array<engine::Ref<engine::GameObject>, 3> rewardButton, tik;

    // Throws for a "miss" that is not "kind,mode,count" with a whole count: nothing is drawn.
    void GetMission(const nlohmann::json& reply) override;
    void SetMissionValue(const nlohmann::json& reply);
    void ShowAlert();
    void ShowRewarded();
    void CloseRewarded();
    void getReward1() { Claim(1); }
    void getReward2() { Claim(2); }
    void getReward3() { Claim(3); }
    void GetRewardMission(const std::string& key, engine::Vector3 position);
    void GetDailySpin(int segment);
    void startTimer(double nowMs, double endMs);

    static std::string Title3(const std::string& miss);
    // The count of a "miss"; throws when it is not three fields with a whole third.
    static std::int32_t Sum3(const std::string& miss);
    // "hh:mm:ss" of the day part of `seconds` left.
    static std::string Clock(double seconds);

  protected:
    void FixedUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Claim(int k);
    engine::Task<void> RunClaim(std::string key, engine::Vector3 position);
    engine::Task<void> RunSpin(int segment);

    bool started_ = false;  // a countdown was started and has not reached zero
    double countdownStart_ = 0;
};

}  // namespace forest
