#pragma once
// The second ad network's rewarded-video listener. Its callbacks arrive on the network's own
// thread; each is handed to the main-thread queue with the video manager as owner, so a callback
// still queued when the scene reloads is dropped. Only the loaded callback also writes the
// manager's atomic ready flag at once, on the network's thread.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "platform/AdCacheNetwork.h"

namespace forest {

class VideoConfig;

class AppodealVideoAds : public engine::Behaviour, public platform::AdCacheListener {
  public:
    // The manager the callbacks go to; set on the main thread before this listener is attached.
    void Attach(VideoConfig* owner);

    void onRewardedVideoLoaded(bool precache) override;
    void onRewardedVideoFailedToLoad() override;
    void onRewardedVideoShowFailed() override;
    void onRewardedVideoShown() override;
    void onRewardedVideoFinished(double amount, const std::string& name) override;
    void onRewardedVideoClosed(bool finished) override;
    void onRewardedVideoExpired() override;
    void onRewardedVideoClicked() override;

  protected:
    void OnDestroy() override;

  private:
    template <class F>
    void Post(F action);

    // Written before the network is given this listener and cleared only after it is detached
    // (the detach waits for a callback under way), so the network's thread reads it safely.
    VideoConfig* owner_ = nullptr;
    engine::Ref<VideoConfig> ownerRef_;
};

}  // namespace forest
