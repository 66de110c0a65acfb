#pragma once
// The stand-in server's offline entry fee "DecCoin": with 50 coins or more in the account's
// wallet "gold" it takes 50 off and answers {"status":"ok"}, else {"status":"noCoin"} and leaves
// the wallet alone. Thread-safe: RPCs arrive on the server's IO threads.
#include <mutex>
#include <string>

#include "testkit/server/StandInServer.h"

namespace testkit {

class OfflineHandlers {
  public:
    static constexpr int kFee = 50;

    explicit OfflineHandlers(StandInServer& server);
    ~OfflineHandlers();
    OfflineHandlers(const OfflineHandlers&) = delete;
    OfflineHandlers& operator=(const OfflineHandlers&) = delete;

    RpcReply DecCoin(const std::string& userId);

  private:
    StandInServer& server_;
    std::mutex mutex_;
};

}  // namespace testkit
