#pragma once
// The stand-in server's RPCs of the post-login load that need the account: "list_all" (the
// caller's storage objects of one collection, [{"key", "customData"}] in key order), "DecCoinAll"
// (settles offline games: {"sum": n}, a whole n of 1 to 100, takes 50 coins a game from the
// wallet's "gold" and answers {"status":"ok"}; too few coins answer {"status":"noCoin"}; any other
// payload is refused) and "kickYou" ({"userId"}: a removal notice, code 11, to that user in the
// caller's name). Thread-safe: RPCs arrive on the server's IO threads.
#include <mutex>
#include <string>

#include "testkit/server/StandInServer.h"

namespace testkit {

class LoadHandlers {
  public:
    static constexpr int kOfflineFee = 50;

    explicit LoadHandlers(StandInServer& server);
    ~LoadHandlers();
    LoadHandlers(const LoadHandlers&) = delete;
    LoadHandlers& operator=(const LoadHandlers&) = delete;

    RpcReply Handle(const std::string& id, const std::string& userId, const std::string& payload);

  private:
    RpcReply ListAll(const std::string& userId, const std::string& payload) const;
    RpcReply DecCoinAll(const std::string& userId, const std::string& payload);
    RpcReply KickYou(const std::string& userId, const std::string& payload);

    StandInServer& server_;
    std::mutex mutex_;  // one wallet settlement at a time
};

}  // namespace testkit
