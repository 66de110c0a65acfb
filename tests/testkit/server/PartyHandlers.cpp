/*
 * Lets party members invite friends, lets a party's leader send a removal notice, and looks up
 * what a user has equipped. An invitation is checked against the server's party and friend data,
 * then remembered by party id before the notification goes out. The removal check walks that same
 * record, so it can recognise a user who has already left the member list. The mutex guards the
 * record alone and is released before a notification is sent.
 */
#include "testkit/server/PartyHandlers.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace testkit {

namespace {

using json = nlohmann::json;

// A failed parse is not an object either, so malformed JSON also comes back as "" and callers need
// just one emptiness check.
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
    server_.RegisterRpc("kickYou", [this](const std::string& userId, const std::string& payload) {
        return Kick(userId, payload);
    });
}

PartyHandlers::~PartyHandlers() {
    server_.UnregisterRpc("sendFriendsInvite");
    server_.UnregisterRpc("GetSkin");
    server_.UnregisterRpc("kickYou");
}

RpcReply PartyHandlers::Invite(const std::string& userId, const std::string& payload) {
    const auto body = json::parse(payload, nullptr, false);
    const std::string party = Text(body, "party");
    const std::string friendId = Text(body, "userId");
    if (party.empty() || friendId.empty()) return RpcReply::Error(3, "party and userId required");
    const auto members = server_.PartyMemberIds(party);
    if (std::find(members.begin(), members.end(), userId) == members.end())
        return RpcReply::Error(3, "not in that party");
    // State 0 is a mutual friendship; a pending request or a block is refused.
    if (server_.FriendStateOf(userId, friendId) != 0) return RpcReply::Error(3, "not a friend");
    {
        std::lock_guard lock(mutex_);
        invited_[party].insert(friendId);
    }
    server_.SendNotification(friendId, kInvitationCode, "party invitation",
                             json{{"sender", userId}, {"party", party}}.dump(), false, userId);
    return RpcReply::Ok("{}");
}

RpcReply PartyHandlers::Kick(const std::string& userId, const std::string& payload) {
    const std::string target = Text(json::parse(payload, nullptr, false), "userId");
    if (target.empty() || server_.UsernameOf(target).empty())
        return RpcReply::Error(3, "unknown user");
    bool leads = false;
    {
        std::lock_guard lock(mutex_);
        // The search doubles as cleanup: a party without a leader is erased on the way, and erase
        // already yields the next entry, so that branch skips the increment. The walk ends at the
        // first party the caller leads that holds the target.
        for (auto it = invited_.begin(); it != invited_.end() && !leads;) {
            const std::string leader = server_.PartyLeaderId(it->first);
            if (leader.empty()) {  // the party is gone
                it = invited_.erase(it);
                continue;
            }
            if (leader == userId) {
                const auto members = server_.PartyMemberIds(it->first);
                // An invited id stays recorded after the user joins, which is why a member already
                // removed from the party still matches here.
                leads = it->second.contains(target) ||
                        std::find(members.begin(), members.end(), target) != members.end();
            }
            ++it;
        }
    }
    if (!leads || target == userId)
        return RpcReply::Error(3, "not the leader of that user's party");
    server_.SendNotification(target, kKickCode, "kick", "{}", false, userId);
    return RpcReply::Ok("{}");
}

RpcReply PartyHandlers::Skin(const std::string& payload) const {
    const std::string userId = Text(json::parse(payload, nullptr, false), "userId");
    if (userId.empty() || server_.UsernameOf(userId).empty())
        return RpcReply::Error(5, "unknown user");
    auto used = [&](const char* collection, const char* key) {
        const auto stored = server_.ReadStorageObject(userId, collection, key);
        // A missing entry, unreadable JSON and a non-string "itemid" all come out as "".
        return stored ? Text(json::parse(*stored, nullptr, false), "itemid") : std::string{};
    };
    return RpcReply::Ok(
        json{{"skin", {{"Pet", used("PetInv", "PetUsed")}, {"Skin", used("SkinInv", "SkinUsed")}}}}
            .dump());
}

}  // namespace testkit
