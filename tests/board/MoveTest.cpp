/*
 * Checks two things: how a die turns its number into a rotation, and what one tap on a lit tile of
 * the ring board sends out. A table row gives the pawn's place, the dice, the tapped tile and the
 * expected record; the test builds a fresh rig from it, rolls, taps and compares. No echo is
 * delivered, so the pawn has to stay put while the dice, the timer and the lit tiles already
 * change.
 */
#include "board/move.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/TurnRig.h"
#include "engine/Prefs.h"
#include "engine/Transform.h"

namespace forest {
namespace {

using testing::TurnRig;

TEST(Die, FaceTurnsTheDie) {
    testkit::Harness harness;
    Die* die = engine::GameObject::Create("Die")->AddComponent<Die>();
    const struct {
        int face;
        engine::Vector3 euler;
    } cases[] = {{1, {0, 90, 90}}, {2, {0, 0, 0}},   {3, {90, 0, 0}}, {4, {180, 0, 0}},
                 {5, {-90, 0, 0}}, {6, {0, 0, -90}}, {0, {0, 0, 0}},  {7, {0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        // Faces 0 and 7 expect a zero rotation, which a new die might show anyway. Turning to 3
        // (90 about x) first proves that the call resets the angles, while Number() still returns
        // the value as given.
        die->SetNumber(3);
        die->SetNumber(c.face);
        EXPECT_EQ(die->Number(), c.face);
        const engine::Vector3 e = die->transform()->localEulerAngles();
        EXPECT_FLOAT_EQ(e.x, c.euler.x);
        EXPECT_FLOAT_EQ(e.y, c.euler.y);
        EXPECT_FLOAT_EQ(e.z, c.euler.z);
    }
}

// IdPos lists the tiles entered, without the one left. In "tree by die 2" the pawn goes from 1
// over 2 and 9 to 8, three steps, so Dice is 3 and dice2Left is false.
struct RecordCase {
    const char* name;
    int from;  // tile id the pawn stands on
    int dice1, dice2;
    int tap;  // tile id
    bool guessMode;
    const char* json;  // what goes out with op 1
    bool dice1Left, dice2Left;
};

// GoogleTest finds this overload by argument lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class MoveRecords : public ::testing::TestWithParam<RecordCase> {};

TEST_P(MoveRecords, TapSendsTheRecordAndConsumesItsDie) {
    const RecordCase& c = GetParam();
    TurnRig rig;
    rig.controller->SetPlayerBackToGame(c.from);
    if (c.guessMode) rig.controller->OpenGuessMode(false);
    rig.RollMine(c.dice1, c.dice2);
    // Stops here, because a tap on an unlit tile would make the checks below fail for a misleading
    // reason.
    ASSERT_TRUE(rig.Tile(c.tap).pathActivate) << "tile " << c.tap << " is not lit";

    rig.board->Tile(c.tap - 1)->OnMouseDown();

    // Comparing the whole list also catches a second send.
    EXPECT_EQ(rig.outbox.sends, std::vector<std::string>{std::string("move ") + c.json});
    EXPECT_EQ(rig.controller->dice.dice1Status, c.dice1Left);
    EXPECT_EQ(rig.controller->dice.dice2Status, c.dice2Left);
    EXPECT_EQ(rig.controller->lastPathSave, c.tap - 1);
    EXPECT_FALSE(rig.controller->profileManager->timerShow);
    // The pawn waits for the echo.
    EXPECT_EQ(rig.Here(), c.from <= 1 ? 1 : c.from);
    // No row joins guess mode with a tap on 6, so both checks expect false: leaving the key tile
    // closes guess mode, and tapping it does not open it before the echo.
    const bool keyTap = c.tap == 6;
    EXPECT_EQ(rig.controller->keyPositionActivate, c.guessMode && keyTap);
    EXPECT_EQ(rig.key->hint->activeSelf(), c.guessMode && keyTap);
    // Nothing stays tappable once the move is out.
    for (int id = 1; id <= rig.board->model().size(); ++id) EXPECT_FALSE(rig.Tile(id).pathActivate);
}

// Ring board: home 1, ring 2..9, trees on 4 (picture 7) and 8 (picture 11), key on 6.
INSTANTIATE_TEST_SUITE_P(
    Table, MoveRecords,
    ::testing::Values(
        RecordCase{"plain tile by die 1", 1, 2, 4, 3, false,
                   R"({"Position":3,"Dice":2,"IdPos":[2,3],"TreeSee":-1,"Steps":2})", false, true},
        RecordCase{"tree by die 1", 1, 3, 5, 4, false,
                   R"({"Position":4,"Dice":3,"IdPos":[2,3,4],"TreeSee":7,"Steps":3})", false, true},
        RecordCase{"tree by die 2", 1, 5, 3, 8, false,
                   R"({"Position":8,"Dice":3,"IdPos":[2,9,8],"TreeSee":11,"Steps":3})", true,
                   false},
        RecordCase{"tile of both dice takes the die-1 route", 2, 2, 6, 4, false,
                   R"({"Position":4,"Dice":2,"IdPos":[3,4],"TreeSee":7,"Steps":2})", false, true},
        RecordCase{"key tile by a die", 1, 5, 2, 6, false,
                   R"({"Position":6,"Dice":5,"IdPos":[2,3,4,5,6],"TreeSee":-1,"Steps":5})", true,
                   true},
        RecordCase{"doubles-only tree", 1, 1, 1, 8, false,
                   R"({"Position":8,"Dice":0,"TreeSee":11,"Steps":3})", true, true},
        RecordCase{"key tile lit only by the doubles rule", 1, 1, 1, 6, false,
                   R"({"Position":6,"Dice":0,"IdPos":[],"TreeSee":-1,"Steps":0})", true, true},
        RecordCase{"tree tapped in guess mode leaves it", 6, 2, 3, 4, true,
                   R"({"Position":4,"Dice":2,"IdPos":[5,4],"TreeSee":7,"Steps":2})", false, true},
        RecordCase{"plain tile tapped in guess mode leaves it", 6, 1, 3, 7, true,
                   R"({"Position":7,"Dice":1,"IdPos":[7],"TreeSee":-1,"Steps":1})", false, true}),
    [](const auto& info) {
        // Parameter names may hold just letters, digits and underscores: "tree by die 1" becomes
        // "tree_by_die_1". Rows must still differ after this.
        std::string n = info.param.name;
        for (char& ch : n) {
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n;
    });

}  // namespace
}  // namespace forest
