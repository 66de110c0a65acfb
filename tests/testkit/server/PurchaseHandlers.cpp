/*
 * Checks purchases against a product table built once, in the constructor, from the data set's
 * JSON files, and makes the matching grant on the server. A call passes from the registered
 * callback through Handle to Validate, which finds the product by sku, refuses or recognises the
 * token, credits the wallet where the product calls for it and then records the token. The mutex
 * is held for the whole check, so two calls with one token cannot both be granted. The test hooks
 * share that mutex to mark tokens, lose a reply or read the counter.
 */
#include "testkit/server/PurchaseHandlers.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace testkit {

namespace {

using json = nlohmann::json;

constexpr const char* kRpcs[] = {"validatePurchase"};
constexpr const char* kLastPack = "last_coin_pack";

// A missing file reads as empty text, which fails to parse too; the result is a warning and an
// empty array, so the loaders below simply find no products in it.
json ReadJson(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    json parsed = json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded()) {
        engine::log().warn("purchase handlers: {} unreadable", path);
        return json::array();
    }
    return parsed;
}

std::string Text(const json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return {};
    return object[key].get<std::string>();
}

// Amounts may be numbers or text. A fraction is cut (2.9 gives 2), stoi takes the leading digits
// of a string ("120x" gives 120), and anything else gives 0.
int Int(const json& object, const char* key) {
    if (!object.is_object() || !object.contains(key)) return 0;
    const json& v = object[key];
    if (v.is_number()) return static_cast<int>(v.get<double>());
    if (v.is_string()) {
        try {
            return std::stoi(v.get<std::string>());
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

RpcReply Reply(const json& body) {
    return RpcReply::Ok(body.dump());
}

}  // namespace

PurchaseHandlers::PurchaseHandlers(StandInServer& server, const std::string& rpcDir)
    : server_(server) {
    const std::string dir =
        rpcDir.empty() ? std::string(FOREST_ASSETS_DIR) + "/devserver/rpc" : rpcDir;
    for (const auto& entry : ReadJson(dir + "/getGoldResource.json")) {
        if (!entry.is_object() || !entry.contains("customData")) continue;
        for (const auto& [pack, data] : entry["customData"].items()) {
            const std::string sku = Text(data, "sku");
            if (sku.empty()) continue;
            Product p;
            // The pack's name decides the kind: "spiner" exactly, names that begin with
            // "ticket_pack", and every other pack is coins.
            p.kind = pack == "spiner"                    ? Kind::Spin
                     : pack.rfind("ticket_pack", 0) == 0 ? Kind::Ticket
                                                         : Kind::Coin;
            p.amount = Int(data, "ammont");
            p.name = pack;
            products_[sku] = p;
        }
    }
    for (const auto& entry : ReadJson(dir + "/getVipResource.json")) {
        const std::string key = Text(entry, "key");
        // The name is the key up to its first underscore, so "abc_7" gives "abc"; without an
        // underscore the whole key is kept.
        const std::string name = key.substr(0, key.find('_'));
        if (!entry.is_object() || !entry.contains("customData")) continue;
        for (const char* skuKey : {"sku1", "sku2"}) {
            const std::string sku = Text(entry["customData"], skuKey);
            if (!sku.empty()) products_[sku] = Product{Kind::Vip, 0, name};
        }
    }
    for (const auto& entry : ReadJson(dir + "/getPromotion.json")) {
        const std::string key = Text(entry, "key");
        if (key.empty()) continue;
        // Promotions have no separate sku here: the client's "sku" has to equal the promotion's
        // key.
        products_[key] = Product{key == "starter_pack" ? Kind::Starter : Kind::Promotion, 0, key};
    }
    const json config = ReadJson(dir + "/config2.json");
    if (config.is_object() && config.contains("spineRewardSpecial")) {
        for (const auto& prize : config["spineRewardSpecial"]) {
            // A prize that is not a number still takes its place as 0, so later segments keep
            // their numbers.
            spinPrizes_.push_back(prize.is_number() ? static_cast<int>(prize.get<double>()) : 0);
        }
    }
    for (const char* id : kRpcs) {
        const std::string rpc = id;
        server_.RegisterRpc(rpc, [this, rpc](const std::string& user, const std::string& payload) {
            return Handle(rpc, user, payload);
        });
    }
}

PurchaseHandlers::~PurchaseHandlers() {
    for (const char* id : kRpcs) server_.UnregisterRpc(id);
}

RpcReply PurchaseHandlers::Handle(const std::string& id, const std::string& userId,
                                  const std::string& payload) {
    if (id == "validatePurchase") return Validate(userId, payload);
    return RpcReply::Error(12, "unknown rpc");
}

void PurchaseHandlers::MarkBad(const std::string& token) {
    std::lock_guard lock(mutex_);
    bad_.insert(token);
}

void PurchaseHandlers::DropNextReply() {
    std::lock_guard lock(mutex_);
    dropNext_ = true;
}

int PurchaseHandlers::Checks() const {
    std::lock_guard lock(mutex_);
    return checks_;
}

// Takes no lock itself: the read and the write back rely on Validate holding mutex_.
void PurchaseHandlers::Credit(const std::string& userId, const char* currency, int amount) {
    json wallet = json::parse(server_.WalletOf(userId), nullptr, false);
    if (!wallet.is_object()) wallet = json::object();
    const double now = wallet.contains(currency) && wallet[currency].is_number()
                           ? wallet[currency].get<double>()
                           : 0.0;
    wallet[currency] = now + amount;
    server_.SetWallet(userId, wallet.dump());
}

RpcReply PurchaseHandlers::Validate(const std::string& userId, const std::string& payload) {
    if (userId.empty()) return RpcReply::Error(16, "a player session is required");
    const json body = json::parse(payload, nullptr, false);
    if (!body.is_object()) return RpcReply::Error(3, "payload is not a JSON object");
    const std::string sku = Text(body, "sku");
    const std::string token = Text(body, "token");
    std::lock_guard lock(mutex_);
    // Refused products and tokens count as checks too; calls without a session or a JSON object do
    // not.
    ++checks_;
    const auto product = products_.find(sku);
    // This test comes before the granted one, so a token marked bad after its grant answers the
    // error.
    if (product == products_.end() || token.empty() || bad_.count(token)) {
        return Reply({{"Error", "error"}});
    }
    // A repeated token is recognised whatever known sku comes with it, and nothing is credited
    // again.
    if (granted_.count(token)) return Reply({{"consum", "consum"}});
    const Product& p = product->second;
    json reply;
    switch (p.kind) {
        case Kind::Coin: {
            Credit(userId, "gold", p.amount);
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::seconds(server_.NowUnix()))
                                .count();
            // The key is fixed, so each coin pack replaces the one before it.
            server_.WriteStorageObject(userId, kLastPack, "last",
                                       json{{"product", p.name}, {"time", ms}}.dump());
            reply = {{"Gold", p.amount}};
            break;
        }
        case Kind::Ticket:
            Credit(userId, "ticket", p.amount);
            reply = {{"Ticket", p.amount}};
            break;
        case Kind::Spin: {
            const int segment = Int(body, "prize");
            if (segment < 1 || segment > static_cast<int>(spinPrizes_.size())) {
                // Returning here leaves the token unrecorded, so it can be sent again with a valid
                // segment.
                return RpcReply::Error(3, "prize segment outside 1-8");
            }
            const int prize = spinPrizes_[static_cast<std::size_t>(segment - 1)];
            Credit(userId, "gold", prize);
            reply = {{"Gold", prize}};
            break;
        }
        case Kind::Vip:
            reply = {{"Vip", p.name}};
            break;
        case Kind::Starter:
            reply = {{"Vip", "Vip_Starter"}};
            break;
        case Kind::Promotion:
            reply = {{"product", p.name}, {"Promotion", json::object()}};
            break;
    }
    granted_.insert(token);
    // The grant and the token are already recorded, so a retry after the lost reply gets "consum"
    // and no second credit. The flag is cleared by the first successful grant, not by a refused
    // check.
    if (dropNext_) {
        dropNext_ = false;
        return RpcReply::Error(14, "reply lost");
    }
    return Reply(reply);
}

}  // namespace testkit
