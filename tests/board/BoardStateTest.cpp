/*
 * Drives board state through commands and checks that the result does not depend on how they
 * arrive. One command list goes straight into a BoardState, and the same list goes into a
 * PathManager scene with each tap made as a mouse press, after which the two views must match. The
 * remaining tests watch the revision counter around search steps and apply commands that name
 * tiles off the board.
 */
#include "board/BoardState.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "board/BoardFixtures.h"
#include "board/BoardSearch.h"
#include "board/PathManager.h"
#include "board/RecordingBoardServices.h"
#include "engine/GameObject.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

// Only die 1 or 2 sets a die flag; another value would leave both false. Lit(4, 2, 5) marks tile 4
// with dice2 true and diceNumber 5.
TileMarks Lit(int tile, int die, int diceNumber) {
    TileMarks m;
    m.tile = tile;
    m.pathActivate = m.highlightShown = true;
    m.dice1 = die == 1;
    m.dice2 = die == 2;
    m.diceNumber = diceNumber;
    return m;
}

TEST(BoardStateReplay, AListOfCommandsGivesTheStateOfTheTapPath) {
    // Two turns as an echo or a replay would feed them: light, hand over, clear, light again.
    TileMarks cleared;
    cleared.tile = 2;
    const std::vector<BoardCommand> commands = {
        NumberTiles{false},
        SetHighlights{{Lit(2, 1, 3), Lit(4, 2, 5)}},
        HandOverTap{2},
        SetHighlights{{cleared}},
        SetHighlights{{Lit(3, 1, 1)}},
        HandOverTap{3},
    };

    BoardState replayed(testing::SquareBoard());
    for (const BoardCommand& c : commands) replayed.Apply(c);

    testkit::Harness harness;
    PathManager* board = PathManager::Build(engine::GameObject::Create("Board"),
                                            testing::SquareBoard());  // enabling numbers tiles
    RecordingBoardServices services;
    // The local user is on turn and stands on tile 1, so neither tap, on 2 or on 3, is refused as
    // off-turn or as the user's own tile.
    services.turn = services.localUser = "me";
    services.controllerTile = 1;
    board->services = services.All();
    for (const BoardCommand& c : commands) {
        // A tap enters through the tile's mouse handler, because that route also makes the service
        // calls compared below.
        if (const auto* tap = std::get_if<HandOverTap>(&c)) {
            board->Tile(tap->tile)->OnMouseDown();
        } else {
            board->state().Apply(c);
        }
    }

    EXPECT_EQ(services.calls, (std::vector<std::string>{"Move 2", "ZoomOut", "Move 3", "ZoomOut"}));
    EXPECT_EQ(board->view(), replayed.View());
    EXPECT_FALSE(replayed.Board()[3].pathActivate);
    EXPECT_TRUE(replayed.Board()[4].pathActivate);  // lit, never tapped
}

TEST(BoardStateReplay, EachSearchStepIsOneCommandAndAStepThatChangesNothingIsNone) {
    BoardState state(testing::RingBoard());
    TurnDice dice{4, 4, true, true};
    BoardSearch search(state, dice);
    search.currentPosition = 1;

    const auto before = state.Revision();
    search.ActivePath();
    EXPECT_EQ(state.Revision(), before + 1);
    search.FirstResetObj();
    EXPECT_EQ(state.Revision(), before + 2);
    // The first reset left nothing for a repeat to change, so the revision must stand still.
    search.FirstResetObj();
    EXPECT_EQ(state.Revision(), before + 2);
    search.ResetObj();
    EXPECT_EQ(state.Revision(), before + 3);
}

TEST(BoardStateApply, ATileOffTheBoardIsSkippedAndTheRestApplies) {
    BoardState state(testing::SquareBoard());
    const BoardView before = state.View();

    state.Apply(HandOverTap{99});
    EXPECT_EQ(state.View(), before);

    // The bad tile comes first, so giving up at it would leave tile 2 dark.
    state.Apply(SetHighlights{{Lit(-3, 1, 2), Lit(2, 1, 2)}});
    EXPECT_TRUE(state.Board()[2].pathActivate && state.Board()[2].highlightShown);
    EXPECT_EQ(state.Board()[2].diceNumber, 2);
    EXPECT_EQ(state.Revision(), 2u);
}

}  // namespace
}  // namespace forest
