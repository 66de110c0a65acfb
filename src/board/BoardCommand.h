#pragma once
// The changes a board state takes, as plain values. Online echoes, the offline turn loop, the
// bots, the tutorial and replays all feed these to BoardState::Apply, so any list of them can be
// replayed onto a fresh state.
#include <variant>
#include <vector>

#include "board/BoardModel.h"

namespace forest {

// The per-turn fields of one tile (the BoardTile fields of the same names).
struct TileMarks {
    int tile = kNoTile;
    int last1 = kNoTile;
    int last2 = kNoTile;
    bool pathActivate = false;
    bool dice1 = false;
    bool dice2 = false;
    bool doubleDice = false;
    int diceNumber = 0;
    bool highlightShown = false;
    bool highlightAnimating = false;
    friend bool operator==(const TileMarks&, const TileMarks&) = default;
};

// Enabling the board: ids 1..N in list order, no tile tappable.
struct NumberTiles {
    bool offlineMode = false;
    friend bool operator==(const NumberTiles&, const NumberTiles&) = default;
};

// A tap handed over: the tile stops being tappable, so a second tap does nothing.
struct HandOverTap {
    int tile = kNoTile;
    friend bool operator==(const HandOverTap&, const HandOverTap&) = default;
};

// What a search or a reset leaves on the tiles it touched: each listed tile takes these marks.
struct SetHighlights {
    std::vector<TileMarks> tiles;
    friend bool operator==(const SetHighlights&, const SetHighlights&) = default;
};

using BoardCommand = std::variant<NumberTiles, HandOverTap, SetHighlights>;

TileMarks MarksOf(const BoardTile& tile, int index);

}  // namespace forest
