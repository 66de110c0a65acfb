#include "board/BoardTap.h"

namespace forest {

bool TapTile(BoardModel& board, int tile, const BoardServices& services) {
    if (!board.Valid(tile) || !board[tile].pathActivate) return false;
    if (board.offlineMode) {
        if (!services.seat || services.seat->CurrentSeatTile() == tile) return false;
        board[tile].pathActivate = false;
        services.seat->Move(tile);
        return true;
    }
    if (!services.controller || !services.match) return false;
    if (services.controller->CurrentTile() == tile) return false;
    if (services.match->Turn() != services.match->LocalUserName()) return false;
    board[tile].pathActivate = false;
    services.controller->Move(tile);
    if (services.camera) services.camera->ZoomOut();
    return true;
}

}  // namespace forest
