// The VIP pop-up layer and the choice after login: the conditions that allow it, the coin flip
// and a new account giving the promotions the turn, and the rotation over the three stored
// counters that skips owned packs.
#include "shop/VipHandler.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "OfferFixture.h"
#include "engine/Prefs.h"

namespace forest {
namespace {

using nlohmann::json;
using shoptest::OfferScene;

// A scene where the choice may run: a game played, the tutorial done, no match, no calendar.
struct ChoiceScene : OfferScene {
    // Values that pass the conditions: the gate test below shows that no game played, or a
    // tutorial step of 3, stops the choice.
    ChoiceScene() {
        gamePlayed = 3;
        engine::Prefs::SetInt("Tutorial", 4);
    }
    // The slot whose copy is open, -1 none.
    int Open() const {
        // Slots without a copy are passed over. If several copies were open, the lowest slot would
        // be returned.
        for (int slot = 0; slot < kSlots; ++slot) {
            auto* copy = Pack(slot)->popUp.TryGet();
            if (copy && copy->gameObject()->activeSelf()) return slot;
        }
        return -1;
    }
    // Sets the ownership flag directly. It survives Login, because the empty list sent there has
    // no entry for the pack and so leaves the flag alone.
    void Own(std::initializer_list<int> slots) {
        for (int slot : slots) Pack(slot)->packBuy = true;
    }
    // One login's choice; the layer and the request cleared first.
    int Login() {
        // Clears what an earlier login showed or asked for, so the result belongs to this login
        // alone. The stored counters are deliberately left, which lets repeated calls walk through
        // the rotation.
        promotions->popUp = false;
        for (int slot = 0; slot < kSlots; ++slot) {
            if (auto* copy = Pack(slot)->popUp.TryGet()) copy->gameObject()->SetActive(false);
        }
        // Reading the owned list is what triggers the choice. With no entries in it, the time of 0
        // has nothing to be compared with.
        vips->SetVip(json::array(), 0);
        return Open();
    }
    // Returns the counters as gold, squid, us, the order in which the cases below list them.
    std::vector<int> Counters() const {
        return {engine::Prefs::GetInt("showVipGold"), engine::Prefs::GetInt("showSquid"),
                engine::Prefs::GetInt("showUs")};
    }
};

TEST(VipPopUpTest, OpeningAPopUpHidesEveryOtherCopyAndABadSlotOpensNothing) {
    OfferScene s;
    // Opened by hand, so that the call for slot 7 has another copy to hide.
    s.Pack(0)->popUp->gameObject()->SetActive(true);
    s.vips->ShowPopUp2(7);
    EXPECT_TRUE(s.vips->vipPopUp->activeSelf());
    EXPECT_TRUE(s.Pack(7)->popUp->gameObject()->activeSelf());
    EXPECT_FALSE(s.Pack(0)->popUp->gameObject()->activeSelf());

    for (int slot : {-1, 11, 4}) {  // outside the list; slot 4 has no copy
        SCOPED_TRACE(slot);
        // A refused slot must leave the layer as it is: slot 7 stays open instead of being hidden
        // with nothing in its place.
        s.vips->ShowPopUp2(slot);
        EXPECT_TRUE(s.Pack(7)->popUp->gameObject()->activeSelf());
    }
    // The same rule holds when the pop-up is named by its object instead of its slot.
    s.vips->ShowPopUp(s.Pack(2)->popUp->gameObject());
    EXPECT_TRUE(s.Pack(2)->popUp->gameObject()->activeSelf());
    EXPECT_FALSE(s.Pack(7)->popUp->gameObject()->activeSelf());
}

// The defaults pass all four conditions and each case spoils just one, so a failure points to that
// condition.
struct GateCase {
    const char* name;
    int gamePlayed = 3;
    int tutorial = 4;
    const char* match = "";
    bool showDaily = false;
};
void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.name;
}

class VipChoiceGateTest : public ::testing::TestWithParam<GateCase> {};

// The coin flip is set to the promotions' side. A missing request therefore shows that the
// conditions are checked before the flip can hand over the turn.
TEST_P(VipChoiceGateTest, AnyFailedConditionGivesNeitherPopUpNorRequest) {
    const auto& c = GetParam();
    ChoiceScene s;
    s.gamePlayed = c.gamePlayed;
    s.showDaily = c.showDaily;
    engine::Prefs::SetInt("Tutorial", c.tutorial);
    engine::Prefs::SetString("MatchmakerMatched", c.match);
    ChoiceScene::Pick(0);  // would give the promotions the turn
    EXPECT_EQ(s.Login(), -1);
    EXPECT_FALSE(s.promotions->popUp);
    EXPECT_FALSE(s.vips->vipPopUp->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Conditions, VipChoiceGateTest,
                         ::testing::Values(GateCase{.name = "NoGamePlayed", .gamePlayed = 0},
                                           GateCase{.name = "TutorialAt3", .tutorial = 3},
                                           GateCase{.name = "MatchToRejoin", .match = "m1"},
                                           GateCase{.name = "CalendarShown", .showDaily = true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VipChoiceTest, TheCoinFlipOrANewAccountGivesThePromotionsTheTurn) {
    // Each pass has a single reason for the promotions: first a flip of 0 with an old account,
    // then a new account with a flip of 1.
    for (const bool flipZero : {true, false}) {
        SCOPED_TRACE(flipZero);
        ChoiceScene s;
        // A counter that is not 0 lets the check below catch a reset as well as a step forward.
        // The promotions' turn must do neither.
        engine::Prefs::SetInt("showVipGold", 1);
        s.newUser = !flipZero;
        ChoiceScene::Pick(flipZero ? 0 : 1);
        EXPECT_EQ(s.Login(), -1);
        EXPECT_TRUE(s.promotions->popUp);
        EXPECT_EQ(s.Counters(), (std::vector<int>{1, 0, 0}));
    }
}

// The fifth login, which shows slot 8, also sets the counters back to 0. The sixth then behaves
// like the first: it shows slot 2 and leaves {1, 0, 0}.
TEST(VipChoiceTest, NothingOwnedShowsTwoTwoTenSevenEightThenStartsAgain) {
    ChoiceScene s;
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) shown.push_back(s.Login());
    EXPECT_EQ(shown, (std::vector<int>{2, 2, 10, 7, 8, 2}));
    EXPECT_EQ(s.Counters(), (std::vector<int>{1, 0, 0}));
    EXPECT_FALSE(s.promotions->popUp);
}

TEST(VipChoiceTest, OwnedPacksAreSkipped) {
    // One login from given counters, with the slots already owned, the slot it must show and the
    // counters it must leave.
    struct Case {
        const char* name;
        std::initializer_list<int> owned;
        std::vector<int> counters;  // G, S, U before
        int shown;                  // -1: the promotion request
        std::vector<int> after;
    };
    // In the first row slot 2 is due at {1, 0, 0} but owned, so 7 is shown and its own counter
    // rises while the gold one stays at 1. At {2, 1, 1} the round ends: the counters go to 0
    // whether slot 8, a substitute or nothing is shown.
    const Case cases[] = {
        {"SlotTwoOwnedShowsSevenAndGoldStays", {2}, {1, 0, 0}, 7, {1, 0, 1}},
        {"TwoSevenTenOwnedAsksPromotions", {2, 7, 10}, {0, 0, 0}, -1, {0, 0, 0}},
        {"RowTwoFallsToSeven", {10}, {2, 0, 0}, 7, {2, 0, 1}},
        {"RowFourSkipsToSlotOne", {8}, {2, 1, 1}, 1, {0, 0, 0}},
        {"RowFourAllOwnedStillResets", {8, 1, 0}, {2, 1, 1}, -1, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChoiceScene s;
        s.Own(c.owned);
        engine::Prefs::SetInt("showVipGold", c.counters[0]);
        engine::Prefs::SetInt("showSquid", c.counters[1]);
        engine::Prefs::SetInt("showUs", c.counters[2]);
        EXPECT_EQ(s.Login(), c.shown);
        // The promotions get the turn exactly when no pack was left to show.
        EXPECT_EQ(s.promotions->popUp, c.shown == -1);
        EXPECT_EQ(s.Counters(), c.after);
    }
}

// The gold counter rises only when slot 2 is shown, so here it stays at 0 and the rotation does
// not reach slots 10 and 8. Each login falls through to 7 and adds 1 to the last counter, which
// ends at 3.
TEST(VipChoiceTest, SlotTwoOwnedShowsSevenOnEveryVipTurn) {
    ChoiceScene s;
    s.Own({2});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.Login(), 7);
    EXPECT_EQ(s.Counters(), (std::vector<int>{0, 0, 3}));
}

}  // namespace
}  // namespace forest
