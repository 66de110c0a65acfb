// The stand-in server's video-page RPCs, called directly: counting views per track, the claim
// at five views that owns the item for good, and the refused payloads.
#include "testkit/server/VideoHandlers.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "testkit/server/StandInServer.h"

namespace testkit {
namespace {

using json = nlohmann::json;

// The order of the members matters: the handlers and the account are both made from the server, so
// it has to be declared first.
struct Account {
    StandInServer server;
    VideoHandlers video{server};
    std::string user = server.CreateDeviceAccount("video-device-0001");

    // Returns the "value" part of a successful reply. An error code is recorded as a test failure
    // and gives a null json, so this is not the way to call an RPC that should be refused.
    json Call(const std::string& id, const std::string& payload = "") {
        RpcReply reply = video.Handle(id, user, payload);
        EXPECT_EQ(reply.code, 0) << id << ": " << reply.message;
        return reply.code == 0 ? json::parse(reply.payload)["value"] : json();
    }
};

TEST(VideoHandlers, ViewsCountPerTrackAndFiveMakeItClaimableForGood) {
    Account a;
    EXPECT_EQ(a.Call("getVideoAds"),
              (json{{"item1", 0}, {"item2", 0}, {"item3", 0}, {"item4", 0}, {"item5", 0}}));
    for (int i = 0; i < 4; ++i) a.Call("addVideoAds", R"({"Num3":1})");
    // A claim at four views is not an error: it succeeds, returns the unchanged count and stores
    // nothing.
    EXPECT_EQ(a.Call("getVideoAdsReward", R"({"Num3":999})")["item3"], 4);  // not yet
    EXPECT_FALSE(a.server.ReadStorageObject(a.user, "SuitInv", "SquidGold").has_value());
    EXPECT_EQ(a.Call("addVideoAds", R"({"Num3":1})")["item3"], 5);
    EXPECT_EQ(a.Call("getVideoAdsReward", R"({"Num3":999})")["item3"], 999);
    // A stored sum of -1 marks the item as owned for good, and 999 marks the track as claimed, so
    // a further view does not turn it into 1000.
    EXPECT_EQ(json::parse(*a.server.ReadStorageObject(a.user, "SuitInv", "SquidGold"))["sum"], -1);
    EXPECT_EQ(a.Call("addVideoAds", R"({"Num3":1})")["item3"], 999);  // claimed stays claimed
    EXPECT_EQ(a.Call("getVideoAds")["item1"], 0);

    // Track 5 pays out into the pet inventory, where track 3 used the suit inventory.
    for (int i = 0; i < 5; ++i) a.Call("addVideoAds", R"({"Num5":1})");
    a.Call("getVideoAdsReward", R"({"Num5":999})");
    EXPECT_EQ(json::parse(*a.server.ReadStorageObject(a.user, "PetInv", "petCorn2"))["sum"], -1);
}

TEST(VideoHandlers, AMalformedPayloadIsAnError) {
    Account a;
    struct Case {
        const char* rpc;
        const char* payload;
    } cases[] = {{"addVideoAds", "{}"},
                 {"addVideoAds", R"({"Num6":1})"},
                 {"addVideoAds", R"({"Num3":2})"},
                 {"addVideoAds", R"({"Num3":"1"})"},
                 {"addVideoAds", R"({"Num3":1,"Num4":1})"},
                 {"addVideoAds", "not json"},
                 {"getVideoAdsReward", R"({"Num3":1})"},
                 {"getVideoAdsReward", R"({"Num0":999})"}};
    // Handle is called directly, because Call expects code 0.
    for (const auto& c : cases)
        EXPECT_NE(a.video.Handle(c.rpc, a.user, c.payload).code, 0) << c.rpc << " " << c.payload;
    // Several refused payloads named track 3, one of them along with track 4, and none may have
    // left a partial count.
    EXPECT_EQ(a.Call("getVideoAds")["item3"], 0);
}

}  // namespace
}  // namespace testkit
