/*
 * Charges the offline entry fee through one RPC registered for the object's lifetime; the payload
 * is ignored, and the wallet is read, checked and rewritten under one mutex.
 */
#include "testkit/server/OfflineHandlers.h"

#include <nlohmann/json.hpp>

namespace testkit {

OfflineHandlers::OfflineHandlers(StandInServer& server) : server_(server) {
    server_.RegisterRpc(
        "DecCoin", [this](const std::string& user, const std::string&) { return DecCoin(user); });
}

OfflineHandlers::~OfflineHandlers() {
    server_.UnregisterRpc("DecCoin");
}

RpcReply OfflineHandlers::DecCoin(const std::string& userId) {
    using json = nlohmann::json;
    // One charge at a time, so two calls never both spend the same coins.
    std::lock_guard lock(mutex_);
    json wallet = json::parse(server_.WalletOf(userId), nullptr, false);
    if (!wallet.is_object()) wallet = json::object();
    const auto gold = wallet.find("gold");
    // A missing or non-numeric balance counts as 0; 50 is just enough and leaves 0, while 49
    // returns before anything is written.
    const double coins = gold != wallet.end() && gold->is_number() ? gold->get<double>() : 0;
    if (coins < kFee) return RpcReply::Ok(json{{"status", "noCoin"}}.dump());
    wallet["gold"] = coins - kFee;
    server_.SetWallet(userId, wallet.dump());
    return RpcReply::Ok(json{{"status", "ok"}}.dump());
}

}  // namespace testkit
