// The load's account RPCs, new-account seeding and the data set's relative times, on the wire.
#include "testkit/server/LoadHandlers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/RawClient.h"
#include "testkit/server/StandInServer.h"

namespace servertest {
namespace {

using testkit::LoadHandlers;
using testkit::StandInServer;

// The token authenticates requests over HTTP; the id addresses the same account in the server's
// direct methods.
struct User {
    std::string token, id;
};

// Each test gets its own server, so accounts and storage never carry over. The handlers are built
// from the server and so must stay declared after it; the tests reach them over HTTP and never by
// name.
class LoadHandlersTest : public ::testing::Test {
  protected:
    // Signs up an account through the public device route. The name goes into the URL as it is, so
    // it must need no escaping. The check cannot be an ASSERT, because those return without a
    // value.
    User Make(const std::string& name) {
        const auto res =
            Http(server.Port(), http::verb::post,
                 "/v2/account/authenticate/device?create=true&username=" + name,
                 {{"Authorization", Basic("defaultkey")}}, json{{"id", "device-" + name}}.dump());
        EXPECT_EQ(res.status, 200) << res.body;
        return User{res.Json().at("token"), server.UserIdByUsername(name)};
    }
    // The reply's payload, or the error's code (as a number) when it failed.
    json Rpc(const User& u, const std::string& id, const std::string& payload) {
        // With "unwrap" the body is the payload's own JSON and not a JSON string that holds it, so
        // tests can send broken payloads exactly as written.
        const auto res = Http(server.Port(), http::verb::post, "/v2/rpc/" + id + "?unwrap",
                              {{"Authorization", Bearer(u.token)}}, payload);
        if (res.status != 200) return res.Json().at("code");
        return json::parse(res.body, nullptr, false);
    }
    // -1 stands for a wallet without gold, which keeps it apart from a wallet that holds 0.
    std::int64_t Gold(const User& u) const {
        return json::parse(server.WalletOf(u.id)).value("gold", std::int64_t{-1});
    }

    StandInServer server;
    LoadHandlers handlers{server};
};

// Dice2 is written before Dice1 but listed after it, so the order is by key. The comparison covers
// the whole array, so an object from DiceInvOld, PetInv or the other account would fail it.
TEST_F(LoadHandlersTest, ListAllGivesTheCallersObjectsOfOneCollection) {
    const User a = Make("la_a"), b = Make("la_b");
    server.WriteStorageObject(a.id, "DiceInv", "Dice2", R"({"sum":3})");
    server.WriteStorageObject(a.id, "DiceInv", "Dice1", R"({"sum":-1})");
    server.WriteStorageObject(a.id, "DiceInvOld", "Dice9", R"({"sum":1})");  // a longer name
    server.WriteStorageObject(a.id, "PetInv", "Pet1", R"({"sum":5})");
    server.WriteStorageObject(b.id, "DiceInv", "Dice7", R"({"sum":1})");
    EXPECT_EQ(Rpc(a, "list_all", R"({"collection":"DiceInv"})"),
              json::parse(R"([{"key":"Dice1","customData":{"sum":-1}},
                              {"key":"Dice2","customData":{"sum":3}}])"));
    // A collection with no objects is an empty array and not an error.
    EXPECT_EQ(Rpc(b, "list_all", R"({"collection":"Vip"})"), json::array());
    // No payload, a missing name, a name of the wrong type, an empty name and a payload that is no
    // object are all refused with code 3.
    for (const char* bad : {"", "{}", R"({"collection":5})", R"({"collection":""})", "[1]"})
        EXPECT_EQ(Rpc(a, "list_all", bad), 3) << bad;
}

TEST_F(LoadHandlersTest, DecCoinAllChargesFiftyAGameOnlyWhenTheWalletHoldsIt) {
    // Too little gold is a normal reply with a status, while a bad sum is an RPC error. With 100
    // gold, a sum of 3 costs 150 and gives noCoin with the wallet untouched. A sum of 100 costs
    // 5000 and is the largest taken: 101 is refused although 100000 gold would cover its 5050.
    struct {
        const char* payload;
        std::int64_t gold;
        json reply;  // a number: the error code
        std::int64_t left;
    } const cases[] = {
        {R"({"sum":1})", 100, json::parse(R"({"status":"ok"})"), 50},
        {R"({"sum":2})", 100, json::parse(R"({"status":"ok"})"), 0},
        {R"({"sum":3})", 100, json::parse(R"({"status":"noCoin"})"), 100},
        {R"({"sum":100})", 5000, json::parse(R"({"status":"ok"})"), 0},
        {R"({"sum":0})", 100, 3, 100},
        {R"({"sum":101})", 100000, 3, 100000},
        {R"({"sum":-1})", 100, 3, 100},
        {R"({"sum":"2"})", 100, 3, 100},
        {R"({"sum":1.5})", 100, 3, 100},
        {"{}", 100, 3, 100},
        {"not json", 100, 3, 100},
    };
    const User u = Make("dc_a");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        // The wallet is set again for every case, so no case depends on the charge before it. The
        // tickets are there to show that only gold changes.
        server.SetWallet(u.id, json{{"gold", c.gold}, {"ticket", 2}}.dump());
        EXPECT_EQ(Rpc(u, "DecCoinAll", c.payload), c.reply);
        EXPECT_EQ(Gold(u), c.left);
        EXPECT_EQ(json::parse(server.WalletOf(u.id)).at("ticket"), 2);
    }
}

TEST_F(LoadHandlersTest, KickYouSendsARemovalInTheCallersName) {
    const User host = Make("kick_host"), member = Make("kick_member");
    // The member has to be online before the kick, as the test reads the notification from the
    // live socket.
    RawSocket socket(server.Port(), "/ws?status=false&token=" + member.token);
    ASSERT_TRUE(socket.Open());
    // The handshake can finish on the client before the server counts the connection, so the test
    // waits for the server's own count.
    ASSERT_TRUE(server.WaitForConnections(1, std::chrono::seconds(3)));
    EXPECT_EQ(Rpc(host, "kickYou", json{{"userId", member.id}}.dump()), json::object());
    const auto live = socket.NextWith("notifications");
    ASSERT_TRUE(live);
    // The envelope nests twice: an outer message named notifications holds a list of the same
    // name.
    const json& n = live->at("notifications").at("notifications")[0];
    EXPECT_EQ(n.at("code"), 11);
    // The sender is the caller, not the member and not an empty system sender.
    EXPECT_EQ(n.at("sender_id"), host.id);
    // A missing id, an id of no account and an id that is a number.
    for (const std::string& bad :
         {std::string("{}"), json{{"userId", "nobody"}}.dump(), json{{"userId", 7}}.dump()})
        EXPECT_EQ(Rpc(host, "kickYou", bad), 3) << bad;
}

// Runs without LoadHandlers: the account seed and the clock RPC both come from files in a data
// folder written here.
TEST(LoadDataSetTest, NewAccountsAreSeededAndTimesFollowTheServerClock) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir =
        fs::temp_directory_path() / ("forest-dataset-" + std::to_string(::getpid()));
    // This also creates the parent folder, which the next write needs.
    fs::create_directories(dir / "rpc");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the server starts.
    std::ofstream(dir / "account.json")
        << R"({"wallet":{"gold":1000,"ticket":3},"metadata":{"goldName":0},
              "storage":{"SuitInv":{"SuitUsed":{"itemid":"BoyJean"}}}})";
    // The file's name is the RPC id that answers with it. Its values cover the plain marker,
    // offsets both ways, a marker nested in an array, a broken offset and a word without the
    // dollar sign.
    std::ofstream(dir / "rpc" / "clock.json")
        << R"({"nowTime":"$now","end":["$now+60000"],"start":"$now-1000","bad":"$now+x","t":"now"})";
    StandInServer::Options options;
    options.dataDir = dir.string();
    StandInServer server(options);
    const std::string uid = server.CreateDeviceAccount("seeded-device");
    EXPECT_EQ(json::parse(server.WalletOf(uid)), json::parse(R"({"gold":1000,"ticket":3})"));
    EXPECT_EQ(server.ReadStorageObject(uid, "SuitInv", "SuitUsed"), R"({"itemid":"BoyJean"})");

    // A day's jump makes the two clocks tell apart: a reply built from the machine's clock would
    // fall far below the lower bound.
    server.AdvanceClock(std::chrono::hours(24));
    const User u{server.IssueToken(uid), uid};
    const auto call = [&] {
        const auto res = Http(server.Port(), http::verb::post, "/v2/rpc/clock?unwrap",
                              {{"Authorization", Bearer(u.token)}}, "{}");
        EXPECT_EQ(res.status, 200) << res.body;
        return json::parse(res.body, nullptr, false);
    };
    // The bounds are whole seconds turned into milliseconds. A reply with a fraction of a second
    // could pass the upper one: with both at 5000, a time of 5700 would fail.
    const std::int64_t before = server.NowUnix() * 1000;
    const json reply = call();
    const std::int64_t after = server.NowUnix() * 1000;
    const std::int64_t now = reply.at("nowTime");
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    // Offsets are taken from the same instant as nowTime in that reply, so they match exactly and
    // need no tolerance.
    EXPECT_EQ(reply.at("end")[0], now + 60000);
    EXPECT_EQ(reply.at("start"), now - 1000);
    // An offset that is no number leaves the text as it was, and the call still succeeds.
    EXPECT_EQ(reply.at("bad"), "$now+x");
    EXPECT_EQ(reply.at("t"), "now");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace servertest
