#pragma once
// Stand-in of the first ad network's rewarded-video SDK: ads are requested and shown by zone id.
// Like the real adapter it calls back on the main thread; answers come on game time as scripted.
// Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/AdScript.h"

namespace platform {

class AdZoneNetwork {
  public:
    struct RequestCallbacks {
        std::function<void(const std::string& zoneId)> onResponse;
        std::function<void(const std::string& message)> onError;
    };
    struct ShowCallbacks {
        std::function<void(const std::string&zoneId)> onOpened, onClosed, onRewarded;
        std::function<void(const std::string& message)> onError;
    };

    static void Initialize(const std::string& key);
    static bool Initialized();
    static void RequestRewardedAd(const std::string& zoneId, RequestCallbacks callbacks);
    // Shows the ad a response made ready for the zone; without one it reports an error.
    static void ShowAd(const std::string& zoneId, ShowCallbacks callbacks);

    static AdScript& Script();
    static std::vector<std::string> Requests();  // zone ids, in order
    static std::vector<std::string> Shows();
    static void Reset();
};

}  // namespace platform
