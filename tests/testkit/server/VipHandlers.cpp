#include "testkit/server/VipHandlers.h"

#include <charconv>
#include <chrono>
#include <fstream>

namespace testkit {

using nlohmann::json;

namespace {

constexpr long long kDayMs = 86'400'000;

json ReadJson(const std::string& path) {
    std::ifstream in(path);
    json j = json::parse(in, nullptr, false);
    return j.is_discarded() ? json::array() : j;
}

std::string Text(const json& j, const char* key) {
    if (!j.is_object()) return {};
    auto it = j.find(key);
    if (it == j.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    return {};
}

long long Int(const json& j, const char* key) {
    long long n = 0;
    if (!j.is_object() || !j.contains(key)) return 0;
    const json& v = j[key];
    if (v.is_number()) return static_cast<long long>(v.get<double>());
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        std::from_chars(s.data(), s.data() + s.size(), n);
    }
    return n;
}

}  // namespace

VipHandlers::VipHandlers(StandInServer& server, PurchaseHandlers& purchases,
                         const std::string& rpcDir)
    : server_(server), purchases_(purchases) {
    const std::string dir =
        rpcDir.empty() ? std::string(FOREST_ASSETS_DIR) + "/devserver/rpc" : rpcDir;
    for (const auto& entry : ReadJson(dir + "/getVipResource.json")) {
        const std::string key = Text(entry, "key");
        const json data = entry.is_object() ? entry.value("customData", json::object()) : json();
        if (!data.is_object()) continue;
        Vip vip;
        vip.name = key.substr(0, key.rfind('_'));
        vip.set = static_cast<int>(Int(data, "valuseSet"));
        const json set = data.value(vip.set == 2 ? "value2" : "value1", json::object());
        vip.gold = static_cast<int>(Int(set, "gold"));
        for (const auto& [sku, days] : {std::pair{"sku1", "days1"}, {"sku2", "days2"}}) {
            const std::string product = Text(data, sku);
            if (product.empty()) continue;
            vip.days = Int(data, days);
            vips_.emplace(product, vip);  // the first entry of a product (its ctrl) decides
        }
    }
    for (const auto& entry : ReadJson(dir + "/getPromotion.json")) {
        const std::string key = Text(entry, "key");
        const json data = entry.is_object() ? entry.value("customData", json::object()) : json();
        if (key.empty() || !data.is_object()) continue;
        Promotion p;
        p.key = key;
        p.items = data.value("items", json::object());
        p.coin = static_cast<int>(Int(data, "Coin"));
        promotions_[key] = p;
        for (const auto& variant : data.value("variants", json::array())) {
            Promotion v = p;
            v.limit = static_cast<int>(Int(variant, "limit"));
            const std::string sku = Text(variant, "sku");
            if (!sku.empty()) promotions_[sku] = v;
        }
    }
    for (const char* id : {"promotionCheck", "validatePurchase"}) {
        const std::string rpc = id;
        server_.RegisterRpc(rpc, [this, rpc](const std::string& user, const std::string& payload) {
            return Handle(rpc, user, payload);
        });
    }
}

VipHandlers::~VipHandlers() {
    server_.UnregisterRpc("promotionCheck");
    // The check goes back to the purchases alone.
    server_.RegisterRpc("validatePurchase", [this](const std::string& user, const std::string& p) {
        return purchases_.Handle("validatePurchase", user, p);
    });
}

RpcReply VipHandlers::Handle(const std::string& id, const std::string& userId,
                             const std::string& payload) {
    if (id == "promotionCheck") return Check(userId, payload);
    return Validate(userId, payload);
}

RpcReply VipHandlers::Check(const std::string& userId, const std::string& payload) {
    if (userId.empty()) return RpcReply::Error(16, "a player session is required");
    const json body = json::parse(payload, nullptr, false);
    const std::string sku = Text(body, "sku");
    std::lock_guard lock(mutex_);
    const auto it = promotions_.find(sku);
    if (it == promotions_.end()) return RpcReply::Error(5, "no such promotion");
    const int bought = bought_[{userId, sku}];
    const bool open = it->second.limit == 0 || bought < it->second.limit;
    return RpcReply::Ok(json{{"status", open ? "yes" : "no"}}.dump());
}

void VipHandlers::Grant(const std::string& userId, const char* collection,
                        const std::string& list) {
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        const std::string entry = list.substr(start, comma - start);
        start = comma + 1;
        const auto dash = entry.find('-');
        if (dash == std::string::npos || dash == 0) continue;
        const std::string item = entry.substr(0, dash);
        const long long games = std::atoll(entry.c_str() + dash + 1);
        long long sum = 0;
        if (auto stored = server_.ReadStorageObject(userId, collection, item)) {
            const json value = json::parse(*stored, nullptr, false);
            sum = Int(value, "sum");
        }
        if (sum == -1) continue;  // owned for good
        const long long now = games == 0 ? -1 : sum + games;
        server_.WriteStorageObject(userId, collection, item, json{{"sum", now}}.dump());
    }
}

void VipHandlers::Credit(const std::string& userId, int gold) {
    json wallet = json::parse(server_.WalletOf(userId), nullptr, false);
    if (!wallet.is_object()) wallet = json::object();
    const double before =
        wallet.contains("gold") && wallet["gold"].is_number() ? wallet["gold"].get<double>() : 0.0;
    wallet["gold"] = before + gold;
    server_.SetWallet(userId, wallet.dump());
}

RpcReply VipHandlers::Validate(const std::string& userId, const std::string& payload) {
    json body = json::parse(payload, nullptr, false);
    const std::string sku = Text(body, "sku");
    {
        // A promotion's other variants are checked as its first product.
        std::lock_guard lock(mutex_);
        const auto it = promotions_.find(sku);
        if (it != promotions_.end() && body.is_object()) body["sku"] = it->second.key;
    }
    RpcReply reply =
        purchases_.Handle("validatePurchase", userId, body.is_object() ? body.dump() : payload);
    if (reply.code != 0) return reply;
    json granted = json::parse(reply.payload, nullptr, false);
    if (!granted.is_object() || granted.contains("Error") || granted.contains("consum")) {
        return reply;
    }
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::seconds(server_.NowUnix()))
                              .count();
    std::lock_guard lock(mutex_);
    if (granted.contains("Vip")) {
        const std::string name = Text(granted, "Vip");
        const auto vip = vips_.find(sku);
        const bool starter = name == "Vip_Starter";
        const int set = vip != vips_.end() ? vip->second.set : 1;
        const long long until =
            starter ? -1 : now + (vip != vips_.end() ? vip->second.days : 0) * kDayMs;
        granted["Coin"] = vip != vips_.end() ? vip->second.gold : 0;
        Credit(userId, granted["Coin"].get<int>());
        server_.WriteStorageObject(userId, "Vip", name,
                                   json{{"time", until}, {"value", set}}.dump());
    } else if (granted.contains("Promotion")) {
        const auto it = promotions_.find(sku);
        if (it != promotions_.end()) {
            ++bought_[{userId, sku}];
            granted["product"] = sku;
            granted["Promotion"] = it->second.items;
            granted["Coin"] = it->second.coin;
            Credit(userId, it->second.coin);
            for (const auto& [kind, collection] :
                 {std::pair{"Pet", "PetInv"}, {"Dice", "DiceInv"}, {"Suit", "SuitInv"}}) {
                Grant(userId, collection, Text(it->second.items, kind));
            }
        }
    }
    return RpcReply::Ok(granted.dump());
}

}  // namespace testkit
