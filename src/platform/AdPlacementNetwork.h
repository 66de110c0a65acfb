#pragma once
// Stand-in of the third ad network's SDK: rewarded ads prepared and shown by placement id, events
// through listener objects the SDK holds weakly (a listener dropped with its scene hears nothing).
// Like the real adapter it calls back on the main thread, on game time as scripted.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AdScript.h"

namespace platform {

class AdPlacementNetwork {
  public:
    struct Reward {
        std::string placementId;
        bool isRewarded = false;
    };
    struct Listener {
        std::function<void(const std::string& placementId, const std::string& message)> onError;
        std::function<void(const std::string& placementId)> onRewardedLoaded;
        std::function<void(const Reward& reward)> onRewardedClosed;
    };

    static void Configure(const std::string& applicationId);
    static void AddListener(const std::shared_ptr<Listener>& listener);
    static void PrepareRewardedAd(const std::string& placementId);
    static bool IsLoaded(const std::string& placementId);
    static void ShowRewardedAd(const std::string& placementId);

    static AdScript& Script();
    static std::vector<std::string> Prepared();  // placement ids, in order
    static std::vector<std::string> Shows();
    static int Configured();  // configure calls
    static void Reset();
};

}  // namespace platform
