// The seven-day calendar: what a reply marks and puts up, each day's fixed gift after a granted
// claim, a refused claim, and the end of the calendar after day 7.
#include "items/DailyGiftManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Prefs.h"
#include "items/GiftFixture.h"
#include "items/PetManager.h"
#include "items/SuitManager.h"

namespace forest {
namespace {

using namespace gifttest;

// The base time for the replies, in milliseconds: the cases below add 86'400'000 to it for one
// day.
constexpr double kTime = 1'767'225'600'000.0;

// A calendar together with the two suits and two pets that its gifts go to. The cards are listed
// in their managers and get the names that the gifts look for.
struct Calendar {
    GiftWorld w;
    DailyGiftManager* manager = nullptr;
    SuitItem *boyKing = nullptr, *girlShirt = nullptr;
    PetItem *pet2 = nullptr, *petBall = nullptr;

    Calendar() {
        manager = MakeCalendar();
        auto* suits = GameObject::Create("suits")->AddComponent<SuitManager>();
        // Loops over the addresses of the member pointers, so each new card is stored in its
        // member and also listed in the manager.
        for (auto** card : {&boyKing, &girlShirt}) {
            *card = GameObject::Create("suit")->AddComponent<SuitItem>();
            suits->suits.emplace_back(*card);
        }
        boyKing->itemName = "BoyKing";
        girlShirt->itemName = "GirlShirt";
        auto* pets = GameObject::Create("pets")->AddComponent<PetManager>();
        for (auto** card : {&pet2, &petBall}) {
            *card = GameObject::Create("pet")->AddComponent<PetItem>();
            pets->pets.emplace_back(*card);
        }
        pet2->petName = "Pet2";
        petBall->petName = "petBall1";
    }
    // Days count from 1 and the array from 0, so Day(7) is dailyObject[6].
    DailyGiftObj& Day(int n) { return *manager->dailyObject[static_cast<std::size_t>(n - 1)]; }
    // Gives one character per day, day 1 first: "0001000" means that only the button of day 4 is
    // up.
    std::string Buttons() {
        std::string s;
        for (int d = 1; d <= 7; ++d) s += On(Day(d).button) ? '1' : '0';
        return s;
    }
    std::string Marks() {
        std::string s;
        for (int d = 1; d <= 7; ++d) s += On(Day(d).recived) ? '1' : '0';
        return s;
    }
};

TEST(CalendarState, MarksTheClaimedDaysAndPutsUpTheDueOne) {
    // The day in a reply is the last one claimed. With day 3 and 86'400'001 ms gone by, days 1 to
    // 3 are marked and the button of day 4 goes up; at exactly 86'400'000 the marks are there but
    // no button. Tutorial 3 holds the page back for a new player, yet day 6 shows it even at 0.
    // Days outside 0 to 6 leave everything off.
    struct Case {
        const char* name;
        double day, elapsedMs;
        int tutorial;
        const char* buttons;
        const char* marks;
        bool page;
    } cases[] = {
        {"new player after the tutorial", 0, 0, 4, "1000000", "0000000", true},
        {"new player in the tutorial", 0, 0, 3, "1000000", "0000000", false},
        {"day 3 exactly a day later", 3, 86'400'000, 4, "0000000", "1110000", false},
        {"day 3 a millisecond more", 3, 86'400'001, 4, "0001000", "1110000", true},
        {"day 6 due", 6, 90'000'000, 0, "0000001", "1111110", true},
        {"all seven claimed", 7, 90'000'000, 4, "0000000", "0000000", false},
        {"past the last day", 9, 90'000'000, 4, "0000000", "0000000", false},
        {"before the first day", -1, 90'000'000, 4, "0000000", "0000000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Calendar cal;
        engine::Prefs::SetInt("Tutorial", c.tutorial);
        // Earlier marks go off whatever the reply.
        cal.Day(7).recived->SetActive(true);
        // The reply holds the server's present time beside the stored claim, so the elapsed time
        // does not depend on the device clock.
        cal.manager->SetDataDailyGift(
            {{"nowTime", kTime + c.elapsedMs}, {"value", {{"time", kTime}, {"day", c.day}}}});
        EXPECT_EQ(cal.Buttons(), c.buttons);
        EXPECT_EQ(cal.Marks(), c.marks);
        EXPECT_EQ(On(cal.manager->dailyPage), c.page);
        EXPECT_EQ(cal.manager->showDaily, c.page);
    }
}

TEST(CalendarFetch, OncePerRunAndAFailureLeavesItHidden) {
    Calendar cal;
    // Started without waiting for it, so the request stays open until the test answers it.
    engine::Forget(cal.manager->GetDataDailyGift());
    ASSERT_EQ(cal.w.world.server.calls.size(), 1u);
    EXPECT_EQ(cal.w.world.server.calls.front().id, "get7DailyGift");
    cal.w.world.server.Fail();
    cal.w.h.RunFrame();
    EXPECT_TRUE(On(cal.w.world.menu->error));
    EXPECT_FALSE(On(cal.manager->dailyPage));

    engine::Prefs::SetInt("Tutorial", 4);
    // The failed fetch did not use up the single run, so this one sends a request again.
    engine::Forget(cal.manager->GetDataDailyGift());
    cal.w.world.server.Reply({{"nowTime", kTime}, {"value", {{"time", 0}, {"day", 0}}}});
    cal.w.h.RunFrame();
    EXPECT_TRUE(On(cal.manager->dailyPage));
    engine::Forget(cal.manager->GetDataDailyGift());
    // The answered calls have left the list and the third fetch added none, because a fetch has
    // already succeeded.
    EXPECT_TRUE(cal.w.world.server.calls.empty());
}

// The server only grants the claim; which gift goes with which day is decided on the device, so
// each day is checked against its own row. Day 2, for example, gives 10 games to both suits and no
// coins.
TEST(CalendarClaim, EachDayMirrorsItsOwnGift) {
    struct Case {
        int day;
        int coins;
        std::vector<int> games;  // BoyKing, GirlShirt, Pet2, petBall1
    } cases[] = {{1, 200, {0, 0, 0, 0}}, {2, 0, {10, 10, 0, 0}},  {3, 0, {0, 0, 10, 0}},
                 {4, 500, {0, 0, 0, 0}}, {5, 1000, {0, 0, 0, 0}}, {6, 0, {0, 0, 0, 10}},
                 {7, 5000, {0, 0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        Calendar cal;
        // Starts at 0, so the 1 expected after day 7 can only come from this claim.
        engine::Prefs::SetInt("allDaillyGet", 0);
        // The button and showDaily are switched on first, so finding them off afterwards shows
        // that the claim cleared them.
        cal.Day(c.day).button->SetActive(true);
        cal.manager->showDaily = true;
        cal.Day(c.day).Claim(c.day);
        ASSERT_EQ(cal.w.world.server.calls.size(), 1u);
        EXPECT_EQ(cal.w.world.server.calls.front().id, "get7DailyReward");
        // The loading sign is up while the claim is unanswered and must be gone once the reply is
        // handled.
        EXPECT_TRUE(On(cal.w.world.menu->loadingInMenu));
        cal.w.world.server.Reply({{"status", "ok"}});
        cal.w.h.RunFrame();
        // The same text identifies the coin award and the analytics event, so changing it affects
        // both.
        const std::string name = "day " + std::to_string(c.day) + " reward";
        EXPECT_EQ(Awarded(name), c.coins);
        // The four cards are compared together, which also catches games given to the wrong card.
        EXPECT_EQ((std::vector<int>{cal.boyKing->muSumInt, cal.girlShirt->muSumInt,
                                    cal.pet2->muSumInt, cal.petBall->muSumInt}),
                  c.games);
        EXPECT_FALSE(On(cal.Day(c.day).button));
        EXPECT_TRUE(On(cal.Day(c.day).recived));
        EXPECT_FALSE(cal.manager->showDaily);
        EXPECT_FALSE(On(cal.w.world.menu->loadingInMenu));
        // Day 7 ends the calendar on this device instead of showing the received panel.
        EXPECT_EQ(On(cal.manager->dailyRewarded), c.day < 7);
        EXPECT_EQ(engine::Prefs::GetInt("allDaillyGet", 0), c.day == 7 ? 1 : 0);
        const auto events = platform::Analytics::Events();
        EXPECT_NE(std::find(events.begin(), events.end(), name), events.end());
    }
}

TEST(CalendarClaim, ARefusedOrLostClaimKeepsTheButton) {
    // A refusal is a reply with an "Error" field, and a lost claim is a failed call. Both must
    // leave the day claimable and grant nothing.
    for (bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "lost" : "refused");
        Calendar cal;
        cal.Day(2).button->SetActive(true);
        cal.Day(2).GetDay2();
        if (lost)
            cal.w.world.server.Fail();
        else
            cal.w.world.server.Reply({{"Error", "notDue"}});
        // The answer takes effect when a frame runs, so the checks have to come after it.
        cal.w.h.RunFrame();
        EXPECT_TRUE(On(cal.Day(2).button));
        EXPECT_FALSE(On(cal.Day(2).recived));
        EXPECT_EQ(cal.boyKing->muSumInt, 0);
        EXPECT_TRUE(On(cal.w.world.menu->error));
        EXPECT_FALSE(On(cal.w.world.menu->loadingInMenu));
        EXPECT_FALSE(On(cal.manager->dailyRewarded));
    }
}

TEST(CalendarClaim, AMissingCardIsSkippedAndTheRestIsGranted) {
    Calendar cal;
    // Renamed, so no card answers to "BoyKing", the first of the two suits that day 2 gives.
    cal.boyKing->itemName = "Other";
    cal.Day(2).GetDay2();
    // An empty object counts as granted: the claim goes through without a status field.
    cal.w.world.server.Reply(json::object());
    cal.w.h.RunFrame();
    EXPECT_EQ(cal.girlShirt->muSumInt, 10);
    EXPECT_TRUE(On(cal.Day(2).recived));
}

}  // namespace
}  // namespace forest
