// The stand-in server's game boards: the seeded players, and periods that end at their reset.
#include "testkit/server/LeaderboardSeed.h"

#include <gtest/gtest.h>

#include "server/RawClient.h"
#include "testkit/server/ServerUtil.h"
#include "testkit/server/StandInServer.h"
#include "testkit/server/StandInServerImpl.h"

namespace servertest {
namespace {

using testkit::StandInServer;

class LeaderboardSeedTest : public ::testing::Test {
  protected:
    json List(const std::string& board, const std::string& query = "limit=100") {
        const auto res =
            Http(server.Port(), http::verb::get, "/v2/leaderboard/" + board + "?" + query,
                 {{"Authorization", Bearer(token)}});
        EXPECT_EQ(res.status, 200) << res.body;
        return res.Json();
    }

    StandInServer server;
    testkit::LeaderboardSeed seed{server};
    std::string me = server.CreateDeviceAccount("board-reader", "reader");
    std::string token = server.IssueToken(me);
};

TEST_F(LeaderboardSeedTest, SeededPlayersFillTheBoards) {
    EXPECT_EQ(seed.players(), 130u);
    const json wins = List("allWin");
    ASSERT_EQ(wins.at("records").size(), 60u);
    EXPECT_FALSE(wins.contains("next_cursor"));
    // Descending: the first record holds the highest score.
    EXPECT_GE(std::stoll(wins.at("records")[0].at("score").get<std::string>()),
              std::stoll(wins.at("records")[59].at("score").get<std::string>()));
    const json first = List("global");
    EXPECT_EQ(first.at("records").size(), 100u);
    const json second =
        List("global", "limit=100&cursor=" + PercentEncode(first.at("next_cursor")));
    EXPECT_EQ(second.at("records").size(), 30u);
    // Timed boards carry the end of their period.
    EXPECT_TRUE(List("allWinDaily").at("records")[0].contains("expiry_time"));
    EXPECT_FALSE(wins.at("records")[0].contains("expiry_time"));

    const auto name = [&](const char* username) {
        const std::string id = server.UserIdByUsername(username);
        const auto res = Http(server.Port(), http::verb::get, "/v2/user?ids=" + id,
                              {{"Authorization", Bearer(token)}});
        return res.Json().at("users")[0];
    };
    EXPECT_EQ(name("seed000").at("display_name"), "آرش");
    EXPECT_FALSE(name("seed007").contains("display_name"));  // the guest
    // Gold names are written against the server's clock at seeding.
    const json gold = json::parse(name("seed001").at("metadata").get<std::string>());
    EXPECT_GT(gold.at("goldName").get<std::int64_t>(), server.NowUnix() * 1000);
}

TEST_F(LeaderboardSeedTest, APeriodEndsAtItsResetAndTheNextWriteStartsAgain) {
    const std::string board = "allWinDaily";
    const std::int64_t now = server.NowUnix();
    server.SetLeaderboardReset(board, "daily", now + 5);
    server.WriteLeaderboardRecord(board, me, 3);
    const json before = List(board, "limit=1&owner_ids=" + me);
    ASSERT_TRUE(before.contains("owner_records"));
    EXPECT_EQ(before.at("owner_records")[0].at("expiry_time"), testkit::standin::Rfc3339(now + 5));

    server.AdvanceClock(std::chrono::seconds(6));
    token = server.IssueToken(me);
    EXPECT_FALSE(List(board).contains("records"));  // every seeded record ended too
    server.WriteLeaderboardRecord(board, me, 1);
    const json after = List(board);
    ASSERT_EQ(after.at("records").size(), 1u);
    EXPECT_EQ(after.at("records")[0].at("score"), "1");
    EXPECT_EQ(after.at("records")[0].at("rank"), "1");
}

TEST_F(LeaderboardSeedTest, AFinishedMatchAddsToTheBoards) {
    const auto score = [&](const std::string& board, const std::string& owner) -> std::int64_t {
        const json listed = List(board, "limit=1&owner_ids=" + owner);
        if (!listed.contains("owner_records")) return -1;  // not listed
        return std::stoll(listed.at("owner_records")[0].at("score").get<std::string>());
    };
    const std::string ali = server.CreateDeviceAccount("device-ali", "ali");
    const std::string bob = server.CreateDeviceAccount("device-bob", "bob");
    testkit::MatchEndSeat won{
        .userId = ali, .table = "city1", .place = 1, .trueAnswers = 3, .kicks = 2, .prize = 90};
    testkit::MatchEndSeat lost{.userId = bob, .table = "city1", .trueAnswers = 1};
    testkit::MatchEndSeat eventWin{.userId = bob, .table = "event1", .event = true, .place = 1};
    testkit::LeaderboardSeed::RecordMatch(server, {won, lost});
    testkit::LeaderboardSeed::RecordMatch(server, {won, eventWin});
    struct {
        const char* board;
        const std::string& owner;
        std::int64_t score;
    } const cases[] = {
        {"allWin", ali, 2},
        {"allWinDaily", ali, 2},
        {"allWinWeekly", ali, 2},
        {"truAnswer", ali, 6},
        {"kickPlayer", ali, 4},
        {"global", ali, 180},
        {"truAnswer", bob, 1},
        // An event win is no win on the boards, and a zero lists nobody.
        {"allWin", bob, -1},
        {"kickPlayer", bob, -1},
        {"global", bob, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(score(c.board, c.owner), c.score) << c.board;
}

TEST(LeaderboardPeriodTest, EndsAtTheNextMidnightOrMondayUtc) {
    using testkit::standin::Board;
    Board daily, weekly, never, early;
    daily.reset = "daily";
    weekly.reset = "weekly";
    early.reset = "weekly";
    early.resetAt = 1798700000;
    struct {
        const char* what;
        const Board& board;
        std::int64_t now, end;
    } const cases[] = {
        // 2026-12-31T10:00:00Z, a Thursday.
        {"daily", daily, 1798711200, 1798761600},
        {"weekly from a Thursday", weekly, 1798711200, 1799020800},
        // 2027-01-04T00:00:00Z, a Monday: its own period runs a whole week.
        {"weekly at Monday midnight", weekly, 1799020800, 1799625600},
        {"daily at midnight", daily, 1798761600, 1798848000},
        {"never resets", never, 1798711200, 0},
        {"a test's reset still ahead", early, 1798600000, 1798700000},
        {"a test's reset gone by", early, 1798711200, 1799020800},
    };
    for (const auto& c : cases)
        EXPECT_EQ(testkit::standin::PeriodEnd(c.board, c.now), c.end) << c.what;
}

}  // namespace
}  // namespace servertest
