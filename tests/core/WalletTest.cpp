// The wallet: count-ups on the virtual clock, charges, balance checks, analytics, the prize at
// login and after a match, and the settlement of owed offline fees with the server.
#include "core/CurancyManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Loopback.h"
#include "core/RewardBurst.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/RtlText.h"
#include "engine/Time.h"
#include "platform/Analytics.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

// A balance label that keeps every text written into it, with the virtual time of the write.
class RecordingText : public engine::RtlText {
  public:
    std::vector<std::pair<double, std::string>> writes;
    void SetText(std::string text) override {
        // The text is copied into the record first, because the next call moves it away.
        writes.emplace_back(engine::Time::time(), text);
        RtlText::SetText(std::move(text));
    }
    // Drops the times, so a test can compare the whole sequence of labels with a plain list of
    // strings.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& w : writes) out.push_back(w.second);
        return out;
    }
};

// Each 0.3 s wait ends on the first frame at or after it: over eleven waits the count may lag by
// up to eleven frames.
constexpr double kFrame = 0.01;
// 12 * 0.01 gives 0.12 s: one frame more than eleven waits can lose.
constexpr double kLag = 12 * kFrame;

// Wires a wallet to recording labels and to two popups. Each test declares it after its Harness,
// so the objects are created in the scene of that test. The pointers are plain references; nothing
// here deletes the objects.
struct Bars {
    CurancyManager* wallet = nullptr;
    RecordingText* gold = nullptr;
    RecordingText* ticket = nullptr;
    RecordingText* inGame = nullptr;

    Bars() {
        // Analytics events are kept statically, outside the wallet. Without this, events of an
        // earlier test or table case would spoil the exact counts checked below.
        platform::Analytics::Clear();
        auto* go = engine::GameObject::Create("wallet");
        wallet = go->AddComponent<CurancyManager>();
        gold = engine::GameObject::Create("gold")->AddComponent<RecordingText>();
        ticket = engine::GameObject::Create("ticket")->AddComponent<RecordingText>();
        inGame = engine::GameObject::Create("gold in game")->AddComponent<RecordingText>();
        wallet->goldText = gold;
        wallet->ticketText = ticket;
        wallet->goldTextInGame.push_back(inGame);
        wallet->noCurrency = engine::GameObject::Create("noCurrency");
        wallet->noTicket = engine::GameObject::Create("noTicket");
        // Both popups start hidden, so a popup found active later was opened by the balance check
        // under test.
        wallet->noCurrency->SetActive(false);
        wallet->noTicket->SetActive(false);
    }
    // Drops the texts recorded during setup, such as the balance SetCurancy writes, so the exact
    // lists compared later begin with the call under test. The balance itself is left alone.
    void Forget() {
        gold->writes.clear();
        ticket->writes.clear();
        inGame->writes.clear();
    }
};

// The label shows the running values 0.3 s apart, the first one at once, and then the final
// balance. A credit of 5 therefore takes 5 * 0.3 = 1.5 s. The balance changes by the full credit,
// whatever the label shows on the way.
TEST(WalletCountUp, RunningValuesAndDuration) {
    struct Case {
        const char* name;
        double start, credit;
        std::vector<std::string> running;  // the values counted, before the final balance
        double seconds;                    // from the credit to the final balance
    };
    // Credits of 5 and 10 count in steps of 1, those of 11 and 500 in steps of a tenth. For 11 the
    // step is 1.1: ten values lead from 1201.1 to 1211, and an eleventh pass waits but writes
    // nothing, hence 11 * 0.3 = 3.3 s. For 500 the step is 50, and ten waits make 3.0 s.
    const Case cases[] = {
        {"five counts one by one", 100, 5, {"101", "102", "103", "104", "105"}, 1.5},
        {"ten counts one by one",
         100,
         10,
         {"101", "102", "103", "104", "105", "106", "107", "108", "109", "110"},
         3.0},
        {"eleven counts in tenths, the overshooting pass writes nothing",
         1200,
         11,
         {"1201.1", "1202.2", "1203.3", "1204.4", "1205.5", "1206.6", "1207.7", "1208.8", "1209.9",
          "1211"},
         3.3},
        {"five hundred counts in fifties",
         0,
         500,
         {"50", "100", "150", "200", "250", "300", "350", "400", "450", "500"},
         3.0},
        {"zero writes the balance at once", 100, 0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case restarts the virtual clock and the scene, so no count-up of
        // the previous case can run on into this one.
        testkit::Harness h(kFrame);
        Bars b;
        h.RunFrames(1);
        b.wallet->SetCurancy(c.start, 0);
        b.Forget();
        const double t0 = engine::Time::time();
        b.wallet->AddCurancy(c.credit, "reward", "mission", {});
        // Four seconds outlast the slowest case, 3.3 s plus the allowed lag.
        h.RunFor(4);
        auto expected = c.running;
        // The final balance is a write of its own after the last running value, so a credit of 5
        // on 100 ends with "105" twice. For a credit of zero it is the only write.
        expected.push_back(CurancyManager::Amount(c.start + c.credit));
        EXPECT_EQ(b.gold->Texts(), expected);
        // Must be an ASSERT: back() on an empty vector below would be undefined behaviour.
        ASSERT_FALSE(b.gold->writes.empty());
        const double took = b.gold->writes.back().first - t0;
        // The tiny slack absorbs rounding in the summed frame times; ending early by a whole frame
        // would still fail.
        EXPECT_GE(took, c.seconds - 1e-9);
        EXPECT_LE(took, c.seconds + kLag);
        // The in-match texts change only at the end.
        EXPECT_EQ(b.inGame->Texts(), std::vector<std::string>{expected.back()});
        EXPECT_EQ(b.wallet->coin, c.start + c.credit);
    }
}

// A charge made during a count-up shows the true balance at once, but does not stop the count,
// which goes on from its own running value. Only the closing write brings the label back to the
// balance.
TEST(WalletCountUp, ChargeDuringACount) {
    testkit::Harness h(kFrame);
    Bars b;
    h.RunFrames(1);
    b.wallet->SetCurancy(0, 0);
    b.Forget();
    b.wallet->AddCurancy(500, "reward", "dailySpine", {});
    h.RunFor(0.65);  // three running values written: 50, 100, 150
    b.wallet->SubCurancy(100, "cityFee", "city1");
    // 0 + 500 - 100: the whole credit is already in the balance although the label has only
    // counted up to 150.
    EXPECT_EQ(b.gold->Texts().back(), "400");
    EXPECT_EQ(b.inGame->Texts(), std::vector<std::string>{"400"});
    h.RunFor(3);
    // After the 400 of the charge the count resumes at 200, not at 450, and runs to 500. The last
    // entry is 400, so the closing write uses the balance of that moment and not the one known
    // when the count began.
    const std::vector<std::string> expected = {"50",  "100", "150", "400", "200", "250",
                                               "300", "350", "400", "450", "500", "400"};
    EXPECT_EQ(b.gold->Texts(), expected);
    // One write comes from the charge and one from the end of the count; the running values never
    // reach the in-match label.
    EXPECT_EQ(b.inGame->Texts(), (std::vector<std::string>{"400", "400"}));
    EXPECT_EQ(b.wallet->coin, 400);
}

// Tickets follow the same counting rule on their own label: 2 + 3 gives 3, 4, 5 and then the
// closing 5. Neither the credit nor the charge may touch the gold label or the in-match one.
TEST(WalletCountUp, TicketsCountOnTheTicketBar) {
    testkit::Harness h(kFrame);
    Bars b;
    h.RunFrames(1);
    b.wallet->SetCurancy(10, 2);
    b.Forget();
    b.wallet->AddTicket(3, "shop", "ticket_pack1", {});
    h.RunFor(2);
    EXPECT_EQ(b.ticket->Texts(), (std::vector<std::string>{"3", "4", "5", "5"}));
    EXPECT_TRUE(b.gold->writes.empty());
    b.wallet->SubTicket(1, "Event", "event1");
    EXPECT_EQ(b.ticket->Texts().back(), "4");
    EXPECT_TRUE(b.inGame->writes.empty());
}

// Each wallet change is reported in two streams. The resource stream leaves out a credit of 0
// while the currency stream keeps it, so the same change sits one index later in the second: the
// gift code is resources[0] but currency[1].
TEST(WalletAnalytics, SourcesAndSinks) {
    using platform::ResourceFlow;
    testkit::Harness h(kFrame);
    Bars b;
    h.RunFrames(1);
    b.wallet->AddCurancy(0, "reward", "freeDailyCoin", {});
    // Reported as 12: the fraction is cut off, where rounding would give 13.
    b.wallet->AddCurancy(12.7, "GiftCode", "gift-7", {});
    b.wallet->SubCurancy(30, "DiceItem", "dice3");
    b.wallet->AddTicket(2, "shop", "ticket_pack1", {});
    b.wallet->SubTicket(1, "Event", "event1");
    const auto resources = platform::Analytics::ResourceEvents();
    // Stops the test on a wrong count, which also keeps the loop below within the four expected
    // rows.
    ASSERT_EQ(resources.size(), 4u);  // none for the credit of 0
    const struct {
        ResourceFlow flow;
        const char* currency;
        int amount;
        const char* itemType;
        const char* itemId;
    } expected[] = {{ResourceFlow::Source, "Coin", 12, "GiftCode", "gift-7"},
                    {ResourceFlow::Sink, "Coin", 30, "DiceItem", "dice3"},
                    {ResourceFlow::Source, "Ticket", 2, "shop", "ticket_pack1"},
                    {ResourceFlow::Sink, "Ticket", 1, "Event", "event1"}};
    for (std::size_t i = 0; i < resources.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(resources[i].flow, expected[i].flow);
        EXPECT_EQ(resources[i].currency, expected[i].currency);
        EXPECT_EQ(resources[i].amount, expected[i].amount);
        EXPECT_EQ(resources[i].itemType, expected[i].itemType);
        EXPECT_EQ(resources[i].itemId, expected[i].itemId);
    }
    const auto currency = platform::Analytics::CurrencyEvents();
    ASSERT_EQ(currency.size(), 5u);
    EXPECT_TRUE(currency[0].earn);
    EXPECT_EQ(currency[0].value, 0);
    EXPECT_EQ(currency[0].itemName, "freeDailyCoin");
    EXPECT_EQ(currency[1].value, 12);
    EXPECT_FALSE(currency[2].earn);
    EXPECT_EQ(currency[2].currencyName, "Coin");
    EXPECT_EQ(currency[3].currencyName, "Ticket");
    EXPECT_FALSE(currency[4].earn);
}

// A price is affordable when it is at most the balance, so 100 passes against 100 and 100.5 does
// not. Fractions of a price count here, unlike in the analytics amounts.
TEST(WalletCheck, BalanceAgainstPrice) {
    struct Case {
        const char* name;
        double price;
        bool coins;
        bool ok;
    };
    const Case cases[] = {
        {"coins equal to the price", 100, true, true},
        {"coins short by a half", 100.5, true, false},
        {"tickets equal to the price", 4, false, true},
        {"tickets short by one", 5, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::Harness h(kFrame);
        Bars b;
        h.RunFrames(1);
        b.wallet->SetCurancy(100, 4);
        // Only one of the two checks is called per case, so the popup of the other currency has no
        // reason to open.
        const bool ok =
            c.coins ? b.wallet->CheckWallet(c.price) : b.wallet->CheckWalletTicket(c.price);
        EXPECT_EQ(ok, c.ok);
        const auto& popup = c.coins ? b.wallet->noCurrency : b.wallet->noTicket;
        const auto& other = c.coins ? b.wallet->noTicket : b.wallet->noCurrency;
        // The popup is a side effect of the failed check: it opens exactly when the answer is
        // false.
        EXPECT_EQ(popup->activeSelf(), !c.ok);
        EXPECT_FALSE(other->activeSelf());
    }
}

// When the balance is set at login, a pending prize is taken as already contained in it. The
// wallet clears the prize without adding it, so 1200 stays 1200 rather than becoming 1600, with no
// count-up and no resource event.
TEST(WalletPrize, AtLoginTheServerBalanceHoldsIt) {
    testkit::Harness h(kFrame);
    Bars b;
    h.RunFrames(1);
    // The prize has to be stored before SetCurancy, since that is the call that consumes it.
    engine::Prefs::SetInt("coinReward", 400);
    engine::Prefs::SetString("cityReward", "city2");
    b.wallet->SetCurancy(1200, 3);
    // Long enough for a count-up of 400 to finish, so the single label write checked next proves
    // that none was started.
    h.RunFor(4);
    EXPECT_EQ(b.gold->Texts(), std::vector<std::string>{"1200"});
    EXPECT_EQ(b.ticket->Texts(), std::vector<std::string>{"3"});
    EXPECT_EQ(b.wallet->coin, 1200);
    // The default of -1 tells a stored 0 apart from a key that is absent.
    EXPECT_EQ(engine::Prefs::GetInt("coinReward", -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("MyG", -1), 1200);
    EXPECT_TRUE(platform::Analytics::ResourceEvents().empty());
}

// Here the prize arrives after the balance was set, so BackToGame credits it like a reward:
// count-up, particle burst and one resource event.
TEST(WalletPrize, BackInTheMenuCountsItUp) {
    testkit::Harness h(kFrame);
    Bars b;
    auto* burst = engine::GameObject::Create("burst")->AddComponent<StandInBurst>();
    b.wallet->goldParticle = burst;
    h.RunFrames(1);
    b.wallet->SetCurancy(1200, 3);
    b.wallet->BackToGame();  // no prize: nothing
    EXPECT_TRUE(burst->starts.empty());
    // Stored only after SetCurancy, which would otherwise clear it as in the login case.
    engine::Prefs::SetInt("coinReward", 400);
    engine::Prefs::SetString("cityReward", "city2");
    b.Forget();
    b.wallet->BackToGame();
    h.RunFor(4);
    std::vector<std::string> expected;
    // A tenth of 400 is 40, which gives ten values from 1240 to 1600; the closing balance then
    // repeats 1600.
    for (int v = 1240; v <= 1600; v += 40) expected.push_back(std::to_string(v));
    expected.push_back("1600");
    EXPECT_EQ(b.gold->Texts(), expected);
    EXPECT_EQ(engine::Prefs::GetInt("coinReward", -1), 0);
    // Still the value SetCurancy stored: crediting the prize raises the label to 1600 but leaves
    // this key alone.
    EXPECT_EQ(engine::Prefs::GetInt("MyG", -1), 1200);
    // Two calls to BackToGame, one burst: the call without a prize starts none.
    ASSERT_EQ(burst->starts.size(), 1u);
    const auto resources = platform::Analytics::ResourceEvents();
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0].itemType, "gameReward");
    EXPECT_EQ(resources[0].itemId, "city2");
    EXPECT_EQ(resources[0].amount, 400);
}

// The three numbers passed with the credit are the point where the burst starts. Arrivals are
// timed from the call: the first is due at 0.5 + 1.05 = 1.55 s and the fifth at 0.5 + 0.4 + 1.05 =
// 1.95 s, well inside the 3 s run.
TEST(WalletFlight, FlyersArriveOneAfterAnother) {
    testkit::Harness h(kFrame);
    Bars b;
    auto* burst = engine::GameObject::Create("burst")->AddComponent<StandInBurst>();
    b.wallet->goldParticle = burst;
    h.RunFrames(1);
    const double t0 = engine::Time::time();
    b.wallet->AddCurancy(5, "reward", "mission", {1, 2, 0});
    h.RunFor(3);
    ASSERT_EQ(burst->starts.size(), 1u);
    EXPECT_EQ(burst->starts[0].x, 1);
    // Switched on 0.5 s after the call and `rate` apart; each tells the wallet 1.05 s later.
    ASSERT_EQ(burst->arrivals.size(), 5u);
    for (std::size_t i = 0; i < burst->arrivals.size(); ++i) {
        const double expected = 0.5 + 0.1 * static_cast<double>(i) + 1.05;
        EXPECT_GE(burst->arrivals[i] - t0, expected - 1e-9) << i;
        EXPECT_LE(burst->arrivals[i] - t0, expected + kLag) << i;
    }
}

// Owed games are sent as one sum and cost 50 coins each: 3 games take 1000 down to 850. Coins and
// the owed count change only on the status "ok"; with a refusal, a missing status or an unreadable
// reply both stay, so the fees remain due.
TEST(WalletOfflineFees, SettledWithTheServer) {
    struct Case {
        const char* name;
        std::string reply;
        int addedDuringCall;  // offline games finished while the call is out
        double coinAfter;
        int owedAfter;
        bool error;
    };
    // In the mid-call case the count rises from 3 to 4 while the call is out. Settling subtracts
    // the 3 that were sent instead of writing zero, which leaves 1 owed.
    const Case cases[] = {
        {"ok charges fifty a game", R"({"status":"ok"})", 0, 850, 0, false},
        {"a refusal changes nothing", R"({"status":"refused"})", 0, 1000, 3, false},
        {"no status changes nothing", R"({})", 0, 1000, 3, false},
        {"a game added mid-call stays owed", R"({"status":"ok"})", 1, 850, 1, false},
        {"an unparsable reply shows the error panel", "not json", 0, 1000, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loopback::Loopback w;
        w.Connect();
        std::vector<std::string> payloads;
        // Guards payloads, which the RPC handler fills while the test body is running.
        std::mutex mutex;
        // The reply waits until the second call has been made, so the first is still out then.
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        // The handler holds its own copy of the shared future, but refers to the case, the mutex
        // and the payloads by reference, so it must not be called once they are gone.
        w.server.RegisterRpc(
            "DecCoinAll", [&, released](const std::string&, const std::string& payload) {
                {
                    std::lock_guard lock(mutex);
                    payloads.push_back(payload);
                }
                // The wait is bounded, so a test that never releases the reply fails after five
                // seconds instead of hanging.
                released.wait_for(std::chrono::seconds(5));
                if (c.addedDuringCall) {
                    engine::Prefs::SetInt("OfflineM",
                                          engine::Prefs::GetInt("OfflineM", 0) + c.addedDuringCall);
                }
                return testkit::RpcReply::Ok(c.reply);
            });
        auto* wallet = engine::GameObject::Create("wallet")->AddComponent<CurancyManager>();
        w.h.RunFrames(1);
        // Has to be set before SetCurancy, which reads the owed count as it starts the settlement.
        engine::Prefs::SetInt("OfflineM", 3);
        wallet->SetCurancy(1000, 0);         // starts the settlement
        auto second = wallet->DecCoinAll();  // joins the running one
        // Released only after both calls were made; earlier, the first could finish and the second
        // would start a settlement of its own.
        release.set_value();
        w.Await(second);
        EXPECT_EQ(wallet->coin, c.coinAfter);
        EXPECT_EQ(engine::Prefs::GetInt("OfflineM", -1), c.owedAfter);
        // Exactly one request went out for the two calls, carrying the count from before the
        // mid-call addition.
        EXPECT_EQ(payloads, std::vector<std::string>{R"({"sum":3})"});
        // The loading panel must be gone after a failure too, or the menu would stay covered.
        EXPECT_FALSE(loopback::Loopback::Shown(w.menu->loadingInMenu));
        EXPECT_EQ(loopback::Loopback::Shown(w.menu->error), c.error);
        // Removed before the locals that the handler refers to go out of scope.
        w.server.UnregisterRpc("DecCoinAll");
    }
}

}  // namespace
}  // namespace forest
