#pragma once
// What a tap on a tile does. Online: a lit tile that is not the local pawn's own tile, tapped on
// the logged-in user's turn, goes to the turn controller's `Move` and the camera zooms out.
// Offline: a lit tile that is not the current seat's own tile goes to that seat's `Move`.
// Either way the tile stops being lit first, so a second tap does nothing.
#include "board/BoardServices.h"
#include "board/BoardState.h"

namespace forest {

// Returns whether the tap was handed over.
bool TapTile(BoardState& state, int tile, const BoardServices& services);

}  // namespace forest
