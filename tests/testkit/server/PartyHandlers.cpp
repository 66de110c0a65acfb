#include "testkit/server/PartyHandlers.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace testkit {

namespace {

using json = nlohmann::json;

std::string Text(const json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return {};
    return object[key].get<std::string>();
}

}  // namespace

PartyHandlers::PartyHandlers(StandInServer& server) : server_(server) {
    server_.RegisterRpc("sendFriendsInvite",
                        [this](const std::string& userId, const std::string& payload) {
                            return Invite(userId, payload);
                        });
    server_.RegisterRpc("GetSkin", [this](const std::string&, const std::string& payload) {
        return Skin(payload);
    });
}

PartyHandlers::~PartyHandlers() {
    server_.UnregisterRpc("sendFriendsInvite");
    server_.UnregisterRpc("GetSkin");
}

RpcReply PartyHandlers::Invite(const std::string& userId, const std::string& payload) {
    const auto body = json::parse(payload, nullptr, false);
    const std::string party = Text(body, "party");
    const std::string friendId = Text(body, "userId");
    if (party.empty() || friendId.empty()) return RpcReply::Error(3, "party and userId required");
    const auto members = server_.PartyMemberIds(party);
    if (std::find(members.begin(), members.end(), userId) == members.end())
        return RpcReply::Error(3, "not in that party");
    if (server_.FriendStateOf(userId, friendId) != 0) return RpcReply::Error(3, "not a friend");
    server_.SendNotification(friendId, kInvitationCode, "party invitation",
                             json{{"sender", userId}, {"party", party}}.dump(), false, userId);
    return RpcReply::Ok("{}");
}

RpcReply PartyHandlers::Skin(const std::string& payload) const {
    const std::string userId = Text(json::parse(payload, nullptr, false), "userId");
    if (userId.empty() || server_.UsernameOf(userId).empty())
        return RpcReply::Error(5, "unknown user");
    auto used = [&](const char* collection, const char* key) {
        const auto stored = server_.ReadStorageObject(userId, collection, key);
        return stored ? Text(json::parse(*stored, nullptr, false), "itemid") : std::string{};
    };
    return RpcReply::Ok(
        json{{"skin", {{"Pet", used("PetInv", "PetUsed")}, {"Skin", used("SkinInv", "SkinUsed")}}}}
            .dump());
}

}  // namespace testkit
