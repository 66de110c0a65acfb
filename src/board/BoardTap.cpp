/*
 * Checks whether a tap may count, then unlights the tile and passes it to the offline seat or the
 * online controller.
 */
#include "board/BoardTap.h"

namespace forest {

bool TapTile(BoardState& state, int tile, const BoardServices& services) {
    const BoardModel& board = state.Board();
    if (!board.Valid(tile) || !board[tile].pathActivate) return false;
    if (board.offlineMode) {
        if (!services.seat || services.seat->CurrentSeatTile() == tile) return false;
        state.Apply(HandOverTap{tile});
        services.seat->Move(tile);
        return true;
    }
    if (!services.controller || !services.match) return false;
    if (services.controller->CurrentTile() == tile) return false;
    if (services.match->Turn() != services.match->LocalUserName()) return false;
    // Each refusal comes before this point, so a rejected tap leaves the board and its revision
    // unchanged.
    state.Apply(HandOverTap{tile});
    services.controller->Move(tile);
    if (services.camera) services.camera->ZoomOut();
    return true;
}

}  // namespace forest
