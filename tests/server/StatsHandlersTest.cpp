// The stand-in server's statistics: the match-end metadata writes by table and seat, and the
// random-avatar RPCs on the wire.
#include "testkit/server/StatsHandlers.h"

#include <gtest/gtest.h>

#include "server/RawClient.h"
#include "testkit/server/StandInServer.h"

namespace servertest {
namespace {

using testkit::MatchEndSeat;
using testkit::StandInServer;
using testkit::StatsHandlers;

class StatsHandlersTest : public ::testing::Test {
  protected:
    json Meta(const std::string& userId) const { return json::parse(server.MetadataOf(userId)); }
    json Rpc(const std::string& token, const std::string& id) {
        const auto res = Http(server.Port(), http::verb::post, "/v2/rpc/" + id + "?unwrap",
                              {{"Authorization", Bearer(token)}}, "{}");
        // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a
        // value.
        EXPECT_EQ(res.status, 200) << res.body;
        // Parsing without exceptions turns a malformed body into a discarded value, so the
        // caller's comparison fails instead of the test throwing.
        return json::parse(res.body, nullptr, false);
    }

    // Declared first because the members below are initialised from it; it is also destroyed last.
    StandInServer server;
    StatsHandlers handlers{server};
    std::string ali = server.CreateDeviceAccount("stats-ali", "ali");
    std::string sara = server.CreateDeviceAccount("stats-sara", "sara");
};

TEST_F(StatsHandlersTest, MatchEndAddsEachSeatsFigures) {
    // The seed shows adding against starting: GamesWin2 goes 4 to 5 and MoneyWins 100 + 500 = 600,
    // while GamesPlayed2 begins at 1 and goldName must survive untouched.
    server.SetMetadata(ali, R"({"GamesWin2":4,"goldName":123,"MoneyWins":100})");
    StatsHandlers::RecordMatch(
        server, {MatchEndSeat{.userId = ali,
                              .table = "city2",
                              .seats = 2,
                              .place = 1,
                              .trueAnswers = 3,
                              .falseAnswers = 1,
                              .kicks = 2,
                              .doubles = 1,
                              .prize = 500},
                 MatchEndSeat{
                     .userId = sara, .table = "city2", .seats = 2, .place = 2, .falseAnswers = 2}});
    EXPECT_EQ(Meta(ali), json::parse(R"({"GamesWin2":5,"GamesPlayed2":1,"goldName":123,
        "MoneyWins":600,"TrueAnswer":3,"FalseAnswer":1,"KickPlayer":2,"DoubleDice":1})"));
    // Second place adds a game but no GamesWin2 key, while the other figures are written even when
    // 0. Whole objects are compared, so a stray key fails too.
    EXPECT_EQ(Meta(sara), json::parse(R"({"GamesPlayed2":1,"MoneyWins":0,"TrueAnswer":0,
        "FalseAnswer":2,"KickPlayer":0,"DoubleDice":0})"));
}

TEST_F(StatsHandlersTest, GamesAndWinsCountOnlyOnTheClientsCountedTables) {
    struct Row {
        const char* table;
        bool event;
        const char* played;  // "" for none
    };
    // No row sets seats, yet city1 counts under 2 and city5 under 4: the suffix follows the
    // table's name.
    for (const Row& r :
         {Row{"city1", false, "GamesPlayed2"}, Row{"city5", false, "GamesPlayed4"},
          Row{"city6", false, "GamesPlayed6"}, Row{"city8", false, "GamesPlayed6"},
          Row{"city3", true, ""}, Row{"friends", false, ""}, Row{"event1", false, ""}}) {
        // Cleared for each row, or TrueAnswer would reach 2 on the second one.
        server.SetMetadata(ali, "{}");
        StatsHandlers::RecordMatch(
            server,
            {MatchEndSeat{
                .userId = ali, .table = r.table, .event = r.event, .place = 1, .trueAnswers = 1}});
        const json meta = Meta(ali);
        EXPECT_EQ(meta.at("TrueAnswer"), 1) << r.table;
        int games = 0, wins = 0;
        for (const auto& [key, value] : meta.items()) {
            // rfind at position 0 is a prefix test; summing over the suffixes also catches a game
            // counted under the wrong one.
            if (key.rfind("GamesPlayed", 0) == 0) games += value.get<int>();
            if (key.rfind("GamesWin", 0) == 0) wins += value.get<int>();
        }
        EXPECT_EQ(games, *r.played ? 1 : 0) << r.table;
        // Place is 1 in each row, so a counted game is also a win, and an uncounted table must add
        // neither.
        EXPECT_EQ(wins, games) << r.table;
        if (*r.played) {
            EXPECT_EQ(meta.at(r.played), 1) << r.table;
        }
    }
}

TEST_F(StatsHandlersTest, UnreadableMetadataStartsAgainFromTheFigures) {
    // Valid JSON but not an object, so there are no fields to add to: MoneyWins becomes 20, the
    // prize alone.
    server.SetMetadata(ali, "[1]");
    StatsHandlers::RecordMatch(
        server, {MatchEndSeat{.userId = ali, .table = "city1", .place = 3, .prize = 20}});
    EXPECT_EQ(Meta(ali).at("MoneyWins"), 20);
    EXPECT_EQ(Meta(ali).at("GamesPlayed2"), 1);
}

TEST_F(StatsHandlersTest, RandomizeCheckTellsWhetherTheAccountChoseALook) {
    const std::string aliToken = server.IssueToken(ali), saraToken = server.IssueToken(sara);
    EXPECT_EQ(Rpc(aliToken, "RandomizeCheck"), json({{"status", "ok"}}));
    Rpc(aliToken, "RandomizeSet");
    EXPECT_EQ(Rpc(aliToken, "RandomizeCheck"), json({{"status", "done"}}));
    EXPECT_EQ(Rpc(saraToken, "RandomizeCheck"), json({{"status", "ok"}})) << "per account";
}

}  // namespace
}  // namespace servertest
