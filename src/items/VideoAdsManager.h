#pragma once
// The video reward page: five tracks, each owned for good once the server has counted enough
// rewarded-video views (ad slot 6) and the player claims it. Views are spaced out by two waits
// kept in stored settings on the device's UTC clock: from the sixth view on a 10-minute wait
// before each, after thirty a 4-hour wait that then clears the count. The buttons beside the
// page open a shop at the items the other ad slots grant. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Singleton.h"
#include "engine/Task.h"

namespace forest {

class VideoAdsObj;

class VideoAdsManager : public engine::Singleton<VideoAdsManager> {
  public:
    static constexpr int kTenMinutes = 600;
    static constexpr int kFourHours = 14400;
    static constexpr int kFreeViews = 5;
    static constexpr int kViewsBeforeLongWait = 30;
    static constexpr double kRevealDelay = 0.25, kRevealStep = 0.05;

    engine::Ref<engine::GameObject> loading, videoPage;
    bool _dailyGenerate = false;
    std::vector<engine::Ref<VideoAdsObj>> videoAdsObj;
    engine::Ref<engine::GameObject> error10M, error4H, noTime;
    std::int32_t videoIndex = 1;
    std::int32_t newTime = 0;
    engine::Ref<engine::RtlText> time;
    // The device's UTC seconds since 1970; tests set their own clock.
    std::function<std::int32_t()> utcNow = SystemUtcNow;

    void GetVideoConfig();
    void SetVideoSeeToServer();
    engine::Task<void> GetVideoReward();

    // The payload of a track's request: {"NumK":value}, {} for a track outside 1 to 5.
    static std::string Payload(int track, int value);
    static std::int32_t SystemUtcNow();

  private:
    engine::Task<void> GetDataVideoAds();
    void SetDataDailyGift(const nlohmann::json& reply);
    void DelayShow(const nlohmann::json& reply);
    void WriteCountdown();
    engine::Task<void> RunAddView();
    // Applies "value" -> "itemK" of a reply to track `track` (nothing outside 1 to 5).
    void ApplyTo(int track, const nlohmann::json& reply);
    static void Fail(const std::exception& e, const char* rpc);
};

class VideoAdsObj : public engine::Behaviour {
  public:
    std::string nameId;
    engine::Ref<engine::Image> image;
    std::int32_t index = 1;
    std::int32_t videoToSee = 5;
    engine::Ref<engine::RtlText> sum;
    engine::Ref<engine::GameObject> button, getButton, seeButton;

    void ShowVideo();
    void GetButton();
    void ShowButton();
    void CallBackAds(int i);
    void LoadSpritef(const std::string& address);

    // The track's item name: four suits, then the pet.
    static const char* ItemOf(int track);

  protected:
    void Start() override;

  private:
    engine::Task<void> RunLoadSprite(std::string address);
};

class VideoDailyItem : public engine::Behaviour {
  public:
    std::int32_t RewardStatus = 0;

    void GoToRewarded();
};

}  // namespace forest
