#pragma once
// What the rewarded-video tests share: the video manager with its second-network listener and
// `noVideo` popup, the menu hub's overlay and error panels, the three network stand-ins reset
// and scripted to answer on the virtual clock without a placeholder panel.
#include <string>

#include <nlohmann/json.hpp>

#include "core/GamePorts.h"
#include "engine/GameObject.h"
#include "items/AppodealVideoAds.h"
#include "items/ShopFixture.h"
#include "items/VideoConfig.h"
#include "platform/AdCacheNetwork.h"
#include "platform/AdPlacementNetwork.h"
#include "platform/AdZoneNetwork.h"
#include "testkit/Harness.h"

namespace forest::videotest {

using json = nlohmann::json;
using platform::AdCacheNetwork;
using platform::AdPlacementNetwork;
using platform::AdZoneNetwork;
using shoptest::Obj;
using shoptest::On;

inline void ResetNetworks() {
    AdZoneNetwork::Reset();
    AdCacheNetwork::Reset();
    AdPlacementNetwork::Reset();
    for (auto* script :
         {&AdZoneNetwork::Script(), &AdCacheNetwork::Script(), &AdPlacementNetwork::Script()}) {
        script->panel = false;
        script->delay = 0.5;
        script->showSeconds = 1.0;
    }
}

// A "configeVideoAds" reply: each network on when its rank is above 0.
inline json Ranks(int first, int second, int third, int indexSave) {
    return {{"tapselStatus", first > 0},  {"appodealStatus", second > 0},
            {"adiveryStatus", third > 0}, {"tapselSort", first},
            {"appodealSort", second},     {"adiverySort", third},
            {"indexSave", indexSave}};
}

struct VideoWorld {
    testkit::Harness h{0.02};
    shoptest::ShopWorld world;
    VideoConfig* video = nullptr;
    AppodealVideoAds* listener = nullptr;
    Obj noVideo;

    VideoWorld() {
        ResetNetworks();
        GamePorts::Current().rewardedVideo = []() -> RewardedVideo* {
            return VideoConfig::Instance();
        };
        auto* go = engine::GameObject::Create("VideoConfig");
        video = go->AddComponent<VideoConfig>();
        listener = go->AddComponent<AppodealVideoAds>();
        video->AppodealVideoAds = listener;
        noVideo = shoptest::Child(go, "noVideo");
        video->noVideo = noVideo;
        h.RunFrame();
    }
    ~VideoWorld() {
        ResetNetworks();
        GamePorts::Current().rewardedVideo = nullptr;
    }
    VideoWorld(const VideoWorld&) = delete;
    VideoWorld& operator=(const VideoWorld&) = delete;

    // Loads the ranking and lets the networks finish their first loads.
    void Configure(const json& reply) {
        video->GetAdsConfig();
        world.server.Reply(reply);
        Settle(0.6);
    }
    // Runs the virtual clock, then waits for the second network's thread and runs what it
    // handed to the main thread.
    void Settle(double seconds) {
        h.RunFor(seconds);
        AdCacheNetwork::WaitIdle();
        h.RunFrame();
    }
    // A tap on a video button: the overlay goes up and the slot is asked for.
    void Tap(int slot) {
        world.menu->ShowLoading();
        video->ShowAd(slot);
    }
    bool Overlay() const { return On(world.menu->loadingInMenu); }
    bool ErrorPanel() const { return On(world.menu->error); }
    void ClosePopUps() {
        world.menu->error->SetActive(false);
        noVideo->SetActive(false);
    }
    const std::string& Zone(int slot) const {
        return video->ids.tapselZones[static_cast<std::size_t>(slot)];
    }
    const std::string& Placement(int slot) const {
        return video->ids.adiveryPlacements[static_cast<std::size_t>(slot)];
    }
    // The RPC ids the scripted server has been asked, in order.
    std::vector<std::string> Calls() const {
        std::vector<std::string> ids;
        for (const auto& c : world.server.calls) ids.push_back(c.id);
        return ids;
    }
};

}  // namespace forest::videotest
