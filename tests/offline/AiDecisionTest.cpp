/*
 * Checks which moves a bot decides on, given fixed dice, memories and random picks, down to the
 * exact record sent. LoopBoard supplies the board, and Views plays all four interfaces that
 * Decision works through, so sends and spent dice gather in one object that the tests read back.
 * The table runs one first decision per case; the tests after it carry a seat on to its second die
 * and check when a target counts as known. The scripted random source is shared state: it is set
 * before a decision and must be taken out again afterwards.
 */
#include "offline/AiDecision.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardFixtures.h"
#include "engine/Random.h"
#include "offline/AiRig.h"

namespace forest::Ai {
namespace {

using forest::testing::GridTile;
using forest::testing::MakeBoard;

// A ring of 24 tiles (ids 2..25) round a 7 x 7 square, home 1 on a spur at its corner and a loop
// of four (2, 3, 26, 25) beside home:
//   20 19 18 17 16 15 14
//   21                13
//   22                12
//   23                11
//   24                10
//   25 26              9
//  1 2  3  4  5  6  7  8
// Trees 0..12 stand on 3..8 and 16..22, tree t hiding picture 12 - t; the key is 14.
BoardModel LoopBoard() {
    // Ids are handed out in the order the tiles are pushed: 2 to 8 along the bottom, 9 to 14 up
    // the right side, 15 to 20 back along the top and 21 to 25 down the left. Changing a loop
    // shifts the ids that the paths, trees and expected records use.
    std::vector<GridTile> tiles = {{1, 0, 0}};
    std::vector<int> ring;
    int id = 2;
    for (int x = 1; x <= 7; ++x) tiles.push_back({id++, x, 0});
    for (int y = 1; y <= 6; ++y) tiles.push_back({id++, 7, y});
    for (int x = 6; x >= 1; --x) tiles.push_back({id++, x, 6});
    for (int y = 5; y >= 1; --y) tiles.push_back({id++, 1, y});
    tiles.push_back({26, 2, 1});
    for (int i = 2; i <= 25; ++i) ring.push_back(i);
    // Repeating tile 2 closes the ring by joining it to 25.
    ring.push_back(2);
    // The third path, 3 - 26 - 25, is a second way between 3 and 25 that avoids 2. The position of
    // a tile in the last list is its tree number, so tree 12 stands on 22.
    return MakeBoard(tiles, {{1, 2}, ring, {3, 26, 25}}, {1}, {14},
                     {3, 4, 5, 6, 7, 8, 16, 17, 18, 19, 20, 21, 22});
}

using forest::Ai::testing::ScriptedRandom;

// The four views over the fixture, recording sends as "1 {json}" / "55" and the dice consumed.
struct Views final : DecisionDice, DecisionBoard, SoughtPictureView, CommandSink {
    BoardState tiles{LoopBoard()};
    TurnDice dice;
    int sought = 0;
    std::vector<std::string> sent;
    std::vector<int> consumed;

    TurnDice Current() const override { return dice; }
    void Consume(int die) override {
        // Noted in order, so a test can tell which die went first; clearing the status then makes
        // the die unavailable to the next search.
        consumed.push_back(die);
        (die == 1 ? dice.dice1Status : dice.dice2Status) = false;
    }
    BoardState& Tiles() override { return tiles; }
    // Tiles are indexed from 0 here, so 13 is the tile with id 14.
    int KeyTile() const override { return 13; }
    // Pictures mirror the tree numbers, so a test that mixes up the two gets a different value
    // except at 6.
    int PictureUnder(int tree) const override { return 12 - tree; }
    int SoughtPicture() const override { return sought; }
    // Moves are kept as their full JSON. Any command other than a move or a guess becomes "other",
    // which matches no expected list and so fails the case.
    void Send(const BoardCommand& c) override {
        if (const auto* m = std::get_if<SendSeatMove>(&c)) {
            sent.push_back("1 " + MoveRecordJson(m->record));
        } else if (std::holds_alternative<SendBotGuess>(c)) {
            sent.push_back("55");
        } else {
            sent.push_back("other");
        }
    }
    // No tile keeps a mark of the bot's search once it has decided.
    bool Clean() const {
        for (const BoardTile& t : tiles.Board().tiles) {
            if (t.pathActivate || t.dice1 || t.dice2 || t.doubleDice || t.diceNumber != 0 ||
                t.last1 != kNoTile || t.last2 != kNoTile || t.lastAi != kNoTile) {
                return false;
            }
        }
        return true;
    }
};

// Pairs each tree with its picture by the same 12 - t rule as PictureUnder, in the order given.
std::vector<UnseenTree> Unseen(const std::vector<int>& trees) {
    std::vector<UnseenTree> out;
    for (int t : trees) out.push_back({12 - t, t});
    return out;
}

std::vector<int> AllTrees() {
    return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
}

// AllBut(12) drops the tree that hides picture 0. As 0 is the default sought picture, such a seat
// already knows its target and goes for the key.
std::vector<int> AllBut(int tree) {
    std::vector<int> out;
    for (int t = 0; t < 13; ++t) {
        if (t != tree) out.push_back(t);
    }
    return out;
}

// The defaults describe a bot with both dice free that has seen no tree, seeks picture 0 and sends
// nothing; a case names what differs.
struct DecisionCase {
    const char* name;
    int at;  // tile id
    int dice1;
    int dice2;
    bool free1 = true;
    bool free2 = true;
    std::vector<int> unseen = AllTrees();
    int sought = 0;  // picture 0: tree 12 on tile 22
    // Handed to ActivePathFirst as the list of pictures already seen; left empty, no list is
    // given.
    std::optional<std::vector<int>> seen;
    // Answers for the random draws, in order. The test also checks that the script is used up, so
    // a surplus pick fails the case.
    std::vector<int> picks;
    bool keyHint = false;
    std::vector<std::string> sent;
    std::vector<int> consumed;
    bool hintHidden = false;
};

class DecisionTable : public ::testing::TestWithParam<DecisionCase> {
  protected:
    // Done here and not at the end of the test so that the script is removed even when a test
    // stops early.
    void TearDown() override { engine::Random::SetSource(nullptr); }
};

TEST_P(DecisionTable, SendsTheExactRecord) {
    const DecisionCase& c = GetParam();
    auto random = std::make_shared<ScriptedRandom>(c.picks);
    engine::Random::SetSource(random);
    Views v;
    v.dice = {c.dice1, c.dice2, c.free1, c.free2};
    v.sought = c.sought;
    BotSeat seat;
    // Seats count tiles from 0 while the cases use ids: at = 14 becomes 13, which equals
    // KeyTile().
    seat.currentPosition = c.at - 1;
    seat.memories = Unseen(c.unseen);
    seat.keyPositionActivate = c.keyHint;
    bool hidden = false;
    // One object serves as all four views, so what one of them changes, such as a spent die, is
    // seen by the others.
    Decision decision(v, v, v, v);
    decision.hideKeyHint = [&] { hidden = true; };

    decision.ActivePathFirst(seat, c.seen);

    EXPECT_EQ(v.sent, c.sent);
    EXPECT_EQ(v.consumed, c.consumed);
    EXPECT_EQ(hidden, c.hintHidden);
    // The seat's flag may change only together with the call that hides the hint: it stays set if
    // it was set and nothing was hidden.
    EXPECT_EQ(seat.keyPositionActivate, c.keyHint && !c.hintHidden);
    EXPECT_TRUE(random->Done());
    EXPECT_TRUE(v.Clean());
}

// Two cases worked through. On tile 5 with dice 2 and 3, the key on 14 is nine tiles on, so die 1
// moves the bot to 7, where tree 4 hides picture 12 - 4 = 8, the TreeSee value. On tile 10 with a
// double, pick 0 takes tree 0 on tile 3: the record has Dice 0 and no IdPos, no die is spent, and
// Steps is the walking distance of 7. A TreeSee of -1 means that the tile reached has no tree.
INSTANTIATE_TEST_SUITE_P(
    Bot, DecisionTable,
    ::testing::Values(
        DecisionCase{.name = "OnTheKeyAsksForTheGuessOnly",
                     .at = 14,
                     .dice1 = 3,
                     .dice2 = 4,
                     .sent = {"55"}},
        DecisionCase{.name = "DoubleToAnUnseenTreeJumps",
                     .at = 10,
                     .dice1 = 2,
                     .dice2 = 2,
                     .picks = {0},
                     .sent = {"1 {\"Position\":3,\"Dice\":0,\"TreeSee\":12,\"Steps\":7}"}},
        DecisionCase{.name = "DoubleToATreeADieAwayWalks",
                     .at = 10,
                     .dice1 = 2,
                     .dice2 = 2,
                     .picks = {5},
                     .sent = {"1 {\"Position\":8,\"Dice\":2,\"IdPos\":[9,8],\"TreeSee\":7,"
                              "\"Steps\":2}"},
                     .consumed = {1}},
        DecisionCase{.name = "HomeWithBothDiceTakesADie2Tile",
                     .at = 1,
                     .dice1 = 3,
                     .dice2 = 5,
                     .picks = {5},
                     .sent = {"1 {\"Position\":6,\"Dice\":5,\"IdPos\":[2,3,4,5,6],\"TreeSee\":9,"
                              "\"Steps\":5}"},
                     .consumed = {2}},
        DecisionCase{.name = "HomeTileAlsoADie1AwayUsesDie1",
                     .at = 1,
                     .dice1 = 2,
                     .dice2 = 4,
                     .picks = {1},
                     .sent = {"1 {\"Position\":25,\"Dice\":2,\"IdPos\":[2,25],\"TreeSee\":-1,"
                              "\"Steps\":2}"},
                     .consumed = {1}},
        DecisionCase{.name = "KnownTargetKeyADie2Away",
                     .at = 11,
                     .dice1 = 5,
                     .dice2 = 3,
                     .unseen = AllBut(12),
                     .sent = {"1 {\"Position\":14,\"Dice\":3,\"IdPos\":[12,13,14],\"TreeSee\":-1,"
                              "\"Steps\":3}"},
                     .consumed = {2}},
        DecisionCase{.name = "KnownTargetKeyADie1Away",
                     .at = 11,
                     .dice1 = 3,
                     .dice2 = 6,
                     .unseen = AllBut(12),
                     .sent = {"1 {\"Position\":14,\"Dice\":3,\"IdPos\":[12,13,14],\"TreeSee\":-1,"
                              "\"Steps\":3}"},
                     .consumed = {1}},
        DecisionCase{.name = "KeyBeyondBothDiceAdvancesByDie1",
                     .at = 5,
                     .dice1 = 2,
                     .dice2 = 3,
                     .unseen = AllBut(12),
                     .sent = {"1 {\"Position\":7,\"Dice\":2,\"IdPos\":[6,7],\"TreeSee\":8,"
                              "\"Steps\":2}"},
                     .consumed = {1}},
        DecisionCase{.name = "KeyBeyondTheLastDieAdvancesByDie2",
                     .at = 5,
                     .dice1 = 2,
                     .dice2 = 3,
                     .free1 = false,
                     .unseen = AllBut(12),
                     .sent = {"1 {\"Position\":8,\"Dice\":3,\"IdPos\":[6,7,8],\"TreeSee\":7,"
                              "\"Steps\":3}"},
                     .consumed = {2}},
        // Trees 4 and 3 lie 3 and 4 tiles away: die 1 (5) overshoots both and die 2 (2) is not
        // tried for an advance; a random die-2 tile instead.
        DecisionCase{.name = "TreesNearerThanDie1FallBackToARandomTile",
                     .at = 10,
                     .dice1 = 5,
                     .dice2 = 2,
                     .unseen = {4, 3},
                     .sought = 8,
                     .picks = {0},
                     .sent = {"1 {\"Position\":12,\"Dice\":2,\"IdPos\":[11,12],\"TreeSee\":-1,"
                              "\"Steps\":2}"},
                     .consumed = {2}},
        DecisionCase{.name = "SeenListWithTheSoughtHeadsForTheKey",
                     .at = 11,
                     .dice1 = 5,
                     .dice2 = 3,
                     .seen = std::vector<int>{0, 77},
                     .sent = {"1 {\"Position\":14,\"Dice\":3,\"IdPos\":[12,13,14],\"TreeSee\":-1,"
                              "\"Steps\":3}"},
                     .consumed = {2}},
        DecisionCase{.name = "AMoveOffTheKeyHidesTheHint",
                     .at = 10,
                     .dice1 = 5,
                     .dice2 = 2,
                     .unseen = {4, 3},
                     .sought = 8,
                     .picks = {0},
                     .keyHint = true,
                     .sent = {"1 {\"Position\":12,\"Dice\":2,\"IdPos\":[11,12],\"TreeSee\":-1,"
                              "\"Steps\":2}"},
                     .consumed = {2},
                     .hintHidden = true},
        DecisionCase{.name = "NoDieLeftSendsNothing",
                     .at = 10,
                     .dice1 = 3,
                     .dice2 = 4,
                     .free1 = false,
                     .free2 = false}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers both halves of a turn: ActivePathFirst spends die 1, and ActivePath goes on with die 2
// from wherever the pawn stands by then.
TEST(BotDecision, TheSecondDieSearchesFromTheNewTile) {
    engine::Random::SetSource(std::make_shared<ScriptedRandom>(std::vector<int>{}));
    Views v;
    v.dice = {2, 3, true, true};
    BotSeat seat;
    seat.currentPosition = 4;  // tile 5, the target known: the key is 9 tiles on
    seat.memories = Unseen(AllBut(12));
    Decision decision(v, v, v, v);
    decision.ActivePathFirst(seat, std::nullopt);
    ASSERT_EQ(v.sent.size(), 1u);
    // The flag stays set while the second die is still to be played and is cleared once that move
    // is sent.
    EXPECT_TRUE(seat.anyMovment);
    EXPECT_TRUE(v.Clean());

    // Moved by hand, as the decision sends the move but leaves the seat's position alone. From
    // tile 7 the key is seven tiles on, out of reach of die 2, so the bot advances three tiles to
    // 10.
    seat.currentPosition = 6;  // the echo's walk landed on tile 7
    decision.ActivePath(seat);
    ASSERT_EQ(v.sent.size(), 2u);
    EXPECT_EQ(v.sent[1],
              "1 {\"Position\":10,\"Dice\":3,\"IdPos\":[8,9,10],\"TreeSee\":-1,\"Steps\":3}");
    EXPECT_FALSE(seat.anyMovment);
    EXPECT_EQ(v.consumed, (std::vector<int>{1, 2}));
    EXPECT_TRUE(v.Clean());
    // A plain TEST has no TearDown, so the script is taken out here.
    engine::Random::SetSource(nullptr);
}

// The target counts as known when no remembered unseen tree holds its picture; the check needs
// just the seat, with no dice or board.
TEST(BotDecision, TheTargetIsKnownOnceItsPictureLeavesTheUnseenTrees) {
    BotSeat seat;
    seat.memories = Unseen(AllTrees());
    Decision::CheckForCurrentSee(seat, 0);
    EXPECT_FALSE(seat.seeCurrentImage);
    // Forget takes a picture and not a tree: 0 lies under tree 12, which is why AllBut(12) must
    // remain.
    seat.Forget(0);
    Decision::CheckForCurrentSee(seat, 0);
    EXPECT_TRUE(seat.seeCurrentImage);
    EXPECT_EQ(seat.memories, Unseen(AllBut(12)));  // the rest keep their deal order
    seat.memories.clear();
    Decision::CheckForCurrentSee(seat, 5);
    EXPECT_TRUE(seat.seeCurrentImage);
}

}  // namespace
}  // namespace forest::Ai
