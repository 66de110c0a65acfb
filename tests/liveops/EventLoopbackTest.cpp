// Both event screens against the stand-in server's live-ops keeper over loopback: the load hands
// them the events, match ends reach the keeper as the game master reports them, and claims,
// spins and retries change the server's wallet and the mirror alike.
#include "liveops/EventManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "EventFixture.h"
#include "core/SessionWorld.h"
#include "liveops/MissionManager.h"
#include "testkit/server/LiveOpsHandlers.h"

namespace forest::eventtest {
namespace {

// Every test builds its own world from this, so wallets and event progress do not carry over. The
// base brings the server, session and menu; it is constructed first, which is why `keeper` can
// take `server` in its initialiser.
struct EventLoopback : sessiontest::SessionWorld {
    testkit::LiveOpsHandlers keeper{server};
    EventManager* ladder = nullptr;
    EventManagerVer2* items = nullptr;
    MissionManager* mission = nullptr;
    // Both copies are taken by member initialisers, before the constructor body writes to the
    // shared ports and slots, so the destructor can put back what was there before.
    EventPorts savedPorts = EventPorts::Current();
    EventLoadSlots savedSlots = EventLoadSlots::Current();
    std::vector<int> turns;
    int failedTurns = 0;

    // The slots and ports are filled before Login, because the load hands the events to whatever
    // the slots return. The tests rely on this: they read `activeEvent` straight after
    // construction without fetching anything.
    EventLoopback() {
        engine::Localization::SetLanguage("Persian");
        BuildScreens(ladder, items);
        mission = MakeMission();
        EventLoadSlots::Current().mission = []() -> MissionLoadOwner* {
            return MissionManager::Instance();
        };
        EventLoadSlots::Current().winLadder = []() -> WinLadderLoadOwner* {
            return EventManager::Instance();
        };
        EventLoadSlots::Current().itemEvent = []() -> ItemEventLoadOwner* {
            return EventManagerVer2::Instance();
        };
        auto& ports = EventPorts::Current();
        // Takes the place of the wheel: it notes the amount paid and hides the loading cover
        // itself.
        ports.wheelTurn = [this](EventScreenId, int rewarded) {
            turns.push_back(rewarded);
            menu->HideLoading();
        };
        ports.wheelFailed = [this](EventScreenId) { ++failedTurns; };
        // The tests jump the server clock by up to seven days, so the token has to outlive that or
        // the later requests would run on an expired login.
        server.SetTokenLifetime(std::chrono::hours(24 * 30));
        Login();
    }
    // The wheel ports capture `this`, so leaving them installed would hand the next test a pointer
    // to a destroyed world.
    ~EventLoopback() {
        EventPorts::Current() = savedPorts;
        EventLoadSlots::Current() = savedSlots;
    }
    std::string User() const { return session->Session->UserId(); }
    // Reads the wallet on the server's side, so a test can compare it with the mirror in
    // CurancyManager. A key the wallet lacks reads as 0.
    double Server(const char* key) const {
        return nlohmann::json::parse(server.WalletOf(User())).value(key, 0.0);
    }
    // A finished match as the game master reports it, then the lobby's refresh of both events.
    void Match(const char* table, int place, int picked = 0) {
        testkit::MatchEndSeat seat;
        seat.userId = User();
        seat.table = table;
        seat.place = place;
        seat.items = picked;
        // The result has to be with the keeper before the refreshes ask for it, otherwise they
        // would bring back the old progress.
        keeper.RecordMatch({seat});
        Await(session->GetMissionAfterReward());
        // An event whose `activeEvent` is off is not asked about again, so after its window has
        // ended a match leaves the screen as it was.
        if (ladder->activeEvent) Await(session->GetEventAfterGame());
        if (items->activeEvent) Await(session->GetEventAfterGameVer2());
    }
    // Settle lets the claim's request and reply finish, so the caller can check the wallet on the
    // next line.
    void Claim(EventReward& slot) {
        slot.getReward1();
        Settle();
    }
};

TEST(EventLoopback, LadderWinClaimSpinAndRetry) {
    EventLoopback w;
    EventManager& e = *w.ladder;
    ASSERT_TRUE(e.activeEvent);
    EXPECT_EQ(e.eventTable, "event1");
    EXPECT_TRUE(On(e.playGame));
    EXPECT_EQ(Text(e.rewardText), "500 سکه");  // slot 1 is the current goal

    // First place counts as a win. One win opens slot 1 and moves the goal label on to slot 2, the
    // wheel.
    w.Match("event1", 1);
    EXPECT_EQ(e.myValue, 1);
    EXPECT_TRUE(On(e.reward[0]->rewardButton1));
    EXPECT_EQ(Text(e.rewardText), "گردونه شانس");

    // Later checks are differences from this balance: the claim adds 500, then the wheel adds 150,
    // which makes gold + 650.
    const double gold = w.Server("gold");
    EXPECT_DOUBLE_EQ(CurancyManager::Instance()->coin, gold);
    w.Claim(*e.reward[0].TryGet());
    EXPECT_DOUBLE_EQ(w.Server("gold"), gold + 500);
    EXPECT_DOUBLE_EQ(CurancyManager::Instance()->coin, w.Server("gold"));
    EXPECT_TRUE(On(e.reward[0]->tik1));
    EXPECT_FALSE(On(e.reward[0]->rewardButton1));

    // The spin slot opens the wheel; its turn pays once.
    w.Match("event1", 1);
    w.Claim(*e.reward[1].TryGet());
    EXPECT_TRUE(On(e.spin));
    e.GetDailySpin(2);
    w.Settle();
    EXPECT_EQ(w.turns, (std::vector<int>{150}));
    EXPECT_DOUBLE_EQ(w.Server("gold"), gold + 650);
    // A second turn for the same slot has to fail without paying: `turns` keeps its one entry, the
    // failure port is called once and the balance stays at gold + 650.
    e.GetDailySpin(2);
    w.Settle();
    EXPECT_EQ(w.turns.size(), 1u);
    EXPECT_EQ(w.failedTurns, 1);
    EXPECT_DOUBLE_EQ(w.Server("gold"), gold + 650);

    // Three losses offer the retry; a double tap spends the tickets once.
    for (int i = 0; i < 3; ++i) w.Match("event1", 2);
    EXPECT_TRUE(On(e.playAgain));
    const double tickets = w.Server("ticket");
    ASSERT_GE(tickets, 1);
    EXPECT_DOUBLE_EQ(CurancyManager::Instance()->ticket, tickets);
    // Both taps come before Settle, so the second one meets a request still in flight. One ticket
    // goes, not two.
    e.TryAgain();
    e.TryAgain();
    w.Settle();
    EXPECT_DOUBLE_EQ(w.Server("ticket"), tickets - 1);
    EXPECT_DOUBLE_EQ(CurancyManager::Instance()->ticket, tickets - 1);
    EXPECT_TRUE(On(e.playGame));
    EXPECT_FALSE(On(e.playAgain));
    // The ladder had two wins from the matches above; this retry starts it again from zero.
    EXPECT_EQ(e.myValue, 0);
}

TEST(EventLoopback, ItemsCountUntilTheWindowEnds) {
    EventLoopback w;
    EventManagerVer2& e = *w.items;
    ASSERT_TRUE(e.activeEvent);
    // Items count whatever the place: second place with 4 picked gives 4.
    w.Match("city1", 2, 4);
    EXPECT_EQ(e.myValue, 4);
    EXPECT_EQ(Text(e.itemText), "4 عدد");

    // Moves the server past the end of both windows. The screens learn of it from the two
    // refreshes below, so `activeEvent` turns off with the reply and not with the clock.
    w.server.AdvanceClock(std::chrono::hours(24 * 7));
    w.Await(w.session->GetEventAfterGameVer2());
    w.Await(w.session->GetEventAfterGame());
    EXPECT_FALSE(e.activeEvent);
    EXPECT_TRUE(On(e.ended));
    EXPECT_EQ(Text(e.timer), EventManagerVer2::kEndText);
    EXPECT_TRUE(On(w.ladder->ended));

    w.Match("city1", 1, 3);  // no refresh follows and the keeper counts nothing
    EXPECT_EQ(w.keeper.ProgressOf(w.User()).items, 4);
    EXPECT_EQ(e.myValue, 4);
}

TEST(EventLoopback, MissionOverTwoGamesItsCoinsItsSpinAndTheNextMission) {
    EventLoopback w;
    MissionManager& m = *w.mission;
    ASSERT_TRUE(m.generate);
    EXPECT_EQ(Text(m.title), "2 بار بازی کن! ");
    EXPECT_EQ(Text(m.reward[0]), "100 سکه");
    EXPECT_EQ(Text(m.reward[1]), "گردونه شانس");
    EXPECT_TRUE(m._timerShow);

    // The mission asks for two games, yet the first one already opens the first reward, and
    // `_sumAlert` counts that one open reward.
    w.Match("city1", 2);
    EXPECT_TRUE(On(m.rewardButton[0]));
    EXPECT_EQ(m._sumAlert, 1);
    const double gold = w.Server("gold");
    m.getReward1();
    w.Settle();
    EXPECT_DOUBLE_EQ(w.Server("gold"), gold + 100);
    EXPECT_DOUBLE_EQ(CurancyManager::Instance()->coin, w.Server("gold"));
    EXPECT_TRUE(On(m.tik[0]));

    w.Match("city1", 2);
    EXPECT_EQ(Text(m.textBar), "2");
    m.getReward2();
    w.Settle();
    EXPECT_TRUE(On(m.spin));
    // Each turn is settled before the next, so the second is refused as already used and not as a
    // double tap. Coins: 100 from the claim plus 50 from the wheel give gold + 150.
    m.GetDailySpin(0);
    w.Settle();
    m.GetDailySpin(0);
    w.Settle();
    EXPECT_EQ(w.turns, (std::vector<int>{50}));
    EXPECT_EQ(w.failedTurns, 1);
    EXPECT_DOUBLE_EQ(w.Server("gold"), gold + 150);

    // Past its end the countdown asks for the next mission.
    w.server.AdvanceClock(std::chrono::hours(25));
    // Moving the server clock does not move the screen's own count, which is in seconds. One
    // second before the end, a run of 1.1 seconds is enough to cross it.
    m.startTime = m.endTime - 1;
    w.h.RunFor(1.1);
    w.Settle();
    EXPECT_EQ(Text(m.title), "1 بازی ،نفر اول شو! ");
    EXPECT_EQ(Text(m.textBar), "0");
    EXPECT_TRUE(m._timerShow);
    EXPECT_EQ(Text(m.reward[0]), "100 سکه");  // the first mission's labels stay
}

}  // namespace
}  // namespace forest::eventtest
