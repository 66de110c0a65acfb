// Rewarded videos of the video page over loopback on the second (own-thread) network stand-in:
// five views of track 3 through ad slot 6, the claim, and the suit owned for good, also after a
// restart.
#include "items/VideoAdsManager.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "core/LoadServices.h"
#include "core/SessionWorld.h"
#include "engine/Localization.h"
#include "engine/Prefs.h"
#include "items/SuitItem.h"
#include "items/SuitManager.h"
#include "items/VideoFixture.h"
#include "testkit/server/VideoHandlers.h"
#include "ui/ScrollSanpSuit.h"

namespace forest {
namespace {

using engine::GameObject;
using namespace videotest;

// The video manager, the page with its five tracks and the suit shop with "SquidGold".
struct VideoScene {
    VideoConfig* video = nullptr;
    VideoAdsManager* page = nullptr;
    SuitItem* squid = nullptr;
    ScrollSanpSuit* scroll = nullptr;
    std::vector<VideoAdsObj*> tracks;

    VideoScene() {
        auto* go = GameObject::Create("VideoConfig");
        video = go->AddComponent<VideoConfig>();
        video->AppodealVideoAds = go->AddComponent<AppodealVideoAds>();
        video->noVideo = shoptest::Child(go, "noVideo");
        auto* pageObject = GameObject::Create("videoPage");
        page = pageObject->AddComponent<VideoAdsManager>();
        page->videoPage = shoptest::Child(pageObject, "page");
        page->loading = shoptest::Child(pageObject, "loading", true);
        for (int k = 1; k <= 5; ++k) {
            auto* track =
                GameObject::Create("track", pageObject->transform())->AddComponent<VideoAdsObj>();
            track->gameObject()->SetActive(false);
            track->index = k;
            track->button = shoptest::Child(track->gameObject(), "watch", true);
            track->getButton = shoptest::Child(track->gameObject(), "claim");
            track->seeButton = shoptest::Child(track->gameObject(), "see");
            track->sum =
                GameObject::Create("sum", track->transform())->AddComponent<engine::RtlText>();
            page->videoAdsObj.emplace_back(track);
            tracks.push_back(track);
        }
        auto* suits = GameObject::Create("suits")->AddComponent<SuitManager>();
        squid = GameObject::Create("SquidGold")->AddComponent<SuitItem>();
        squid->itemName = "SquidGold";
        suits->suits.emplace_back(squid);
        // The suit carousel, with another card before "SquidGold".
        auto* other = GameObject::Create("BoyJean")->AddComponent<SuitItem>();
        other->itemName = "BoyJean";
        scroll = GameObject::Create("suitStrip")->AddComponent<ScrollSanpSuit>();
        scroll->_BttnItem = {engine::Ref<SnapCard>(other), engine::Ref<SnapCard>(squid)};
        suits->scrollDice = scroll;
    }
    void Destroy() {
        for (engine::Object* o :
             {static_cast<engine::Object*>(video->gameObject()),
              static_cast<engine::Object*>(page->gameObject()),
              static_cast<engine::Object*>(squid->gameObject()),
              static_cast<engine::Object*>(scroll->gameObject()),
              static_cast<engine::Object*>(SuitManager::Instance()->gameObject())})
            engine::Object::Destroy(o);
    }
};

struct VideoLoopback : sessiontest::SessionWorld {
    testkit::VideoHandlers handlers{server};
    VideoScene scene;

    VideoLoopback() {
        engine::Localization::SetLanguage("English");
        engine::Prefs::SetInt("Tutorial", 4);
        ResetNetworks();
        GamePorts::Current().rewardedVideo = []() -> RewardedVideo* {
            return VideoConfig::Instance();
        };
        AdsLoadSlot::Current().owner = []() -> AdsLoadOwner* { return VideoConfig::Instance(); };
        // Only the second network is on.
        server.RegisterRpc("configeVideoAds", [](const std::string&, const std::string&) {
            return testkit::RpcReply::Ok(Ranks(0, 1, 0, 1).dump());
        });
        Login();
        Ready();
    }
    ~VideoLoopback() {
        ResetNetworks();
        AdsLoadSlot::Current() = {};
        GamePorts::Current().rewardedVideo = nullptr;
    }
    // The load's configuration has set the second network up and its first video is cached.
    void Ready() {
        ASSERT_TRUE(h.RunUntil([&] { return scene.video->_ConfigGenerate; }, 10));
        h.RunFor(0.6);
        AdCacheNetwork::WaitIdle();
        h.RunFrame();
        ASSERT_TRUE(scene.video->appdealReady);
    }
    void OpenPage() {
        scene.page->GetVideoConfig();
        Settle();
        h.RunFor(0.6);
    }
    // One watch tap played to its end: the show, the callbacks from the network's thread, the
    // credit over loopback and the next video cached.
    void Watch(int track) {
        scene.tracks[static_cast<std::size_t>(track - 1)]->ShowVideo();
        ASSERT_TRUE(scene.video->videoPlay);
        h.RunFor(1.1);
        AdCacheNetwork::WaitIdle();
        h.RunFrame();
        Settle();
        h.RunFor(0.6);
        AdCacheNetwork::WaitIdle();
        h.RunFrame();
    }
    std::string Sum(int track) const {
        return scene.tracks[static_cast<std::size_t>(track - 1)]->sum->text();
    }
};

TEST(VideoLoopback, FiveViewsOfATrackThenTheClaimOwnTheSuitForGood) {
    VideoLoopback w;
    w.OpenPage();
    EXPECT_EQ(w.Sum(3), "0 of 5");
    for (int view = 1; view <= 5; ++view) {
        w.Watch(3);
        EXPECT_EQ(w.Sum(3), std::to_string(view) + " of 5");
        EXPECT_FALSE(w.scene.video->videoPlay);
        EXPECT_EQ(w.scene.video->sortChek, 1);
    }
    EXPECT_EQ(engine::Prefs::GetInt("videoShow"), 5);
    EXPECT_EQ(w.Sum(1), "0 of 5");
    auto* track = w.scene.tracks[2];
    ASSERT_TRUE(On(track->getButton));

    track->GetButton();
    w.Settle();
    EXPECT_EQ(w.Sum(3), "");
    EXPECT_TRUE(On(track->seeButton));
    EXPECT_EQ(w.scene.squid->muSumInt, -1);
    const auto stored =
        w.server.ReadStorageObject(w.session->Session->UserId(), "SuitInv", "SquidGold");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(nlohmann::json::parse(*stored)["sum"], -1);

    w.menu->suitShop = w.Panel("suitShop");
    track->ShowButton();
    EXPECT_TRUE(On(w.menu->suitShop));
    EXPECT_EQ(w.scene.scroll->minButtonNum, 1);  // the carousel moves to "SquidGold"

    // A new start: a new page asks again and finds the track claimed.
    w.scene.Destroy();
    w.Restart();
    w.scene = VideoScene();
    w.Login();
    w.Ready();
    w.OpenPage();
    EXPECT_TRUE(On(w.scene.tracks[2]->seeButton));
    EXPECT_EQ(w.scene.squid->muSumInt, -1);
}

}  // namespace
}  // namespace forest
