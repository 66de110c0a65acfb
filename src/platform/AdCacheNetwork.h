#pragma once
// Stand-in of the second ad network's SDK: one rewarded video cached ahead, shown when it can be.
// As with the real SDK every listener callback arrives on the SDK's own worker thread; the
// listener is replaced by the next one set (a scene reload re-attaches it) and detached by
// setting null, which waits for a callback under way. Answers come on game time as scripted.
// Calls from the main thread; callbacks on the worker.
#include <string>
#include <vector>

#include "platform/AdScript.h"

namespace platform {

class AdCacheListener {
  public:
    virtual void onRewardedVideoLoaded(bool precache) = 0;
    virtual void onRewardedVideoFailedToLoad() = 0;
    virtual void onRewardedVideoShowFailed() = 0;
    virtual void onRewardedVideoShown() = 0;
    virtual void onRewardedVideoFinished(double amount, const std::string& name) = 0;
    virtual void onRewardedVideoClosed(bool finished) = 0;
    virtual void onRewardedVideoExpired() = 0;
    virtual void onRewardedVideoClicked() = 0;

  protected:
    ~AdCacheListener() = default;
};

class AdCacheNetwork {
  public:
    // Ad types, as bit flags.
    static constexpr int kRewardedVideo = 1 << 0;
    static constexpr int kMrec = 1 << 1;

    static void SetTesting(bool on);
    static void DisableLocationPermissionCheck();
    static void SetChildDirectedTreatment(bool on);
    static void SetSharedAdsInstanceAcrossActivities(bool on);
    static void SetAutoCache(int adTypes, bool on);
    static void SetUseSafeArea(bool on);
    // Later calls keep the first set-up (the SDK is set up once per process).
    static void Initialize(const std::string& appKey, int adTypes, bool consent);
    static void SetRewardedVideoCallbacks(AdCacheListener* listener);
    // Detaches `listener` if it is the one set (a newer one stays).
    static void ClearRewardedVideoCallbacks(AdCacheListener* listener);
    static void Cache(int adTypes);
    static bool CanShow(int adType);
    static bool Show(int adType);

    // The loaded video expires (the listener hears it).
    static void ExpireLoaded();
    // Blocks until the worker has delivered everything handed to it.
    static void WaitIdle();

    struct Setup {
        bool testing = true, locationCheck = true, childDirected = true, sharedInstance = false,
             autoCache = true, safeArea = false, consent = true;
        int adTypes = 0, initializeCalls = 0, cacheCalls = 0, shows = 0;
        bool initialized = false;
    };
    static Setup Current();
    static AdScript& Script();
    static void Reset();
};

}  // namespace platform
