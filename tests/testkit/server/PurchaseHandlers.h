#pragma once
// The stand-in server's purchase check "validatePurchase" {"sku", "token", "market", "shopKey",
// "packageName", "price"} (+ "prize" of the paid spin, "duration" of a VIP pack), with the
// products of the data set (assets/devserver/rpc: the price list's packs and spin, the VIP packs'
// two products each, the promotions). An unknown product or a token marked bad answers
// {"Error": "error"}; a token already granted {"consum": "consum"}; otherwise the grant is made
// on the server and answered: a coin pack adds "ammont" to the wallet's "gold", answers
// {"Gold": ammont} and keeps {"product", "time"} as the player's "last_coin_pack", a ticket pack
// adds to "ticket" and answers {"Ticket"}, the spin adds the special wheel's prize of segment
// "prize" (1-8, else an RPC error) and answers {"Gold"}, a VIP pack {"Vip": pack name}, the
// starter pack {"Vip": "Vip_Starter"}, another promotion {"product", "Promotion": {}}.
// (LoadHandlers' "list_all" lists it.) Tokens are never logged. Thread-safe: RPCs arrive on the
// server's IO threads.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "testkit/server/StandInServer.h"

namespace testkit {

class PurchaseHandlers {
  public:
    // Registers the RPCs on `server`; products from `rpcDir` (default assets/devserver/rpc).
    explicit PurchaseHandlers(StandInServer& server, const std::string& rpcDir = "");
    ~PurchaseHandlers();
    PurchaseHandlers(const PurchaseHandlers&) = delete;
    PurchaseHandlers& operator=(const PurchaseHandlers&) = delete;

    RpcReply Handle(const std::string& id, const std::string& userId, const std::string& payload);

    // Tests: a token the store would not confirm; the next check's grant is made but its reply
    // is lost (the caller gets an RPC error).
    void MarkBad(const std::string& token);
    void DropNextReply();
    int Checks() const;  // "validatePurchase" calls so far

    enum class Kind { Coin, Ticket, Spin, Vip, Starter, Promotion };
    struct Product {
        Kind kind = Kind::Coin;
        int amount = 0;    // coins or tickets of a pack
        std::string name;  // VIP pack or promotion
    };

  private:
    RpcReply Validate(const std::string& userId, const std::string& payload);
    void Credit(const std::string& userId, const char* currency, int amount);

    StandInServer& server_;
    std::map<std::string, Product> products_;
    std::vector<int> spinPrizes_;
    std::set<std::string> granted_, bad_;
    bool dropNext_ = false;
    int checks_ = 0;
    mutable std::mutex mutex_;
};

}  // namespace testkit
