// The stand-in server's live-ops keeper called directly: slot states as runs climb, matches
// counted only on the event's table while it runs, claims and spins once each, retries that
// restart or continue a run, and windows the server clock crosses.
#include "testkit/server/LiveOpsHandlers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "testkit/server/StandInServer.h"

namespace testkit {
namespace {

using json = nlohmann::json;

// One live-ops keeper with one signed-in account, built afresh in each test. The order of the
// members matters: the keeper and the account are both made from the server, so the server must
// come first, and it is destroyed last.
struct Keeper {
    StandInServer server;
    LiveOpsHandlers keeper{server, std::string(FOREST_ASSETS_DIR) + "/devserver"};
    std::string user = server.CreateDeviceAccount("liveops-device-0001");

    // The ten tickets are what the retry test pays from: 10 - 4 leaves 6, then 6 - 1 leaves 5.
    Keeper() { server.SetWallet(user, R"({"gold": 0, "ticket": 10})"); }
    // Runs one RPC as the account. A refused claim still comes back with code 0 and kRefused as
    // its payload, so a non-zero code here is a test failure; the null value returned then makes
    // the caller's comparison fail too, without parsing an error text as JSON.
    json Call(const std::string& id, const json& payload = json::object()) {
        RpcReply reply = keeper.Handle(id, user, payload.dump());
        EXPECT_EQ(reply.code, 0) << id << ": " << reply.message;
        return reply.code == 0 ? json::parse(reply.payload) : json();
    }
    // A key the wallet lacks reads as 0, so a zero does not prove the key exists.
    std::int64_t Wallet(const char* key) const {
        return json::parse(server.WalletOf(user)).value(key, std::int64_t{0});
    }
    // Reports the end of a match with this one seat in it, straight to the keeper and without
    // playing anything.
    void Match(const char* table, int place, int items = 0) {
        MatchEndSeat seat;
        seat.userId = user;
        seat.table = table;
        seat.place = place;
        seat.items = items;
        keeper.RecordMatch({seat});
    }
    // Joins the slot states into one string, a letter for each of rew1, rew2 and so on up to the
    // first missing number, with "-" for an empty state. "rp----" thus means six slots: the first
    // reached, the second next in line, the rest untouched.
    std::string States(const char* rpc = "getEventNew") {
        const json mine = Call(rpc)["myData"];
        std::string s;
        for (int k = 1; mine.contains("rew" + std::to_string(k)); ++k) {
            const std::string v = mine["rew" + std::to_string(k)];
            s += v.empty() ? "-" : v;
        }
        return s;
    }
};

const json kRefused = {{"Error", "error"}};

// The first slot starts as p, and a win on event1 turns it to r and passes the p on. The city1 win
// must leave no trace: one counted win gives "rp----", where two would give "rrp---".
TEST(StandInLiveOps, LadderSlotsFollowWinsOnTheEventTableOnly) {
    Keeper k;
    const json first = k.Call("getEventNew");
    EXPECT_EQ(first["data"]["Status"], true);
    EXPECT_EQ(first["data"]["Table"], "event1");
    EXPECT_EQ(first["data"]["rew1"], "Gold-500");
    // The start lies strictly before the server's time, so the event is already running for a new
    // account and the matches below can count.
    EXPECT_LT(first["data"]["StartTime"].get<std::int64_t>(), first["nowTime"].get<std::int64_t>());
    EXPECT_EQ(k.States(), "p-----");

    k.Match("city1", 1);  // not the event's table
    k.Match("event1", 1);
    EXPECT_EQ(k.States(), "rp----");
    // Second place counts as a loss and not as a missing result: after this pair the run holds 2
    // wins and 1 loss.
    k.Match("event1", 2);
    k.Match("event1", 1);
    const json mine = k.Call("getEventNew")["myData"];
    EXPECT_EQ(mine["v"], 2);
    EXPECT_EQ(mine["lose"], 1);
    EXPECT_EQ(k.States(), "rrp---");
}

TEST(StandInLiveOps, ClaimsPayOnceAndOnlyWhenReached) {
    Keeper k;
    EXPECT_EQ(k.Call("collectRewardEvent", {{"MisNumber", "rew1"}}), kRefused);  // not reached
    // Sets the run directly; counters not named here take their defaults. Four wins reach slots 1
    // to 3 but not slot 4, as "crcp--" shows below, so the slots do not simply ask for one more
    // win each.
    k.keeper.SetProgress(k.user, {.wins = 4});
    // The extra parentheses around the expected value are needed because the macro would otherwise
    // split it at the commas inside the braces.
    EXPECT_EQ(k.Call("collectRewardEvent", {{"MisNumber", "rew1"}}),
              (json{{"item", {{"Gold", 500}}}}));
    EXPECT_EQ(k.Wallet("gold"), 500);
    EXPECT_EQ(k.Call("collectRewardEvent", {{"MisNumber", "rew1"}}), kRefused);
    EXPECT_EQ(k.Wallet("gold"), 500);
    // A dice reward goes to the account's storage and not to the wallet, so the stored object is
    // what has to be checked. Slot 2 is skipped on purpose of the check: slots can be claimed out
    // of order.
    EXPECT_EQ(k.Call("collectRewardEvent", {{"MisNumber", "rew3"}}),
              (json{{"item", {{"Dice", "Dice4"}, {"Sum", -1}}}}));
    const auto stored = k.server.ReadStorageObject(k.user, "DiceInv", "Dice4");
    ASSERT_TRUE(stored);
    EXPECT_EQ(json::parse(*stored)["sum"], -1);
    EXPECT_EQ(k.States(), "crcp--");
    // An unknown slot and a slot name of the wrong type get the ordinary refusal, not an RPC
    // error, which Call would report.
    EXPECT_EQ(k.Call("collectRewardEvent", {{"MisNumber", "rew9"}}), kRefused);
    EXPECT_EQ(k.Call("collectRewardEvent", {{"MisNumber", 1}}), kRefused);
}

TEST(StandInLiveOps, ASpinSlotLeavesOneTurnOfItsKey) {
    Keeper k;
    k.keeper.SetProgress(k.user, {.wins = 2});
    // No turn is pending before the claim.
    EXPECT_EQ(k.Call("getDailySpineEvent", {{"reward", "3"}, {"MisNumber", "rew2"}}), kRefused);
    EXPECT_EQ(k.Call("collectRewardEvent", {{"MisNumber", "rew2"}}),
              (json{{"item", {{"Spiner", true}}}}));
    // The three refusals here are a reward sent as a number, a reward off the wheel and a slot
    // with no pending turn. None of them may use up the turn, since the proper call after them
    // still has to pay.
    EXPECT_EQ(k.Call("getDailySpineEvent", {{"reward", 3}, {"MisNumber", "rew2"}}), kRefused);
    EXPECT_EQ(k.Call("getDailySpineEvent", {{"reward", "9"}, {"MisNumber", "rew2"}}), kRefused);
    EXPECT_EQ(k.Call("getDailySpineEvent", {{"reward", "3"}, {"MisNumber", "rew1"}}), kRefused);
    const json paid = k.Call("getDailySpineEvent", {{"reward", "3"}, {"MisNumber", "rew2"}});
    ASSERT_TRUE(paid.contains("Gold"));
    // The amount itself is left open; it must be positive and equal the whole wallet, which held
    // no gold before.
    EXPECT_GT(paid["Gold"].get<std::int64_t>(), 0);
    EXPECT_EQ(k.Wallet("gold"), paid["Gold"].get<std::int64_t>());
    EXPECT_EQ(k.Call("getDailySpineEvent", {{"reward", "3"}, {"MisNumber", "rew2"}}), kRefused);

    // The collection event's spin slot is found when the ladder has none of that key.
    k.keeper.SetProgress(k.user, {.wins = 2, .items = 60});
    // Both events name a slot rew2. No ladder claim follows the new progress, so the turn spun
    // below comes from this collection claim.
    EXPECT_EQ(k.Call("collectRewardEventVer2", {{"MisNumber", "rew2"}}),
              (json{{"item", {{"Spiner", true}}}}));
    EXPECT_TRUE(
        k.Call("getDailySpineEvent", {{"reward", "1"}, {"MisNumber", "rew2"}}).contains("Gold"));
}

// A run ends at its third loss. Four tickets then clear the losses and keep the wins, while one
// ticket clears both.
TEST(StandInLiveOps, RetryAfterTheThirdLossRestartsOrContinues) {
    Keeper k;
    k.keeper.SetProgress(k.user, {.wins = 3, .losses = 2});
    EXPECT_EQ(k.Call("TryAgainEvent", {{"ticket", 1}}), kRefused);  // the run is not over
    // Third place is the third loss here, so the win reported after it must leave the count at 3.
    k.Match("event1", 3);
    k.Match("event1", 1);  // an ended run counts no more
    EXPECT_EQ(k.keeper.ProgressOf(k.user).wins, 3);
    EXPECT_EQ(k.Call("TryAgainEvent", {{"ticket", 2}}), kRefused);  // neither price
    EXPECT_EQ(k.Call("TryAgainEvent", {{"ticket", 4}}), (json{{"status", 4}}));
    // 10 - 4 = 6, which also shows that the two refused calls before took no tickets.
    EXPECT_EQ(k.Wallet("ticket"), 6);
    EXPECT_EQ(k.keeper.ProgressOf(k.user).wins, 3);
    EXPECT_EQ(k.keeper.ProgressOf(k.user).losses, 0);
    EXPECT_EQ(k.Call("TryAgainEvent", {{"ticket", 1}}), kRefused);  // running again

    k.keeper.SetProgress(k.user, {.wins = 3, .losses = 3});
    EXPECT_EQ(k.Call("TryAgainEvent", {{"ticket", 1}}), (json{{"status", 1}}));
    EXPECT_EQ(k.keeper.ProgressOf(k.user).wins, 0);
    EXPECT_EQ(k.Wallet("ticket"), 5);

    // The run is over and the price is valid, so the empty wallet is the one thing left to refuse.
    k.server.SetWallet(k.user, R"({"gold": 0, "ticket": 0})");
    k.keeper.SetProgress(k.user, {.losses = 3});
    EXPECT_EQ(k.Call("TryAgainEvent", {{"ticket", 1}}), kRefused);
}

// Items add up at any place and on a table that is not the ladder's: 7 + 5 = 12, enough for the
// first of five slots.
TEST(StandInLiveOps, ItemsCountWhileTheCollectionRunsAndTheClockEndsBoth) {
    Keeper k;
    k.Match("city2", 2, 7);
    EXPECT_EQ(k.Call("getEventVer2")["myData"]["item"], 7);
    k.Match("city2", 1, 5);
    EXPECT_EQ(k.States("getEventVer2"), "rp---");

    // A week passes the end of both events. The next two matches would add 5 items and a ladder
    // win, yet the totals stay at 12 and 0, and both events can still be read.
    k.server.AdvanceClock(std::chrono::hours(24 * 7));
    k.Match("city2", 1, 5);
    k.Match("event1", 1);
    const json items = k.Call("getEventVer2");
    EXPECT_EQ(items["myData"]["item"], 12);
    EXPECT_LE(items["data"]["EndTime"].get<std::int64_t>(), items["nowTime"].get<std::int64_t>());
    EXPECT_EQ(k.Call("getEventNew")["myData"]["v"], 0);
}

TEST(StandInLiveOps, MissionsAdvanceByKindPayOnceAndFollowInTurn) {
    Keeper k;
    json m = k.Call("getMission");
    EXPECT_EQ(m["mission"]["miss"], "2,0,2");
    // Measured on the first reply, as the mission is handed out, so the full length is still
    // ahead.
    EXPECT_EQ(m["mission"]["time"].get<std::int64_t>() - m["time"].get<std::int64_t>(),
              LiveOpsHandlers::kMissionMs);
    EXPECT_EQ(m["mission"]["status1"], "");
    k.Match("city4", 3);  // any table, any place: one game
    m = k.Call("getMission");
    EXPECT_EQ(m["mis"]["v"], 1);
    EXPECT_EQ(m["mission"]["status1"], "r");  // ceil(1 x 2 / 3) = 1
    EXPECT_EQ(m["mission"]["status2"], "");
    EXPECT_EQ(k.Call("collectRewardMission", {{"MisNumber", "mis2"}}), kRefused);
    EXPECT_EQ(k.Call("collectRewardMission", {{"MisNumber", "mis1"}}),
              (json{{"item", {{"Gold", 100}}}}));
    EXPECT_EQ(k.Call("collectRewardMission", {{"MisNumber", "mis1"}}), kRefused);
    EXPECT_EQ(k.Wallet("gold"), 100);

    // The second game reaches mis2, which was refused after one game.
    k.Match("city1", 1);
    EXPECT_EQ(k.Call("collectRewardMission", {{"MisNumber", "mis2"}}),
              (json{{"item", {{"Spiner", true}}}}));
    // The spin's 100 comes on top of the 100 claimed from mis1, hence the 200 below.
    EXPECT_EQ(k.Call("getDailySpineMission", {{"reward", "2"}, {"MisNumber", "mis2"}}),
              (json{{"Gold", 100}}));
    EXPECT_EQ(k.Call("getDailySpineMission", {{"reward", "2"}, {"MisNumber", "mis2"}}), kRefused);
    EXPECT_EQ(k.Wallet("gold"), 200);

    // The next mission only once this one has ended.
    EXPECT_EQ(k.Call("setNewMission")["mission"]["miss"], "2,0,2");
    // 25 hours pass the mission's end; before that, setNewMission gave the same mission back.
    k.server.AdvanceClock(std::chrono::hours(25));
    k.Match("city1", 1);  // after the end: not counted
    m = k.Call("setNewMission");
    EXPECT_EQ(m["mission"]["miss"], "1,0,1");
    EXPECT_EQ(m["mis"]["v"], 0);
    EXPECT_EQ(m["mission"]["status1"], "");
    k.Match("city1", 2);  // kind 1 counts first places only
    EXPECT_EQ(k.Call("getMission")["mis"]["v"], 0);
    k.Match("city1", 1);
    EXPECT_EQ(k.Call("getMission")["mis"]["v"], 1);
}

}  // namespace
}  // namespace testkit
