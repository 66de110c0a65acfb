#pragma once
// The stand-in server's VIP and promotion side: "promotionCheck" {"sku"} answers {"status":
// "yes"} while the player's purchases of that variant are below its limit in the data set
// ("getPromotion" entries' "variants": [{"sku", "limit"}], limit 0 none), else "no"; and the
// grants of "validatePurchase" (made by PurchaseHandlers) completed as the client reads them:
// a VIP pack's reply gains "Coin" (the gold of its catalogue entry's set on sale) and the pack
// is written to the player's "Vip" list as {"time": now + days, "value": set}, the starter pack
// with "time" -1; a promotion's reply gains "Promotion" (its entry's "items") and "Coin", and
// its items reach "PetInv", "DiceInv" and "SuitInv" ("name-count", 0 for good). Thread-safe.
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "testkit/server/PurchaseHandlers.h"
#include "testkit/server/StandInServer.h"

namespace testkit {

class VipHandlers {
  public:
    // Registers its RPCs on `server` over `purchases`' check; data from `rpcDir` (default
    // assets/devserver/rpc).
    VipHandlers(StandInServer& server, PurchaseHandlers& purchases, const std::string& rpcDir = "");
    ~VipHandlers();
    VipHandlers(const VipHandlers&) = delete;
    VipHandlers& operator=(const VipHandlers&) = delete;

    RpcReply Handle(const std::string& id, const std::string& userId, const std::string& payload);

  private:
    struct Vip {
        std::string name;
        long long days = 0;
        int gold = 0, set = 0;
    };
    struct Promotion {
        std::string key;
        nlohmann::json items = nlohmann::json::object();
        int coin = 0;
        int limit = 0;
    };
    RpcReply Check(const std::string& userId, const std::string& payload);
    RpcReply Validate(const std::string& userId, const std::string& payload);
    void Grant(const std::string& userId, const char* collection, const std::string& list);
    void Credit(const std::string& userId, int gold);

    StandInServer& server_;
    PurchaseHandlers& purchases_;
    std::map<std::string, Vip> vips_;                            // by product
    std::map<std::string, Promotion> promotions_;                // by variant product
    std::map<std::pair<std::string, std::string>, int> bought_;  // (user, product)
    mutable std::mutex mutex_;
};

}  // namespace testkit
