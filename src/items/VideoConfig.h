#pragma once
// The rewarded-video waterfall: the server ranks three ad networks ("configeVideoAds"); the
// pointer `sortChek` names the rank the next attempt tries, moves one rank on when that network
// fails and goes back to 1 after a reward. The reward is mapped from the ad slot (0 to 6) to the
// grant of its owner. `videoPlay` tells the session's pause rule that the app is away on purpose.
// Main thread only, except `appdealReady`, which the second network's thread sets.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/GamePorts.h"
#include "core/LoadServices.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"
#include "engine/Task.h"
#include "platform/AdPlacementNetwork.h"

namespace forest {

class AppodealVideoAds;

// Keys and ids of the three networks, from the settings (never in the code, never logged: the
// log lines of the ads name the slot instead of the zone id).
struct VideoAdIds {
    std::string tapselKey;
    std::array<std::string, 7> tapselZones;
    std::string appodealKey;
    std::string adiveryAppId;
    std::array<std::string, 7> adiveryPlacements;

    static VideoAdIds FromSettings();
};

class VideoConfig : public engine::Singleton<VideoConfig>,
                    public RewardedVideo,
                    public AdsLoadOwner {
  public:
    static constexpr double kGiveUpSeconds = 7.0;
    static constexpr int kSlots = 7;

    engine::Ref<engine::GameObject> noVideo;
    engine::Ref<forest::AppodealVideoAds> AppodealVideoAds;
    std::atomic<bool> appdealReady{false};
    std::shared_ptr<platform::AdPlacementNetwork::Listener> listener;
    bool _ConfigGenerate = false;
    bool videoPlay = false;
    bool tapselActivated = false, appodealActivated = false, adiveryActivated = false;
    std::int32_t tapselSort = 0, appodealSort = 0, adiverySort = 0;
    std::int32_t indexSaveConfig = 0, indexVideo = 0, sortChek = 1;
    // The ids in use; read from the settings at creation.
    VideoAdIds ids = VideoAdIds::FromSettings();

    bool IsShowing() const override { return videoPlay; }
    void EndShowing() override { videoPlay = false; }

    // Fetches the ranking and sets the networks up, once per object; not awaited.
    void GetAdsConfig() override;
    engine::Task<void> RunGetAdsConfig();
    void ShowAd(int index);
    void CancelVideo();

    // The second network's callbacks, run on the main thread (posted by its listener).
    void AppodealLoaded();
    void AppodealFailedToLoad();
    void AppodealShowFailed();
    void AppodealFinished();
    void AppodealClosed();
    void AppodealExpired();

    // The third network's handlers.
    void OnError(const std::string& placementId, const std::string& message);
    void OnRewardedLoaded(const std::string& placementId);
    void OnRewardedClosed(const platform::AdPlacementNetwork::Reward& reward);

    // The grant of an ad slot (0 to 6); another slot or a missing owner grants nothing.
    static void Grant(int slot);
    // The slot of a zone or placement id; -1 when no slot has it.
    int SlotOfZone(const std::string& zoneId) const;
    int SlotOfPlacement(const std::string& placementId) const;

  protected:
    void OnDestroy() override;

  private:
    void InitializeAdConfig();
    void InitWithConsent();
    void LoadAd(int AdPos);
    void Request(const std::string& ZONE_ID);
    void Show(const std::string& ZONE_ID);
    void AppodealAttempt();
    void LoadAdivery(int AdPos);
    void StartGiveUp();
    void StopGiveUp();
    static void HideOverlay();
    static void ShowErrorPanel();
    void ShowNoVideo();

    // The first network's live attempt; a response of any other (given up, superseded) is late.
    std::uint64_t attempt_ = 0, liveAttempt_ = 0;
};

}  // namespace forest
