/*
 * Runs one tap on tile 3 of a square board for each table row and checks three results together:
 * the service calls made, the returned flag and whether the tile stays lit. The rows vary the
 * mode, the light, the pawn's tile and the turn.
 */
#include "board/BoardTap.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/BoardFixtures.h"
#include "board/RecordingBoardServices.h"

namespace forest {
namespace {

// The expected calls also give the expected return value: an empty list means a refused tap, and a
// filled one means a tap handed over.
struct TapCase {
    const char* name;
    bool offline;
    bool lit;
    bool ownTile;  // the local pawn's tile online, the current seat's tile offline
    bool myTurn;
    std::vector<std::string> calls;
};

TEST(BoardTap, TableOfTaps) {
    const int tapped = 3;
    const std::vector<TapCase> cases = {
        {"online lit tile on my turn", false, true, false, true, {"Move 3", "ZoomOut"}},
        {"online unlit tile", false, false, false, true, {}},
        {"online lit own tile", false, true, true, true, {}},
        {"online lit tile off-turn", false, true, false, false, {}},
        {"offline lit tile goes to the seat on turn", true, true, false, false, {"SeatMove 3"}},
        {"offline lit tile of the seat itself", true, true, true, true, {}},
        {"offline unlit tile", true, false, false, true, {}},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardModel board = testing::SquareBoard();
        board.offlineMode = c.offline;
        board[tapped].pathActivate = c.lit;
        RecordingBoardServices services;
        services.localUser = "me";
        services.turn = c.myTurn ? "me" : "someone";
        // Tile 1 stands for being elsewhere, since the tap is on 3. Both the controller and the
        // seat tile are set in each row, so the mode alone decides which one matters.
        services.controllerTile = c.ownTile ? tapped : 1;
        services.seatTile = c.ownTile ? tapped : 1;

        // The board is moved into the state, so mode and light have to be set before this line and
        // read back through the state after it.
        BoardState state(std::move(board));
        const bool handed = TapTile(state, tapped, services.All());

        EXPECT_EQ(services.calls, c.calls);
        EXPECT_EQ(handed, !c.calls.empty());
        // A hand-over unlights the tile; a refused tap leaves it as it was.
        EXPECT_EQ(state.Board()[tapped].pathActivate, c.lit && !handed);
    }
}

}  // namespace
}  // namespace forest
