#pragma once
// The gift screen: the three recurring rewards the server meters (daily coins, video coins, one
// free wheel turn), their countdowns on the gift object's own estimate of the server time, the
// menu badges, the three claims, and the prize lists of the four wheels. The server decides
// every amount and opening time; this only mirrors them. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/LoadServices.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Singleton.h"
#include "engine/Sprite.h"
#include "engine/Task.h"

namespace forest {

class SpinWheel;
class TabMenuManager;

class Gift : public engine::Singleton<Gift>, public GiftLoadOwner {
  public:
    engine::Ref<engine::Image> buttonDailyCoin, buttonVideoCoin;
    engine::SpritePtr buttonOn, buttonOff;
    engine::Ref<engine::RtlText> dailyCoin, videoCoin, timeDailyCoin, timeReset;
    bool _dailyGenerate = false;
    engine::Ref<SpinWheel> spineFree, spineMission, spineEvent, specialSpine;
    std::vector<engine::Ref<engine::GameObject>> videoReward;
    engine::Ref<TabMenuManager> tabMenu;
    engine::Ref<engine::GameObject> alertPopUp, alert, alertCoin, alertSpine;
    engine::Ref<engine::RtlText> alertText, alertTextCoin, alertTextSpine;
    std::int32_t _sumAlert = 0, _sumAlertCoin = 0, _sumAlertSpin = 0;
    bool dailyCoinTimeShow = false, dailySpineTimeShow = false, videoTimeShow = false;
    float _timer = 0;
    double dailyCoinTime = 0, dailySpineTime = 0, videoTime = 0, startTime = 0;
    int showDailyRewardCalls = 0;  // picks made, for diagnostics

    void SetConfig(const nlohmann::json& freeSpin, const nlohmann::json& specialSpin,
                   const nlohmann::json& gift) override;
    engine::Task<void> GetDataDailyGift() override;
    void SetDataDailyGift(const nlohmann::json& reply);
    void CallBackToGift(const nlohmann::json& reply);
    void GetDailyCoin();
    void GetDailyVideo();
    void GetDailySpin(int itemNumber);

    // The badges follow the claimable coins and free spin: each kind reads 0 or 1 and the total
    // their sum, however often the same state is applied.
    void ShowAlert();
    void ShowAlertCoin();
    void ShowAlertSpine();
    void HideAlert();
    void HideAlertCoin();
    void HideAlertSpine();

    void ShowDailyReward();

    // "hh:mm:ss" of a remaining time in ms; whole days are dropped, the sign is not written.
    static std::string Countdown(double remainingMs);
    // "Gold" as a whole number of coins; empty when it is missing or not whole.
    static std::optional<std::int64_t> WholeGold(const nlohmann::json& reply);
    // The text of a JSON value as the server wrote it ("" for null or missing).
    static std::string Text(const nlohmann::json& value);

  protected:
    void FixedUpdate() override;

  private:
    engine::Task<void> RunDailyCoin();
    engine::Task<void> RunDailyVideo();
    engine::Task<void> RunDailySpin(int itemNumber);
    void ApplyCoinTimes(const nlohmann::json& value);
    void WriteBadges();
    void Fetch();

    bool coinOpen_ = false, spinOpen_ = false;
};

}  // namespace forest
