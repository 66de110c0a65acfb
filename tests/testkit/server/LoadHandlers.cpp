#include "testkit/server/LoadHandlers.h"

#include <nlohmann/json.hpp>

namespace testkit {

namespace {

using json = nlohmann::json;

// The constructor and destructor both walk this list; a new id also needs its branch in Handle, or
// it answers code 5.
constexpr const char* kRpcs[] = {"list_all", "DecCoinAll", "kickYou"};

// Invalid argument, as the real server's runtime answers a bad payload.
RpcReply Refused(const std::string& why) {
    return RpcReply::Error(3, why);
}

}  // namespace

LoadHandlers::LoadHandlers(StandInServer& server) : server_(server) {
    for (const char* id : kRpcs) {
        const std::string rpc = id;
        server_.RegisterRpc(rpc, [this, rpc](const std::string& user, const std::string& payload) {
            return Handle(rpc, user, payload);
        });
    }
}

LoadHandlers::~LoadHandlers() {
    for (const char* id : kRpcs) server_.UnregisterRpc(id);
}

RpcReply LoadHandlers::Handle(const std::string& id, const std::string& userId,
                              const std::string& payload) {
    // The REST side passes an empty user id when a call is made with the HTTP key instead of a
    // session.
    if (userId.empty()) return RpcReply::Error(16, "a session is required");
    if (id == "list_all") return ListAll(userId, payload);
    if (id == "DecCoinAll") return DecCoinAll(userId, payload);
    if (id == "kickYou") return KickYou(userId, payload);
    return RpcReply::Error(5, "unknown RPC " + id);
}

RpcReply LoadHandlers::ListAll(const std::string& userId, const std::string& payload) const {
    const auto body = json::parse(payload, nullptr, false);
    if (!body.is_object() || !body.contains("collection") || !body["collection"].is_string())
        return Refused("a string collection is required");
    const auto collection = body["collection"].get<std::string>();
    if (collection.empty()) return Refused("a string collection is required");
    json out = json::array();
    for (const auto& [key, value] : server_.ListStorageObjects(userId, collection)) {
        auto data = json::parse(value, nullptr, false);
        // A stored value that is not JSON goes out as a plain string, so one odd entry does not
        // fail the list.
        out.push_back({{"key", key}, {"customData", data.is_discarded() ? json(value) : data}});
    }
    return RpcReply::Ok(out.dump());
}

RpcReply LoadHandlers::DecCoinAll(const std::string& userId, const std::string& payload) {
    const auto body = json::parse(payload, nullptr, false);
    if (!body.is_object() || !body.contains("sum") || !body["sum"].is_number_integer())
        return Refused("a whole sum is required");
    const auto games = body["sum"].get<std::int64_t>();
    if (games < 1 || games > 100) return Refused("sum must be 1 to 100");
    std::lock_guard lock(mutex_);
    auto wallet = json::parse(server_.WalletOf(userId), nullptr, false);
    if (!wallet.is_object()) wallet = json::object();
    std::int64_t gold = 0;
    if (const auto g = wallet.find("gold"); g != wallet.end() && g->is_number())
        gold = g->get<std::int64_t>();
    // Three games cost 150: a balance of 200 drops to 50, while 149 answers "noCoin" with the
    // wallet untouched.
    const std::int64_t fee = games * kOfflineFee;
    if (gold < fee) return RpcReply::Ok(R"({"status":"noCoin"})");
    wallet["gold"] = gold - fee;
    server_.SetWallet(userId, wallet.dump());
    return RpcReply::Ok(R"({"status":"ok"})");
}

RpcReply LoadHandlers::KickYou(const std::string& userId, const std::string& payload) {
    const auto body = json::parse(payload, nullptr, false);
    if (!body.is_object() || !body.contains("userId") || !body["userId"].is_string())
        return Refused("a string userId is required");
    const auto target = body["userId"].get<std::string>();
    if (target.empty() || server_.UsernameOf(target).empty()) return Refused("unknown user");
    server_.SendNotification(target, 11, "kick", "{}", false, userId);
    return RpcReply::Ok("{}");
}

}  // namespace testkit
