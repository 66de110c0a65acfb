// The stand-in server's gift RPCs, called directly on its own clock: opening times and their
// refusals, the wheel's prize by segment, the codes' rules, and the calendar's due day.
#include "testkit/server/GiftHandlers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "testkit/server/StandInServer.h"

namespace testkit {
namespace {

using json = nlohmann::json;
using std::chrono::hours;

// Root of the data set the handlers read their prizes, codes and opening times from; the figures
// the tests expect come out of it.
std::string DataSet() {
    return std::string(FOREST_ASSETS_DIR) + "/devserver";
}

// A server, its gift handlers and one signed-up player, with calls going straight to the handlers.
// Member order matters: gifts is built from server, and user is filled by calling it, so server
// has to come first.
struct Account {
    StandInServer server;
    GiftHandlers gifts{server, DataSet()};
    std::string user = server.CreateDeviceAccount("gift-device-0001");

    // Gold starts at 0, so a later balance is simply the sum of what the claims paid.
    Account() { server.SetWallet(user, R"({"gold": 0})"); }
    // Returns the reply unchecked, for the tests that expect a refusal and look at its code.
    RpcReply Raw(const std::string& id, const std::string& payload = "") {
        return gifts.Handle(id, user, payload);
    }
    json Call(const std::string& id, const json& payload = nullptr) {
        // A null payload goes out as an empty string; dump() would have sent the text "null"
        // instead.
        RpcReply reply = Raw(id, payload.is_null() ? "" : payload.dump());
        EXPECT_EQ(reply.code, 0) << id << ": " << reply.message;
        // A failed call gives back a null value, so an error reply is not parsed as JSON after the
        // expectation has already reported it.
        return reply.code == 0 ? json::parse(reply.payload) : json();
    }
    std::int64_t Gold() const {
        return json::parse(server.WalletOf(user))["gold"].get<std::int64_t>();
    }
    // Scaled from seconds to milliseconds, the unit of the times in the replies.
    std::int64_t Now() const { return server.NowUnix() * 1000; }
    // `id`'s reply, with the server time before and after it (the clock is real between moves).
    json Timed(const std::string& id, std::int64_t& before, std::int64_t& after) {
        // Reading the clock on both sides gives a range that the handler's own reading must fall
        // in; an exact comparison could fail when the clock ticks in between.
        before = Now();
        json reply = Call(id);
        after = Now();
        return reply;
    }
    void Advance(hours h) { server.AdvanceClock(h); }
};

TEST(StandInGifts, ANewAccountStartsFromTheDataSetTimes) {
    Account a;
    std::int64_t before = 0, after = 0;
    const json reply = a.Timed("getDailyGift", before, after);
    const std::int64_t now = reply["nowTime"].get<std::int64_t>();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    // An opening time at or before nowTime means the coins can be claimed at once.
    EXPECT_LE(reply["value"]["dailyCoin"].get<std::int64_t>(), now);
    // The spin opens two hours (7,200,000 ms) and the video one hour (3,600,000 ms) after the
    // reply's own nowTime, so both are compared exactly.
    EXPECT_EQ(reply["value"]["dailySpin"].get<std::int64_t>(), now + 7'200'000);
    EXPECT_EQ(reply["value"]["dailyCoinVideo"].get<std::int64_t>(), now + 3'600'000);
}

TEST(StandInGifts, CoinClaimsCreditAndOpenAgainAfterTheirWait) {
    Account a;
    a.Call("getDailyGift");
    std::int64_t before = 0, after = 0;
    const json claim = a.Timed("getDailyCoinReward", before, after);
    EXPECT_EQ(claim["Gold"], "100");
    EXPECT_EQ(a.Gold(), 100);
    // The claim answers with the next opening time. Taking one day off it gives the moment the
    // server used for the claim, which must lie between the two readings.
    const auto next = claim["value"]["dailyCoin"].get<std::int64_t>() - GiftHandlers::kDayMs;
    EXPECT_GE(next, before);
    EXPECT_LE(next, after);
    EXPECT_EQ(a.Raw("getDailyCoinReward").code, 9);  // not open again yet
    EXPECT_EQ(a.Raw("getDailyVideo").code, 9);       // the video opens in an hour

    a.Advance(hours(1));
    const json video = a.Timed("getDailyVideo", before, after);
    EXPECT_EQ(video["Gold"], "50");
    // The same check with the video's shorter wait of one hour.
    const auto nextVideo = video["value"]["dailyCoinVideo"].get<std::int64_t>() - 3'600'000;
    EXPECT_GE(nextVideo, before);
    EXPECT_LE(nextVideo, after);
    // One hour has already passed, so 23 more make the 24 that the coins need.
    a.Advance(hours(23));
    a.Call("getDailyCoinReward");
    // 100 for the first coins, 50 for the video and 100 for the second coins.
    EXPECT_EQ(a.Gold(), 250);
}

TEST(StandInGifts, TheWheelPaysItsOwnPrizeForTheSegment) {
    Account a;
    EXPECT_EQ(a.Raw("getDailySpine", R"({"reward":3})").code, 9);  // opens in two hours
    a.Advance(hours(2));
    // The reward has to be a JSON integer within the wheel: 0 and 9 fall outside, "3" is a string,
    // and 3.0 is refused although its value is whole. These answer code 3, while a wheel that is
    // not open answers 9.
    for (const char* bad : {R"({"reward":0})", R"({"reward":9})", R"({"reward":"3"})",
                            R"({"reward":3.0})", R"({"reward":2.5})", R"({})", "nonsense"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(a.Raw("getDailySpine", bad).code, 3);
    }
    // The refused payloads above did not use up the spin, so this first valid one still pays.
    const json spin = a.Call("getDailySpine", {{"reward", 3}, {"Gold", 99999}});
    EXPECT_EQ(spin["Gold"], "150");  // the data set's third prize, not what the client says
    // endTime is the length of the wait, a whole day in milliseconds, and not a point in time like
    // the values in getDailyGift.
    EXPECT_EQ(spin["endTime"], GiftHandlers::kDayMs);
    EXPECT_EQ(a.Gold(), 150);
    EXPECT_EQ(a.Raw("getDailySpine", R"({"reward":3})").code, 9);
    EXPECT_GT(a.Call("getDailyGift")["value"]["dailySpin"].get<std::int64_t>(), a.Now());
}

TEST(StandInGifts, CodesAreValidOnceWithinTheirWindow) {
    Account a;
    // The cases share one account and run in order: the first uses up WELCOME500, which is why the
    // same code then answers "used". The last two show that letter case and a leading space count
    // when a code is matched.
    struct Case {
        const char* code;
        const char* answer;
    } cases[] = {{"WELCOME500", R"({"Gold":"500"})"},
                 {"WELCOME500", R"({"Error":"used"})"},
                 {"SUMMER", R"({"Error":"no Time"})"},
                 {"welcome500", R"({"Error":"no Code"})"},
                 {" WELCOME500", R"({"Error":"no Code"})"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Call also expects code 0, so a rejected code is an ordinary reply with an Error field,
        // not a failed call.
        EXPECT_EQ(a.Call("GetGift", {{"code", c.code}}), json::parse(c.answer));
    }
    EXPECT_EQ(a.Call("GetGift", {{"code", 5}}), json::parse(R"({"Error":"error"})"));
    // Only the first case paid; the repeated and rejected codes added nothing.
    EXPECT_EQ(a.Gold(), 500);
    // Another player may use it too; a code expires with the clock.
    const std::string other = a.server.CreateDeviceAccount("gift-device-0002");
    // Use is recorded per player. Handle is called directly here because Raw and Call are tied to
    // the first account.
    EXPECT_EQ(
        json::parse(a.gifts.Handle("GetGift", other, R"({"code":"WELCOME500"})").payload)["Gold"],
        "500");
    // Eight days on, NEWYEAR is outside its window and gets the same answer as SUMMER did.
    a.Advance(hours(24 * 8));
    EXPECT_EQ(a.Call("GetGift", {{"code", "NEWYEAR"}}), json::parse(R"({"Error":"no Time"})"));
}

TEST(StandInGifts, TheCalendarGrantsTheDueDayOnly) {
    Account a;
    // The data set's account claimed day 2 exactly a day ago: day 3 is due a moment later.
    const json first = a.Call("get7DailyGift");
    EXPECT_EQ(first["value"]["day"], 2);
    // The stored claim is exactly kDayMs old at this reply, so the extra second below carries the
    // clock past the full day.
    EXPECT_EQ(first["value"]["time"].get<std::int64_t>(),
              first["nowTime"].get<std::int64_t>() - GiftHandlers::kDayMs);
    a.server.AdvanceClock(std::chrono::seconds(1));
    EXPECT_EQ(a.Call("get7DailyReward")["day"], 3);
    const auto pet = a.server.ReadStorageObject(a.user, "PetInv", "Pet2");
    ASSERT_TRUE(pet);
    // Day 3's gift is ten of Pet2, written to the player's stored inventory.
    EXPECT_EQ(json::parse(*pet)["sum"], 10);
    // Granting day 3 restarts the wait, so a second call straight after it is turned down and
    // grants nothing.
    EXPECT_EQ(a.Call("get7DailyReward"), json::parse(R"({"Error":"notDue"})"));
    // 25 hours clears the one-day wait with an hour to spare.
    a.Advance(hours(25));
    EXPECT_EQ(a.Call("get7DailyReward")["day"], 4);
    // The wallet began at 0, so the two calendar days together have paid 500.
    EXPECT_EQ(a.Gold(), 500);
    const json state = a.Call("get7DailyGift");
    EXPECT_EQ(state["value"]["day"], 4);
    // The recorded claim time must not lie in the future and must be less than a day old, which
    // shows that it moved on with day 4.
    EXPECT_LE(state["value"]["time"].get<std::int64_t>(), state["nowTime"].get<std::int64_t>());
    EXPECT_GT(state["value"]["time"].get<std::int64_t>(),
              state["nowTime"].get<std::int64_t>() - GiftHandlers::kDayMs);
}

}  // namespace
}  // namespace testkit
