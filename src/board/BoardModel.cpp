/*
 * Renumbers the tiles from their list order and wipes the marks that searches leave, both in place
 * and without touching links, roles or positions.
 */
#include "board/BoardModel.h"

namespace forest {

void BoardModel::AssignIds() {
    for (int i = 0; i < size(); ++i) {
        BoardTile& t = tiles[static_cast<size_t>(i)];
        t.idPosition = i + 1;
        t.pathActivate = false;
    }
}

void BoardModel::ClearSearchState() {
    for (BoardTile& t : tiles) {
        t.last1 = t.last2 = t.lastAi = kNoTile;
        t.pathActivate = t.dice1 = t.dice2 = t.doubleDice = false;
        t.diceNumber = 0;
        t.highlightShown = t.highlightAnimating = false;
    }
}

}  // namespace forest
