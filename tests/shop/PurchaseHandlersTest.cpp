// The stand-in server's purchase check by product and token: refusals, repeats, the grants it
// makes on the server and the replies the client's grant reads.
#include "testkit/server/PurchaseHandlers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "testkit/server/LoadHandlers.h"
#include "testkit/server/StandInServer.h"

namespace testkit {
namespace {

using nlohmann::json;

// One row of the check table. Leaving out `gold` and `ticket` is itself an expectation: the
// defaults equal the wallet the test sets up, so the refusal and VIP rows assert that no balance
// moved.
struct CheckCase {
    const char* name;
    json payload;
    json reply;  // null: an RPC error
    // Balances after the check, not the amounts granted: CoinPack starts at 100, gains 600 and
    // expects 700.
    double gold = 100, ticket = 0;
};
// gtest finds this overload by argument-dependent lookup, so it has to stay in the namespace of
// `CheckCase`. Failures then show the case name instead of raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class PurchaseCheckTest : public ::testing::TestWithParam<CheckCase> {};

// A new server is built for each row, which is why nearly all rows can reuse the token "t1"
// without being answered as a repeat.
TEST_P(PurchaseCheckTest, ProductAndTokenDecideTheGrant) {
    const auto& c = GetParam();
    StandInServer server;
    PurchaseHandlers handlers(server);
    const std::string user = server.CreateDeviceAccount("purchase-device-0001");
    server.SetWallet(user, R"({"gold":100,"ticket":0})");
    // Only the BadToken row sends this token, so marking it does not affect the other rows.
    handlers.MarkBad("bad");
    const RpcReply reply = handlers.Handle("validatePurchase", user, c.payload.dump());
    if (c.reply.is_null()) {
        EXPECT_NE(reply.code, 0);
    } else {
        // Stops here on an error code, because `json::parse` throws on a payload that is not JSON.
        ASSERT_EQ(reply.code, 0) << reply.message;
        EXPECT_EQ(json::parse(reply.payload), c.reply);
    }
    // Read back from the server for refusals too, so a refused check that still credited the
    // wallet would fail.
    const json wallet = json::parse(server.WalletOf(user));
    EXPECT_EQ(wallet.value("gold", 0.0), c.gold);
    EXPECT_EQ(wallet.value("ticket", 0.0), c.ticket);
}

json Check(const std::string& sku, const std::string& token, json extra = json::object()) {
    json body{{"sku", sku},        {"token", token},        {"market", "CafeBazaar"},
              {"shopKey", "ctrl"}, {"packageName", "coin"}, {"price", 1}};
    // Runs after the defaults are set, so a key in `extra` is added or replaces the default of the
    // same name.
    for (const auto& [k, v] : extra.items()) body[k] = v;
    return body;
}

// Two kinds of refusal are told apart. A spin segment outside 1 to 8 or a body that is not an
// object gives an RPC error, while an unknown sku or a bad or absent token gives code 0 with an
// "Error" payload.
INSTANTIATE_TEST_SUITE_P(
    Checks, PurchaseCheckTest,
    ::testing::Values(
        CheckCase{"CoinPack", Check("coin_pack3", "t1"), {{"Gold", 600}}, 700},
        CheckCase{"TicketPack", Check("ticket_pack1", "t1"), {{"Ticket", 5}}, 100, 5},
        CheckCase{"SpinSegment8", Check("spiner", "t1", {{"prize", 8}}), {{"Gold", 5000}}, 5100},
        CheckCase{
            "SpinSegmentAsText", Check("spiner", "t1", {{"prize", "1"}}), {{"Gold", 200}}, 300},
        CheckCase{"SpinSegment0", Check("spiner", "t1", {{"prize", 0}}), nullptr},
        CheckCase{"SpinSegment9", Check("spiner", "t1", {{"prize", 9}}), nullptr},
        CheckCase{"VipPack", Check("vip2_2", "t1", {{"duration", "2"}}), {{"Vip", "vip2"}}},
        CheckCase{"StarterPack", Check("starter_pack", "t1"), {{"Vip", "Vip_Starter"}}},
        CheckCase{"Promotion",
                  Check("promo_pet_pack", "t1"),
                  {{"product", "promo_pet_pack"}, {"Promotion", json::object()}}},
        CheckCase{"UnknownSku", Check("coin_pack99", "t1"), {{"Error", "error"}}},
        CheckCase{"BadToken", Check("coin_pack3", "bad"), {{"Error", "error"}}},
        CheckCase{"NoToken", Check("coin_pack3", ""), {{"Error", "error"}}},
        CheckCase{"NotAnObject", json::array(), nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PurchaseHandlersTest, GrantedTokenAnswersConsumAndTheLastPackIsListed) {
    StandInServer server;
    PurchaseHandlers handlers(server);
    // Built on the same server, so it lists what the purchase handler stored there.
    testkit::LoadHandlers lists(server);
    const std::string user = server.CreateDeviceAccount("purchase-device-0002");
    server.SetWallet(user, R"({"gold":0})");
    const std::string check = Check("coin_pack7", "t7").dump();
    EXPECT_EQ(json::parse(handlers.Handle("validatePurchase", user, check).payload),
              (json{{"Gold", 13000}}));
    EXPECT_EQ(json::parse(handlers.Handle("validatePurchase", user, check).payload),
              (json{{"consum", "consum"}}));
    EXPECT_EQ(json::parse(server.WalletOf(user)).value("gold", 0.0), 13000);

    const json listed =
        json::parse(lists.Handle("list_all", user, R"({"collection":"last_coin_pack"})").payload);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["customData"]["product"], "coin_pack7");
    // "time" is in milliseconds and `NowUnix()` in seconds, hence the factor of 1000. The
    // tolerance of 5000 allows five seconds between the grant and this read.
    EXPECT_NEAR(listed[0]["customData"]["time"].get<double>(), server.NowUnix() * 1000.0, 5000);
    EXPECT_EQ(json::parse(lists.Handle("list_all", user, R"({"collection":"DiceInv"})").payload),
              json::array());
}

// The grant comes before the reply is lost, so the retry with the same token gets "consum" and
// gold ends at 100, not 200.
TEST(PurchaseHandlersTest, DroppedReplyStillGrantsOnce) {
    StandInServer server;
    PurchaseHandlers handlers(server);
    const std::string user = server.CreateDeviceAccount("purchase-device-0003");
    handlers.DropNextReply();
    const std::string check = Check("coin_pack1", "t").dump();
    EXPECT_NE(handlers.Handle("validatePurchase", user, check).code, 0);
    EXPECT_EQ(json::parse(handlers.Handle("validatePurchase", user, check).payload),
              (json{{"consum", "consum"}}));
    EXPECT_EQ(json::parse(server.WalletOf(user)).value("gold", 0.0), 100);
}

}  // namespace
}  // namespace testkit
