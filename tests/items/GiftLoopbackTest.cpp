// The gift screen, the wheel, the codes and the calendar against the stand-in server over
// loopback, with the server's clock moved forward: server wallet and mirror agree.
#include "items/Gift.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "core/SessionWorld.h"
#include "items/DailyGiftManager.h"
#include "items/GiftCode.h"
#include "items/GiftFixture.h"
#include "testkit/server/GiftHandlers.h"

namespace forest {
namespace {

using namespace gifttest;
using std::chrono::hours;

// Writes one character per calendar day, in order, with '1' where the chosen object is switched
// on: the claim button if buttons is true, otherwise the received mark. "1100000" therefore means
// days 1 and 2 are marked as received.
std::string Marks(DailyGiftManager& m, bool buttons) {
    std::string s;
    for (auto& day : m.dailyObject) s += On(buttons ? day->button : day->recived) ? '1' : '0';
    return s;
}

// A logged-in client with a gift scene and a calendar, talking to the real handlers. The scene and
// calendar are members, so they exist before the constructor body logs in and the load looks for
// them.
struct GiftLoopback : sessiontest::SessionWorld {
    testkit::GiftHandlers gifts{server};
    GiftScene scene;
    DailyGiftManager* calendar = MakeCalendar();
    // Shared, so that a test can still set the coming draws after handing the source to the
    // engine.
    std::shared_ptr<ChosenRandom> random = std::make_shared<ChosenRandom>();

    GiftLoopback() {
        engine::Localization::SetLanguage("English");
        engine::Prefs::SetInt("Tutorial", 4);
        platform::Analytics::Clear();
        // The slots hold functions that look the instance up when called, so they keep working
        // after a test replaces the calendar. They are filled before Login, whose load delivers
        // the gift data through them.
        GiftLoadSlots::Current().gift = []() -> GiftLoadOwner* { return Gift::Instance(); };
        GiftLoadSlots::Current().calendar = []() -> CalendarLoadOwner* {
            return DailyGiftManager::Instance();
        };
        // The session outlives the days the server's clock is moved on.
        server.SetTokenLifetime(hours(24 * 30));
        Login();
    }
    // The slots and the random source are global, so they are reset here; otherwise the next test
    // would still find this one's.
    ~GiftLoopback() {
        GiftLoadSlots::Current() = {};
        engine::Random::SetSource(nullptr);
    }
    std::string User() const { return session->Session->UserId(); }
    // Read straight from the server's wallet, while Mirror is the client's own figure. Comparing
    // the two shows whether a reply was applied on the client.
    double ServerGold() const {
        return nlohmann::json::parse(server.WalletOf(User()))["gold"].get<double>();
    }
    double Mirror() const { return CurancyManager::Instance()->coin; }
    // The client's estimate has caught up with the coins' opening time: its next tick ends the
    // countdown and fetches again.
    void CatchUpWith(double openingTime) {
        // Times are in milliseconds and a tick adds 1000, so starting 1000 short makes the next
        // tick land on the opening time. 1.1 seconds is long enough for that one tick, and Settle
        // then lets the fetch be answered.
        scene.gift->startTime = openingTime - 1000;
        h.RunFor(1.1);
        Settle();
    }
};

TEST(GiftLoopback, DailyCoinsThenClaimAgainADayLater) {
    GiftLoopback w;
    Gift& gift = *w.scene.gift;
    // Login's load has already applied the gift data, so the test makes no fetch of its own before
    // claiming.
    ASSERT_TRUE(gift._dailyGenerate);
    EXPECT_EQ(Text(gift.dailyCoin), "100 سکه");  // from the load's configuration
    EXPECT_EQ(Text(gift.timeDailyCoin), "Claim");
    const double before = w.ServerGold();
    EXPECT_EQ(w.Mirror(), before);

    gift.GetDailyCoin();
    w.Settle();
    EXPECT_EQ(w.ServerGold(), before + 100);
    EXPECT_EQ(w.Mirror(), w.ServerGold());
    ASSERT_TRUE(gift.dailyCoinTimeShow);
    gift.GetDailyCoin();  // counting down: nothing goes out
    w.Settle();
    EXPECT_EQ(w.ServerGold(), before + 100);

    // This moves only the server's clock. The client counts on its own estimate, so that has to be
    // brought forward separately.
    w.server.AdvanceClock(hours(24));
    w.CatchUpWith(gift.dailyCoinTime);
    EXPECT_FALSE(gift.dailyCoinTimeShow);
    EXPECT_EQ(Text(gift.timeDailyCoin), "Claim");
    EXPECT_EQ(gift._sumAlertCoin, 1);
}

TEST(GiftLoopback, TheFreeSpinStopsOnItsSegmentAndCreditsTheServersPrize) {
    GiftLoopback w;
    Gift& gift = *w.scene.gift;
    EXPECT_TRUE(gift.dailySpineTimeShow);  // the data set opens it two hours after the start
    w.server.AdvanceClock(hours(2));
    // While this flag is set, GetDataDailyGift sends nothing; clearing it forces the fetch that
    // sees the spin open.
    gift._dailyGenerate = false;
    w.Await(gift.GetDataDailyGift());
    ASSERT_FALSE(gift.dailySpineTimeShow);
    ASSERT_TRUE(w.scene.free->gameObject()->activeSelf());

    engine::Random::SetSource(w.random);
    w.random->ints = {2, 4};  // segment 2, four seconds
    const double before = w.ServerGold();
    w.scene.free->Spin();
    // The wheel turns for several seconds before it is done, so the client's coins are polled for
    // instead of being read straight after the call.
    EXPECT_TRUE(w.h.RunUntil([&] { return w.Mirror() == before + 150; }, 10));
    EXPECT_EQ(w.ServerGold(), before + 150);  // the data set's third prize
    // Four seconds at 720 degrees give 2880, less 45 for each of two segments, which is 2790.
    // Segments count from 0, so segment 2 carries the third prize.
    EXPECT_EQ(w.scene.free->transform()->localEulerAngles().z, 4 * 720 - 2 * 45);
    EXPECT_EQ(Text(w.scene.free->rewardSumText), "You won 150 coins");
}

TEST(GiftLoopback, CodesValidUsedExpiredAndUnknown) {
    GiftLoopback w;
    auto* go = GameObject::Create("giftCode");
    auto* code = go->AddComponent<GiftCode>();
    for (auto* o : {&code->rewarded, &code->used, &code->noCode, &code->noTime})
        *o = shoptest::Child(go, "result");
    code->coinText = Label(go);
    code->input = GameObject::Create("input", go->transform())->AddComponent<engine::InputField>();
    struct Case {
        // A pointer to member lets a table row name the panel that its answer should open.
        const char* code;
        Obj GiftCode::*panel;
    } cases[] = {{"WELCOME500", &GiftCode::rewarded},
                 {"WELCOME500", &GiftCode::used},
                 {"SUMMER", &GiftCode::noTime},
                 {"NOSUCHCODE", &GiftCode::noCode}};
    const double before = w.ServerGold();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The panels are switched off before each code, so one left open by an earlier case cannot
        // make this case pass.
        for (auto* o : {&code->rewarded, &code->used, &code->noCode, &code->noTime})
            (*o)->SetActive(false);
        code->input->SetText(c.code);
        code->GetGift();
        w.Settle();
        EXPECT_TRUE(On(code->*c.panel));
    }
    // Of the four codes, only the first use of WELCOME500 pays.
    EXPECT_EQ(w.ServerGold(), before + 500);
    EXPECT_EQ(w.Mirror(), w.ServerGold());
}

TEST(GiftLoopback, CalendarDayThreeThenFour) {
    GiftLoopback w;
    // The data set's account claimed day 2 exactly a day ago: marked, not due yet.
    EXPECT_EQ(Marks(*w.calendar, false), "1100000");
    EXPECT_FALSE(On(w.calendar->dailyPage));

    // Moves the server's clock, then swaps the calendar for a new one and loads it, so the marks
    // come from the server's state and not from what the old object showed. w.calendar must be set
    // again, as the old pointer refers to a destroyed object.
    auto later = [&](std::chrono::seconds by) {
        w.server.AdvanceClock(by);
        engine::Object::Destroy(w.calendar->gameObject());
        w.h.RunFrame();
        w.calendar = MakeCalendar();
        w.Await(w.calendar->GetDataDailyGift());
    };
    later(std::chrono::seconds(1));
    // One second past the full day, day 3 is the one with a claim button.
    EXPECT_EQ(Marks(*w.calendar, true), "0010000");
    EXPECT_TRUE(On(w.calendar->dailyPage));
    // dailyObject counts from 0, so index 2 is day 3.
    w.calendar->dailyObject[2]->GetDay3();
    w.Settle();
    EXPECT_TRUE(On(w.calendar->dailyObject[2]->recived));
    EXPECT_TRUE(On(w.calendar->dailyRewarded));
    const auto pet = w.server.ReadStorageObject(w.User(), "PetInv", "Pet2");
    ASSERT_TRUE(pet);
    EXPECT_EQ(nlohmann::json::parse(*pet)["sum"], 10);

    later(hours(25));
    // The new calendar shows the day 3 claim as received, which proves that the server stored it,
    // and the button has moved on to day 4.
    EXPECT_EQ(Marks(*w.calendar, false), "1110000");
    EXPECT_EQ(Marks(*w.calendar, true), "0001000");
}

}  // namespace
}  // namespace forest
