#include "board/BoardState.h"

#include <type_traits>

#include "engine/Log.h"

namespace forest {

TileMarks MarksOf(const BoardTile& t, int index) {
    return TileMarks{index,   t.last1,      t.last2,      t.pathActivate,   t.dice1,
                     t.dice2, t.doubleDice, t.diceNumber, t.highlightShown, t.highlightAnimating};
}

void BoardState::Apply(const BoardCommand& command) {
    BoardModel& b = view_.board;
    std::visit(
        [&](const auto& c) {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, NumberTiles>) {
                b.offlineMode = c.offlineMode;
                b.AssignIds();
            } else if constexpr (std::is_same_v<C, HandOverTap>) {
                if (b.Valid(c.tile)) {
                    b[c.tile].pathActivate = false;
                } else {
                    engine::log().warn("board {}: tap on tile {} off the board", b.name, c.tile);
                }
            } else if constexpr (std::is_same_v<C, SetHighlights>) {
                for (const TileMarks& m : c.tiles) {
                    if (!b.Valid(m.tile)) {
                        engine::log().warn("board {}: marks for tile {} off the board", b.name,
                                           m.tile);
                        continue;
                    }
                    BoardTile& t = b[m.tile];
                    t.last1 = m.last1;
                    t.last2 = m.last2;
                    t.pathActivate = m.pathActivate;
                    t.dice1 = m.dice1;
                    t.dice2 = m.dice2;
                    t.doubleDice = m.doubleDice;
                    t.diceNumber = m.diceNumber;
                    t.highlightShown = m.highlightShown;
                    t.highlightAnimating = m.highlightAnimating;
                }
            }
        },
        command);
    ++revision_;
}

}  // namespace forest
