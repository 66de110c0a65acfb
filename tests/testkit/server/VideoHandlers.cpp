#include "testkit/server/VideoHandlers.h"

#include <optional>

namespace testkit {
namespace {

using json = nlohmann::json;

constexpr const char* kRpcs[] = {"getVideoAds", "addVideoAds", "getVideoAdsReward"};
constexpr const char* kCollection = "videoAds";
constexpr const char* kKey = "counts";

// The track items: four suits, then a pet.
struct TrackItem {
    const char* collection;
    const char* item;
};
constexpr TrackItem kItems[] = {{"SuitInv", "BoyShort"},
                                {"SuitInv", "GirlPants"},
                                {"SuitInv", "SquidGold"},
                                {"SuitInv", "Joker"},
                                {"PetInv", "petCorn2"}};

RpcReply Refused(const std::string& why) {
    return RpcReply::Error(3, why);
}

// The track K of a {"NumK": value} payload with that value; none for anything else.
std::optional<int> Track(const std::string& payload, int value) {
    const json body = json::parse(payload, nullptr, false);
    if (!body.is_object() || body.size() != 1) return std::nullopt;
    const auto member = body.begin();
    const std::string key = member.key();
    const json& v = member.value();
    if (key.size() != 4 || key.rfind("Num", 0) != 0 || key[3] < '1' || key[3] > '5')
        return std::nullopt;
    if (!v.is_number_integer() || v.get<long long>() != value) return std::nullopt;
    return key[3] - '0';
}

}  // namespace

VideoHandlers::VideoHandlers(StandInServer& server) : server_(server) {
    for (const char* rpc : kRpcs) {
        server_.RegisterRpc(rpc, [this, rpc](const std::string& user, const std::string& payload) {
            return Handle(rpc, user, payload);
        });
    }
}

VideoHandlers::~VideoHandlers() {
    for (const char* id : kRpcs) server_.UnregisterRpc(id);
}

RpcReply VideoHandlers::Handle(const std::string& id, const std::string& userId,
                               const std::string& payload) {
    std::lock_guard lock(mutex_);
    if (userId.empty()) return Refused("a player session is required");
    if (id == "getVideoAds") return RpcReply::Ok(json{{"value", Counts(userId)}}.dump());
    if (id == "addVideoAds") return AddView(userId, payload);
    if (id == "getVideoAdsReward") return Claim(userId, payload);
    return Refused("unknown RPC " + id);
}

json VideoHandlers::Counts(const std::string& userId) {
    json counts = json::object();
    if (auto stored = server_.ReadStorageObject(userId, kCollection, kKey))
        counts = json::parse(*stored, nullptr, false);
    if (!counts.is_object()) counts = json::object();
    for (int k = 1; k <= 5; ++k) {
        const std::string key = "item" + std::to_string(k);
        if (!counts.contains(key) || !counts[key].is_number_integer()) counts[key] = 0;
    }
    return counts;
}

RpcReply VideoHandlers::AddView(const std::string& userId, const std::string& payload) {
    const auto track = Track(payload, 1);
    if (!track) return Refused("expected {\"NumK\":1} with K from 1 to 5");
    json counts = Counts(userId);
    const std::string key = "item" + std::to_string(*track);
    if (counts[key].get<int>() != kClaimed) counts[key] = counts[key].get<int>() + 1;
    server_.WriteStorageObject(userId, kCollection, kKey, counts.dump(), 1, 0);
    return RpcReply::Ok(json{{"value", counts}}.dump());
}

RpcReply VideoHandlers::Claim(const std::string& userId, const std::string& payload) {
    const auto track = Track(payload, kClaimed);
    if (!track) return Refused("expected {\"NumK\":999} with K from 1 to 5");
    json counts = Counts(userId);
    const std::string key = "item" + std::to_string(*track);
    if (counts[key].get<int>() >= kViewsToClaim && counts[key].get<int>() != kClaimed) {
        counts[key] = kClaimed;
        server_.WriteStorageObject(userId, kCollection, kKey, counts.dump(), 1, 0);
        const auto& item = kItems[*track - 1];
        server_.WriteStorageObject(userId, item.collection, item.item, json{{"sum", -1}}.dump());
    }
    return RpcReply::Ok(json{{"value", counts}}.dump());
}

}  // namespace testkit
