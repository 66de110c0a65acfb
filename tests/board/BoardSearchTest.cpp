/*
 * Runs BoardSearch on small boards built in code and checks which tiles light up, the routes to
 * them, how the dice are used up and which service calls are made. BoardSearch works on the
 * caller's BoardState and TurnDice, so the tests read results from their own board and dice
 * variables, and both must outlive the search. A search test sets currentPosition, an index and
 * not an id, before it calls ActivePath or MarkReachable. The recorder keeps service calls as
 * strings in order, so the comparisons also fix their sequence.
 */
#include "board/BoardSearch.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/BoardFixtures.h"
#include "board/RecordingBoardServices.h"

namespace forest {
namespace {

using testing::ForkBoard;
using testing::RingBoard;
using testing::SquareBoard;

// The expected state of one tile that must light up. The defaults let a case name just what
// differs: a tree lit by a double sets doubleDice and animating, and so is also expected to have
// no die flags and die number 0.
struct Lit {
    bool dice1 = false;
    bool dice2 = false;
    int diceNumber = 0;
    bool doubleDice = false;
    bool animating = false;
};

// One row of the search table. Tiles missing from lit must stay dark, so a row describes the whole
// board. The board is a factory, which gives each run a fresh model without marks from another
// search. A route leaves out the start, ends on the target and has as many ids as the die has
// steps.
struct SearchCase {
    const char* name;
    std::function<BoardModel()> board;
    int start;  // tile id
    TurnDice dice;
    std::map<int, Lit> lit;                  // by tile id
    std::map<int, std::vector<int>> routes;  // by tile id, route ids
    bool zoom;
};

// A walk does not turn back to the tile it came from. On the fork board from 1, die 3 goes 2, 3
// and splits to 4 and 8, and die 5 runs on to 6 and 10. On the square board from 2, both ways
// round meet on 2 again after four steps. Its back-link is then the one from 5, so the fifth step
// goes to 3 and not to 5, which gives the route 3, 4, 5, 2, 3.
std::vector<SearchCase> Cases() {
    return {
        {"dice 3 and 5 on a board without loops",
         ForkBoard,
         1,
         {3, 5, true, true},
         {{8, {.dice1 = true, .diceNumber = 3}},
          {4, {.dice1 = true, .diceNumber = 3}},
          {10, {.dice2 = true, .diceNumber = 5}},
          {6, {.dice2 = true, .diceNumber = 5}}},
         {{8, {2, 3, 8}}, {4, {2, 3, 4}}, {10, {2, 3, 8, 9, 10}}, {6, {2, 3, 4, 5, 6}}},
         true},
        {"one die; the walk past the home spur does not enter home",
         RingBoard,
         9,
         {2, 0, true, false},
         {{7, {.dice1 = true, .diceNumber = 2}}, {3, {.dice1 = true, .diceNumber = 2}}},
         {{7, {8, 7}}, {3, {2, 3}}},
         true},
        // The two walks meet on 6; its back-link is the later one (from 5), so both copies of 6
        // turn back towards 7 and die 5 reaches 7 only, which die 1 reaches too.
        {"a tile lit by both dice carries die 1's number",
         RingBoard,
         2,
         {3, 5, true, true},
         {{7, {.dice1 = true, .dice2 = true, .diceNumber = 3}},
          {5, {.dice1 = true, .diceNumber = 3}}},
         {{7, {9, 8, 7}}, {5, {3, 4, 5}}},
         true},
        {"a tile reached from two predecessors keeps the later back-link",
         RingBoard,
         2,
         {4, 0, true, false},
         {{6, {.dice1 = true, .diceNumber = 4}}},
         {{6, {3, 4, 5, 6}}},
         true},
        {"a double lights every tree and key tile as well",
         RingBoard,
         2,
         {4, 4, true, true},
         {{6, {.dice1 = true, .dice2 = true, .diceNumber = 4, .doubleDice = true}},
          {4, {.doubleDice = true, .animating = true}},
          {8, {.doubleDice = true, .animating = true}}},
         {{6, {3, 4, 5, 6}}},
         false},
        {"a loop shorter than the die; a loop as long as the die lights the start",
         SquareBoard,
         2,
         {5, 4, true, true},
         {{3, {.dice1 = true, .diceNumber = 5}}, {2, {.dice2 = true, .diceNumber = 4}}},
         {{3, {3, 4, 5, 2, 3}}, {2, {3, 4, 5, 2}}},
         true},
    };
}

class ActivePathTable : public ::testing::TestWithParam<SearchCase> {};

TEST_P(ActivePathTable, LightsFlagsAndRoutes) {
    const SearchCase& c = GetParam();
    BoardState state(c.board());
    const BoardModel& board = state.Board();
    TurnDice dice = c.dice;
    RecordingBoardServices services;
    // A position other than zero shows in the recorded text "ZoomIn 1.5,2", which proves that it
    // is passed on to the zoom.
    services.controllerPosition = {1.5f, 2.0f, 0};
    BoardSearch search(state, dice, services.All());
    search.currentPosition = c.start - 1;

    search.ActivePath();

    EXPECT_TRUE(search.ActivePathStatus);
    for (const BoardTile& t : board.tiles) {
        SCOPED_TRACE("tile " + std::to_string(t.idPosition));
        const auto want = c.lit.find(t.idPosition);
        if (want == c.lit.end()) {
            // A tile the walk merely passes over lands here too: it may hold a back-link, but must
            // not be active, highlighted or numbered.
            EXPECT_FALSE(t.pathActivate);
            EXPECT_FALSE(t.highlightShown);
            EXPECT_EQ(t.diceNumber, 0);
            continue;
        }
        EXPECT_TRUE(t.pathActivate);
        EXPECT_TRUE(t.highlightShown);
        EXPECT_EQ(t.dice1, want->second.dice1);
        EXPECT_EQ(t.dice2, want->second.dice2);
        EXPECT_EQ(t.diceNumber, want->second.diceNumber);
        EXPECT_EQ(t.doubleDice, want->second.doubleDice);
        EXPECT_EQ(t.highlightAnimating, want->second.animating);
    }
    for (const auto& [id, route] : c.routes) {
        // RouteIds takes the target as an index but answers in ids.
        EXPECT_EQ(search.RouteIds(id - 1), route) << "route to " << id;
    }
    std::vector<std::string> calls = {"HideSeatPawns", "HideOwnPawn"};
    // The zoom must come before the pawns are hidden. The double is the one case that expects no
    // zoom.
    if (c.zoom) calls.insert(calls.begin(), "ZoomIn 1.5,2");
    EXPECT_EQ(services.calls, calls);
}

// The case's description in camel case: "dice 3 and 5 on ..." prints as Dice3And5On...
std::string CaseName(const ::testing::TestParamInfo<SearchCase>& info) {
    // googletest wants parameter names that are unique and free of spaces and punctuation. Two
    // descriptions that differ just in punctuation or in the case of a word's first letter would
    // give the same name.
    std::string name;
    bool wordStart = true;
    for (const char* p = info.param.name; *p != '\0'; ++p) {
        // isalnum and toupper are undefined for negative values, which a plain char can hold,
        // hence the unsigned type.
        const auto c = static_cast<unsigned char>(*p);
        // Skipping without setting wordStart keeps the next letter small; treated like a space,
        // the apostrophe would give Die1S.
        if (c == '\'') continue;  // "die 1's" reads as Die1s
        if (!std::isalnum(c)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
        wordStart = false;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Board, ActivePathTable, ::testing::ValuesIn(Cases()), CaseName);

// True if any tile still holds a back-link in either field. It lets the reset tests show that a
// new search starts without traces of the last one.
bool AnyBackLink(const BoardModel& b) {
    for (const BoardTile& t : b.tiles) {
        if (t.last1 != kNoTile || t.last2 != kNoTile) return true;
    }
    return false;
}

TEST(BoardSearchReset, ResetObjClearsTheWholeSearch) {
    BoardState state(RingBoard());
    const BoardModel& board = state.Board();
    // A double from tile 2 leaves the most to clear: both die flags on tile 6, and animated
    // highlights on the trees 4 and 8, which no die lit.
    TurnDice dice{4, 4, true, true};
    RecordingBoardServices services;
    BoardSearch search(state, dice, services.All());
    search.currentPosition = 1;
    search.ActivePath();
    // Drops the calls made by ActivePath, so the list compared at the end holds just those of the
    // reset.
    services.calls.clear();

    search.ResetObj();

    EXPECT_FALSE(search.ActivePathStatus);
    EXPECT_TRUE(search.pathActivated1.empty());
    EXPECT_TRUE(search.pathActivated2.empty());
    EXPECT_FALSE(AnyBackLink(board));
    for (const BoardTile& t : board.tiles) {
        EXPECT_FALSE(t.pathActivate || t.highlightShown || t.highlightAnimating || t.dice1 ||
                     t.dice2 || t.doubleDice || t.diceNumber != 0)
            << "tile " << t.idPosition;
    }
    EXPECT_EQ(services.calls, (std::vector<std::string>{"ShowSeatPawns", "ShowOwnPawn"}));
}

TEST(BoardSearchReset, ResetObjAfterASecondDieSearchSwitchesItsTilesOff) {
    // After the first die's walk only die 2 is searched, so die 1 has no layers at all.
    BoardState state(ForkBoard());
    const BoardModel& board = state.Board();
    TurnDice dice{3, 5, false, true};
    BoardSearch search(state, dice);
    search.currentPosition = 0;
    search.ActivePath();
    // These two ASSERTs secure the premise: die 1 has no layers, while die 2 has lit index 5,
    // which is tile 6, five steps from home. A reset that took its tiles from die 1's layers alone
    // would leave tile 6 lit.
    ASSERT_TRUE(search.pathActivated1.empty());
    ASSERT_TRUE(board[5].pathActivate);

    search.ResetObj();

    for (const BoardTile& t : board.tiles) {
        EXPECT_FALSE(t.pathActivate || t.highlightShown || t.dice2) << "tile " << t.idPosition;
    }
}

// FirstResetObj takes away what shows and what can be chosen, but keeps the result of the search.
// RouteIds needs the die flags and back-links, so the route to tile 6 (3, 4, 5, 6) can still be
// read afterwards. ActivePathStatus stays true, unlike after ResetObj.
TEST(BoardSearchReset, FirstResetObjKeepsFlagsLinksAndLayers) {
    BoardState state(RingBoard());
    const BoardModel& board = state.Board();
    TurnDice dice{4, 4, true, true};
    BoardSearch search(state, dice);
    search.currentPosition = 1;
    search.ActivePath();
    const auto routeBefore = search.RouteIds(5);
    const auto layersBefore = search.pathActivated1.size();

    search.FirstResetObj();

    for (const BoardTile& t : board.tiles) {
        EXPECT_FALSE(t.pathActivate || t.highlightShown || t.highlightAnimating)
            << "tile " << t.idPosition;
    }
    EXPECT_TRUE(board[5].dice1 && board[5].dice2 && board[5].doubleDice);
    EXPECT_EQ(board[5].diceNumber, 4);
    EXPECT_TRUE(board[3].doubleDice);
    EXPECT_EQ(search.RouteIds(5), routeBefore);
    EXPECT_EQ(search.pathActivated1.size(), layersBefore);
    EXPECT_TRUE(search.ActivePathStatus);
}

// MarkReachable finds the same tiles as ActivePath but shows nothing: no highlight, no service
// call, and ActivePathStatus stays false. The double matters here because tile 4 (index 3) can be
// marked by the double alone.
TEST(BoardSearchReset, MarkReachableSetsFlagsWithoutShowingAnything) {
    BoardState state(RingBoard());
    const BoardModel& board = state.Board();
    TurnDice dice{4, 4, true, true};
    RecordingBoardServices services;
    BoardSearch search(state, dice, services.All());
    search.currentPosition = 1;

    search.MarkReachable();

    EXPECT_TRUE(board[5].pathActivate && board[5].dice1 && board[5].doubleDice);
    EXPECT_TRUE(board[3].pathActivate && board[3].doubleDice);
    for (const BoardTile& t : board.tiles) EXPECT_FALSE(t.highlightShown || t.highlightAnimating);
    EXPECT_FALSE(search.ActivePathStatus);
    EXPECT_TRUE(services.calls.empty());
}

TEST(BoardSearchReset, OfflineSearchNeitherZoomsNorDims) {
    BoardState state(ForkBoard());
    const BoardModel& board = state.Board();
    TurnDice dice{3, 5, true, true};
    RecordingBoardServices services;
    // The recorder is still passed in, so an unwanted zoom or pawn call would be caught. Switching
    // off both options must leave the highlights alone: die 3 still lights tile 4.
    BoardSearch search(state, dice, services.All(), {.zoomIn = false, .dimPawns = false});
    search.currentPosition = 0;
    search.ActivePath();
    EXPECT_TRUE(board[3].highlightShown);
    EXPECT_TRUE(services.calls.empty());
}

TEST(BoardSearchReset, ADeadEndStopsTheDieWithoutLightingAnything) {
    // A line ending two tiles past home: die 4 has no tile to reach.
    BoardState state(testing::MakeBoard({{1, 0, 0}, {2, 1, 0}, {3, 2, 0}}, {{1, 2, 3}}));
    const BoardModel& board = state.Board();
    // Die 4 steps to 2 and 3 and then finds no further tile, as it may not turn back. Tiles
    // reached on the way must not light up as if they were targets.
    TurnDice dice{4, 0, true, false};
    BoardSearch search(state, dice);
    search.currentPosition = 0;
    search.ActivePath();
    for (const BoardTile& t : board.tiles) EXPECT_FALSE(t.pathActivate);
    search.ResetObj();
    // A search that stops early must not leave back-links from its first steps behind after the
    // reset.
    EXPECT_FALSE(AnyBackLink(board));
}

// flag1 and flag2 are the arguments, saying which dice reach the tile being played. remains is the
// expected return value: whether a die is left to play afterwards.
struct DieCheckCase {
    TurnDice dice;
    bool flag1, flag2;
    bool remains;
    bool status1After, status2After;
    std::vector<std::string> calls;
};

// DiceManagerCheck uses up at most one die per call. Die 1 goes first if it is unplayed and its
// flag is set, otherwise die 2 under the same terms. With dice 3 and 5 unplayed and both flags
// set, die 1 is spent, its panel die is hidden and the result is true. When the last die is spent,
// its own hide call is followed by one for each panel die, which makes three calls.
TEST(BoardSearchDice, DiceManagerCheck) {
    const std::vector<DieCheckCase> cases = {
        // A tile both dice reach consumes die 1.
        {.dice = {3, 5, true, true},
         .flag1 = true,
         .flag2 = true,
         .remains = true,
         .status1After = false,
         .status2After = true,
         .calls = {"HidePanelDie 1"}},
        {.dice = {3, 5, true, true},
         .flag1 = false,
         .flag2 = true,
         .remains = true,
         .status1After = true,
         .status2After = false,
         .calls = {"HidePanelDie 2"}},
        {.dice = {3, 5, true, true},
         .flag1 = false,
         .flag2 = false,
         .remains = true,
         .status1After = true,
         .status2After = true,
         .calls = {}},
        // The last die: both panel dice hidden, false.
        {.dice = {3, 5, true, false},
         .flag1 = true,
         .flag2 = false,
         .remains = false,
         .status1After = false,
         .status2After = false,
         .calls = {"HidePanelDie 1", "HidePanelDie 1", "HidePanelDie 2"}},
        {.dice = {3, 5, false, true},
         .flag1 = true,
         .flag2 = true,
         .remains = false,
         .status1After = false,
         .status2After = false,
         .calls = {"HidePanelDie 2", "HidePanelDie 1", "HidePanelDie 2"}},
        // The flag of a die already played consumes nothing.
        {.dice = {3, 5, false, true},
         .flag1 = true,
         .flag2 = false,
         .remains = true,
         .status1After = false,
         .status2After = true,
         .calls = {}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const DieCheckCase& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        BoardState state(ForkBoard());
        // The search changes the dice it is given, so each run works on a copy and leaves the
        // case's own values as they are.
        TurnDice dice = c.dice;
        RecordingBoardServices services;
        BoardSearch search(state, dice, services.All());
        EXPECT_EQ(search.DiceManagerCheck(c.flag1, c.flag2), c.remains);
        EXPECT_EQ(dice.dice1Status, c.status1After);
        EXPECT_EQ(dice.dice2Status, c.status2After);
        EXPECT_EQ(services.calls, c.calls);
    }
}

// DiceManagerInt picks the die by its value instead of by flags, and makes no panel calls. A value
// that matches no unplayed die changes nothing: with die 1 played, 3 does not match the remaining
// 5, so the result stays true. Once both dice are played, the result is false whatever the value.
TEST(BoardSearchDice, DiceManagerInt) {
    struct Case {
        TurnDice dice;
        int value;
        bool remains, status1After, status2After;
    };
    const std::vector<Case> cases = {
        {.dice = {3, 5, true, true},
         .value = 3,
         .remains = true,
         .status1After = false,
         .status2After = true},
        {.dice = {3, 5, true, true},
         .value = 5,
         .remains = true,
         .status1After = true,
         .status2After = false},
        {.dice = {4, 4, true, true},
         .value = 4,
         .remains = true,
         .status1After = false,
         .status2After = true},  // a double: die 1 first
        {.dice = {3, 5, true, true},
         .value = 6,
         .remains = true,
         .status1After = true,
         .status2After = true},  // matches neither die
        {.dice = {3, 5, false, true},
         .value = 3,
         .remains = true,
         .status1After = false,
         .status2After = true},  // die 1 already played
        {.dice = {3, 5, false, true},
         .value = 5,
         .remains = false,
         .status1After = false,
         .status2After = false},
        {.dice = {3, 5, false, false},
         .value = 2,
         .remains = false,
         .status1After = false,
         .status2After = false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        BoardState state(ForkBoard());
        TurnDice dice = c.dice;
        RecordingBoardServices services;
        BoardSearch search(state, dice, services.All());
        EXPECT_EQ(search.DiceManagerInt(c.value), c.remains);
        EXPECT_EQ(dice.dice1Status, c.status1After);
        EXPECT_EQ(dice.dice2Status, c.status2After);
        EXPECT_TRUE(services.calls.empty());
    }
}

// Tile 4 (index 3) is active, and the walk 3, 4, 5, 6 even passes over it, but neither die ends
// there. RouteIds must go by the die flags: a tile that is open just because of the double has no
// step-by-step route, so the list is empty.
TEST(BoardSearchDice, RouteIsEmptyForATileWithoutDieFlags) {
    BoardState state(RingBoard());
    TurnDice dice{4, 4, true, true};
    BoardSearch search(state, dice);
    search.currentPosition = 1;
    search.ActivePath();
    EXPECT_TRUE(search.RouteIds(3).empty());  // tree lit by the double only
}

}  // namespace
}  // namespace forest
