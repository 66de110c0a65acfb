// The table rooms' streams on the wire: "joinStream" over the socket, the counts of
// "CountStream" over HTTP, a closed socket leaving its streams, and the data set's base counts.
#include "testkit/server/StreamHandlers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "server/RawClient.h"
#include "testkit/server/StandInServer.h"

namespace servertest {
namespace {

using testkit::StandInServer;
using testkit::StreamHandlers;

// Players join rooms over their own WebSocket while the counts are read over HTTP, so the tests
// see both sides of the stream handlers. SignIn creates the account, opens its socket and waits
// until the server has registered it; only then do joins and counts give settled numbers. In the
// replies room1 follows the open sockets, room2 the four-player room and room3 the six-player
// room. The data set test needs no player and calls the handler directly.
struct Player {
    std::string token, id;
    std::unique_ptr<RawSocket> ws;
    int cid = 0;

    // The socket RPC's reply payload, or the error's message.
    std::string JoinStream(const std::string& payload) {
        // A new cid for each request, "1" first, ties the reply to its request.
        const std::string c = std::to_string(++cid);
        ws->Send({{"cid", c}, {"rpc", {{"id", "joinStream"}, {"payload", payload}}}});
        for (;;) {
            const auto f = ws->Next();
            if (!f) return "no reply";
            // Frames that don't answer this request are skipped; the loop ends on the matching
            // reply or when Next gives nothing.
            if (f->value("cid", "") != c) continue;
            // The prefix lets a test tell a refusal from a payload without knowing the message.
            if (f->contains("error")) return "error: " + f->at("error").value("message", "");
            return f->at("rpc").value("payload", "");
        }
    }
};

class StreamHandlersTest : public ::testing::Test {
  protected:
    Player SignIn(const std::string& name) {
        const auto res =
            Http(server.Port(), http::verb::post,
                 "/v2/account/authenticate/device?create=true&username=" + name,
                 {{"Authorization", Basic("defaultkey")}}, json{{"id", "device-" + name}}.dump());
        EXPECT_EQ(res.status, 200) << res.body;
        Player p{res.Json().at("token"), server.UserIdByUsername(name), nullptr};
        p.ws = std::make_unique<RawSocket>(
            server.Port(), "/ws?lang=en&status=false&token=" + p.token + "&format=json");
        EXPECT_TRUE(p.ws->Open());
        // Opening the socket doesn't mean the server has counted it yet, and room1 depends on
        // that. The counter only goes up, so a SignIn after a socket was closed would wait for one
        // connection too many.
        EXPECT_TRUE(server.WaitForConnections(++sockets, 3000ms));
        return p;
    }
    json Counts(const Player& p) {
        const auto res = Http(server.Port(), http::verb::post, "/v2/rpc/CountStream?unwrap",
                              {{"Authorization", Bearer(p.token)}}, "");
        EXPECT_EQ(res.status, 200) << res.body;
        return json::parse(res.body, nullptr, false);
    }

    StandInServer server;
    StreamHandlers streams{server};
    std::size_t sockets = 0;
};

TEST_F(StreamHandlersTest, JoinsCountOncePerPlayerAndRoom) {
    Player a = SignIn("st_a"), b = SignIn("st_b");
    const std::string four = R"({"room":"room_four_player"})";
    const std::string six = R"({"room":"room_six_player"})";
    // Being online is enough for room1: 2 before anyone has joined a room.
    EXPECT_EQ(Counts(a), json::parse(R"({"room1":2,"room2":0,"room3":0,"event":0})"));
    EXPECT_EQ(a.JoinStream(four), "{}");
    EXPECT_EQ(a.JoinStream(four), "{}");  // again: still one member
    EXPECT_EQ(b.JoinStream(four), "{}");
    EXPECT_EQ(b.JoinStream(six), "{}");  // the client's Leave sends the same request
    // Three joins of the four-player room give 2 members, as the repeat adds nothing. Player b
    // counts in both rooms, so joining one doesn't leave the other.
    EXPECT_EQ(Counts(a), json::parse(R"({"room1":2,"room2":2,"room3":1,"event":0})"));
    EXPECT_EQ(streams.Members(StreamHandlers::kFourPlayer), (std::set<std::string>{a.id, b.id}));
    const auto joins = streams.Joins();
    // The log keeps each request, the repeated one included. ASSERT guards the indexing below, and
    // the order is fixed because JoinStream waits for its reply before the next is sent.
    ASSERT_EQ(joins.size(), 4u);
    EXPECT_EQ(joins[0].userId, a.id);
    EXPECT_EQ(joins[0].payload, four);
    EXPECT_EQ(joins[3].userId, b.id);
    EXPECT_EQ(joins[3].payload, six);
}

TEST_F(StreamHandlersTest, AClosedSocketLeavesEveryStream) {
    Player a = SignIn("st_c"), b = SignIn("st_d");
    ASSERT_EQ(a.JoinStream(R"({"room":"room_four_player"})"), "{}");
    ASSERT_EQ(b.JoinStream(R"({"room":"room_four_player"})"), "{}");
    ASSERT_EQ(b.JoinStream(R"({"room":"room_six_player"})"), "{}");
    // Destroying the socket closes it, but the server notices in its own time; counting before the
    // wait below could still include b.
    b.ws.reset();
    ASSERT_TRUE(server.WaitForConnections(1, 3000ms));
    EXPECT_EQ(Counts(a), json::parse(R"({"room1":1,"room2":1,"room3":0,"event":0})"));
    // Back online: not a member until it joins again.
    b.ws = std::make_unique<RawSocket>(
        server.Port(), "/ws?lang=en&status=false&token=" + b.token + "&format=json");
    ASSERT_TRUE(server.WaitForConnections(2, 3000ms));
    EXPECT_EQ(Counts(a), json::parse(R"({"room1":2,"room2":1,"room3":0,"event":0})"));
}

TEST_F(StreamHandlersTest, UnknownRoomsAndBadPayloadsAreRefused) {
    Player a = SignIn("st_e");
    // "room1" is a key of the counts, not a room name, so it is refused like the malformed
    // payloads.
    for (const char* bad : {"", "{}", "[1]", R"({"room":5})", R"({"room":"room1"})",
                            R"({"room":"room_two_player"})", "not json"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(a.JoinStream(bad).rfind("error: ", 0), 0u);
    }
    // The refused joins leave the rooms at 0; the 1 is the player's own open socket.
    EXPECT_EQ(Counts(a), json::parse(R"({"room1":1,"room2":0,"room3":0,"event":0})"));
    EXPECT_EQ(streams.Joins().size(), 7u);  // recorded all the same
}

TEST(StreamHandlersDataSet, BaseCountsAddToTheLiveOnes) {
    // The process id keeps test processes running side by side out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("stream-data-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "rpc");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // handlers are built on the directory.
    std::ofstream(dir / "rpc" / "CountStream.json")
        << R"({"room1": 20, "room2": 5, "room3": 11, "event": 30})";
    StandInServer server;
    StreamHandlers streams(server, dir.string());
    const testkit::RpcReply reply = streams.CountStream();
    // Removed before the checks, so a payload that fails to parse can't leave the directory
    // behind.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(reply.code, 0);
    // Nobody is connected, so the live counts are 0 and the base counts come through unchanged, as
    // in 20 + 0 for room1.
    EXPECT_EQ(json::parse(reply.payload),
              json::parse(R"({"room1":20,"room2":5,"room3":11,"event":30})"));
}

}  // namespace
}  // namespace servertest
