// The entry fee through the session against the stand-in server's "DecCoin": fifty off while the
// wallet holds fifty, then "noCoin" with the wallet left alone.
#include "offline/OfflineMode.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/Loopback.h"
#include "testkit/server/OfflineHandlers.h"

namespace forest {
namespace {

double Gold(const testkit::StandInServer& server, const std::string& userId) {
    return nlohmann::json::parse(server.WalletOf(userId)).value("gold", -1.0);
}

TEST(OfflineFeeServer, ChargesFiftyWhileTheWalletHoldsThem) {
    loopback::Loopback w;
    testkit::OfflineHandlers handlers(w.server);
    w.Connect();
    w.server.SetWallet(w.userId, R"({"gold":120})");
    SessionFeeServer fee;
    const char* expected[] = {R"({"status":"ok"})", R"({"status":"ok"})", R"({"status":"noCoin"})"};
    for (const char* reply : expected) {
        SCOPED_TRACE(reply);
        EXPECT_EQ(nlohmann::json::parse(w.Await(fee.DecCoin())), nlohmann::json::parse(reply));
    }
    EXPECT_EQ(Gold(w.server, w.userId), 20);
}

TEST(OfflineFeeServer, AnAccountWithoutAWalletHasNoCoin) {
    loopback::Loopback w;
    testkit::OfflineHandlers handlers(w.server);
    EXPECT_EQ(nlohmann::json::parse(handlers.DecCoin("nobody").payload),
              nlohmann::json::parse(R"({"status":"noCoin"})"));
}

}  // namespace
}  // namespace forest
