#pragma once
// The stand-in server's video-page RPCs over each account's "videoAds" storage (one count per
// track, "item1" to "item5"): "getVideoAds" answers {"value": {"item1".."item5"}}; "addVideoAds"
// ({"NumK": 1}) adds one view to track K and answers the counts; "getVideoAdsReward"
// ({"NumK": 999}) claims track K once it has at least five views: the count becomes 999 and the
// track's item is owned for good (-1 in "SuitInv" or "PetInv"); below five it answers the counts
// unchanged. A payload that is not one such member is an RPC error.
// Thread-safe: RPCs arrive on the server's IO threads.
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "testkit/server/StandInServer.h"

namespace testkit {

class VideoHandlers {
  public:
    static constexpr int kViewsToClaim = 5;
    static constexpr int kClaimed = 999;

    explicit VideoHandlers(StandInServer& server);
    ~VideoHandlers();
    VideoHandlers(const VideoHandlers&) = delete;
    VideoHandlers& operator=(const VideoHandlers&) = delete;

    RpcReply Handle(const std::string& id, const std::string& userId, const std::string& payload);

  private:
    nlohmann::json Counts(const std::string& userId);
    RpcReply AddView(const std::string& userId, const std::string& payload);
    RpcReply Claim(const std::string& userId, const std::string& payload);

    StandInServer& server_;
    std::mutex mutex_;
};

}  // namespace testkit
