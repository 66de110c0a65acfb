// The table buttons' fee and prize texts and the fee slots from the server's configuration.
#include "shop/TableConfig.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/LoadServices.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

using engine::GameObject;
using nlohmann::json;

// Scene with two two-player rows, two four-player rows and one six-player row. The first four fee
// slots start at -1 and are filled from city1, city2, city4 and city6 in that order. The last four
// hold distinct values, so a stray write to one of them would show.
struct Tables {
    testkit::Harness h;
    TableConfig* config = nullptr;

    // The language is set before the component exists and before a test fills it, since both the
    // texts and the choice of row depend on it.
    explicit Tables(const char* language) {
        engine::Localization::SetLanguage(language);
        config = GameObject::Create("tables")->AddComponent<TableConfig>();
        for (int i = 0; i < 2; ++i) config->twoPlayer.push_back(Row());
        for (int i = 0; i < 2; ++i) config->fourPlayer.push_back(Row());
        config->sixPlayer.push_back(Row());
        config->coinFee = {-1, -1, -1, -1, 40, 50, 60, 70};
    }
    // The language is global state, so an English test must not leave it behind for the next one.
    ~Tables() { engine::Localization::SetLanguage("Persian"); }

    // Builds a hidden row whose four labels read "-". From that start a test can tell a row that
    // was shown or a label that was written from one left alone.
    static TableItem* Row() {
        auto* go = GameObject::Create("table");
        go->SetActive(false);
        auto* item = go->AddComponent<TableItem>();
        // The loop runs over the addresses of the item's label fields, so each field receives a
        // text component of its own.
        for (auto* label : {&item->cityFee, &item->reward1, &item->reward2, &item->reward3}) {
            auto* text = GameObject::Create("label")->AddComponent<engine::RtlText>();
            text->SetText("-");
            *label = text;
        }
        return item;
    }
};

// The number of prizes differs by table: one for city1 and city2, two for city4 and three for
// city6. That lets the tests check which reward labels are written.
const json kReward = {{"city1", {{"Win1", 90}}},
                      {"city2", {{"Win1", 450}}},
                      {"city4", {{"Win1", 600}, {"Win2", 200}}},
                      {"city6", {{"Win1", 1200}, {"Win2", 500}, {"Win3", 200}}}};

// Only city4 can be varied. Its status and fee are passed as JSON rather than bool and int, so a
// test can hand in a text, a null or a fraction.
json Fees(json city4Status = true, json city4Fee = 250) {
    return {{"city1", {{"status", true}, {"Fee", 50}}},
            {"city2", {{"status", true}, {"Fee", 250}}},
            {"city4", {{"status", city4Status}, {"Fee", city4Fee}}},
            {"city6", {{"status", true}, {"Fee", 400}}}};
}

TEST(TableConfigTest, PersianTextsAndSlots) {
    Tables t("Persian");
    t.config->SetTableConfig(kReward, Fees());
    // city1 and city2 share the two-player list, so city2 is its second row, while city4 takes the
    // first four-player row in Persian.
    const auto& two = *t.config->twoPlayer[1];
    EXPECT_EQ(two.cityFee->text(), "ورودي : 250");
    EXPECT_EQ(two.reward1->text(), "جايزه : 450 سکه");
    const auto& four = *t.config->fourPlayer[0];
    EXPECT_EQ(four.reward1->text(), "جايزه نفر اول : 600");
    EXPECT_EQ(four.reward2->text(), "نفر دوم : 200");
    // city4 has no third prize, so the third label keeps the text of the scene.
    EXPECT_EQ(four.reward3->text(), "-");
    EXPECT_EQ(t.config->sixPlayer[0]->reward3->text(), "نفر سوم : 200");
    EXPECT_FALSE(t.config->twoPlayer[0]->gameObject()->activeSelf());  // Persian keeps the scene's
    // Slots 0 to 3 take the four fees, 50, 250, 250 and 400, and slots 4 to 7 stay as the scene
    // set them.
    EXPECT_EQ(t.config->coinFee, (std::array<int, 8>{50, 250, 250, 400, 40, 50, 60, 70}));
}

TEST(TableConfigTest, EnglishShowsTheRowsAndPutsCity4OnTheSecondRow) {
    Tables t("English");
    t.config->SetTableConfig(kReward, Fees());
    // English uses row 1 of the four-player list where Persian uses row 0. The fee slot does not
    // move with the row: city4 still fills slot 2, as the last check shows.
    const auto& four = *t.config->fourPlayer[1];
    EXPECT_TRUE(four.gameObject()->activeSelf());
    EXPECT_EQ(four.cityFee->text(), "Fee : 250");
    EXPECT_EQ(four.reward1->text(), "First place : 600");
    EXPECT_EQ(four.reward2->text(), "Second place : 200");
    // The row that Persian would fill keeps its "-" in English.
    EXPECT_EQ(t.config->fourPlayer[0]->cityFee->text(), "-");
    EXPECT_EQ(t.config->twoPlayer[0]->reward1->text(), "90 Coins");
    EXPECT_EQ(t.config->sixPlayer[0]->reward3->text(), "Third place : 200");
    EXPECT_EQ(t.config->coinFee, (std::array<int, 8>{50, 250, 250, 400, 40, 50, 60, 70}));
}

struct StatusCase {
    const char* name;
    json status;
};
// GoogleTest finds this function through the argument's namespace and prints the case by name
// instead of dumping its contents.
void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name;
}

class TableStatusTest : public ::testing::TestWithParam<StatusCase> {};

// The status is not converted: the text "true" and the number 1 leave the table as closed as false
// and null do. The slot then ends at the scene's -1 and the label at "-".
TEST_P(TableStatusTest, OnlyJsonTrueOpensTheTable) {
    Tables t("Persian");
    t.config->SetTableConfig(kReward, Fees(GetParam().status));
    EXPECT_EQ(t.config->coinFee[2], -1);
    EXPECT_EQ(t.config->fourPlayer[0]->cityFee->text(), "-");
    EXPECT_EQ(t.config->coinFee[3], 400);  // the next table is still filled
}

INSTANTIATE_TEST_SUITE_P(Statuses, TableStatusTest,
                         ::testing::Values(StatusCase{"False", false},
                                           StatusCase{"TrueAsText", "true"}, StatusCase{"One", 1},
                                           StatusCase{"Null", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a fee of 150.5 the label shows the fraction but the slot holds 150. Payment is checked
// against the slot, so 150 coins are enough although the label asks for more, and 149.9 are not.
TEST(TableConfigTest, FractionalFeeShowsInTheLabelAndCutsInTheSlot) {
    Tables t("Persian");
    t.config->SetTableConfig(kReward, Fees(true, 150.5));
    EXPECT_EQ(t.config->fourPlayer[0]->cityFee->text(), "ورودي : 150.5");
    EXPECT_EQ(t.config->coinFee[2], 150);
    EXPECT_TRUE(TableConfig::CanPay(150, t.config->coinFee[2]));
    EXPECT_FALSE(TableConfig::CanPay(149.9, t.config->coinFee[2]));
}

// The slots do not depend on the rows: with no six-player row, city6 still puts 400 in slot 3. A
// city without "Win1" leaves a gap in its text, hence the two spaces before the coin word.
TEST(TableConfigTest, MissingRowKeepsTheSlotAndMissingPrizeReadsEmpty) {
    Tables t("Persian");
    t.config->sixPlayer.clear();
    json reward = kReward;
    reward["city1"] = json::object();
    t.config->SetTableConfig(reward, Fees());
    EXPECT_EQ(t.config->coinFee[3], 400);
    EXPECT_EQ(t.config->twoPlayer[0]->reward1->text(), "جايزه :  سکه");
}

TEST(TableConfigTest, TheLoadHandsTheTablesToTheSceneAndReadsItsFees) {
    Tables t("Persian");
    // The load object is never told about the tables, yet its SetTableConfig must reach the
    // component that the scene already holds.
    auto* load = GameObject::Create("load")->AddComponent<LoadStandIns>();
    load->SetTableConfig(kReward, Fees());
    EXPECT_EQ(t.config->coinFee[0], 50);
    // CoinFee reads the scene's slots: slot 3 was just filled from city6, and slot 4 still has its
    // starting value.
    EXPECT_EQ(load->CoinFee(3), 400);
    EXPECT_EQ(load->CoinFee(4), 40);  // the scene's slot
    EXPECT_EQ(load->coinFee[0], 0);   // the stand-in's own mirror is not used
    EXPECT_EQ(load->Count("SetTableConfig"), 1);
}

}  // namespace
}  // namespace forest
