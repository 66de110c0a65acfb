/*
 * Carries out board commands against the one copy of board and match state. A command either
 * rewrites tiles or match fields in place, or is passed to the outbox, which takes over the
 * completion callback. A local move does both: it is remembered in the match and then sent. The
 * revision number goes up once per command, after its effects are in place. The remaining
 * functions look up the sought picture, a seat or a route, and write a move as JSON.
 */
#include "board/BoardState.h"

#include <type_traits>

#include "board/PathFining.h"

#include "engine/Log.h"

namespace forest {

// The braces fill the struct by position, so this list must keep the order in which TileMarks
// declares its fields.
TileMarks MarksOf(const BoardTile& t, int index) {
    return TileMarks{index,   t.last1,      t.last2,      t.pathActivate,   t.dice1,
                     t.dice2, t.doubleDice, t.diceNumber, t.highlightShown, t.highlightAnimating};
}

// A send command moves `done` into the outbox, or answers false at once when there is none. The
// other commands never call it.
void BoardState::Apply(const BoardCommand& command, SendDone done) {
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
                // Marks are absolute values, not differences: each entry overwrites all nine
                // fields of its tile, and a tile listed twice ends with the later entry.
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
            } else if constexpr (std::is_same_v<C, SendMove>) {
                // Stored before the outbox runs, so an echo handled inside the send call would
                // already find it. A failed send does not clear it here; an own echo or
                // DropKeptMove does.
                view_.match.keptMove = c;
                if (outbox_) {
                    outbox_->SendMove(c.record, std::move(done));
                } else if (done) {
                    done(false);
                }
            } else if constexpr (std::is_same_v<C, SendSeatMove>) {
                if (outbox_) {
                    outbox_->SendMove(c.record, std::move(done));
                } else if (done) {
                    done(false);
                }
            } else if constexpr (std::is_same_v<C, SendBotGuess>) {
                if (outbox_) {
                    outbox_->SendBotGuess(std::move(done));
                } else if (done) {
                    done(false);
                }
            } else if constexpr (std::is_same_v<C, SendGuess>) {
                if (outbox_) {
                    outbox_->SendGuess(c.Guess, std::move(done));
                } else if (done) {
                    done(false);
                }
            } else if constexpr (std::is_same_v<C, EchoMove>) {
                std::vector<int>& ids = view_.match.positionId;
                if (c.seat >= 0) {
                    // Seats can echo in any order, so the list grows on demand with zeros. Seat 2
                    // echoing 17 into an empty list gives 0, 0, 17.
                    if (ids.size() <= static_cast<size_t>(c.seat)) {
                        ids.resize(static_cast<size_t>(c.seat) + 1, 0);
                    }
                    ids[static_cast<size_t>(c.seat)] = c.position;
                }
                if (c.own) view_.match.keptMove.reset();
            } else if constexpr (std::is_same_v<C, SetDeckIndex>) {
                view_.match.currentImageNumber = c.currentImageNumber;
            } else if constexpr (std::is_same_v<C, DropKeptMove>) {
                view_.match.keptMove.reset();
            } else if constexpr (std::is_same_v<C, SetMatchFields>) {
                if (c.match) {
                    // The kept move is local, so it is taken out before the whole match is
                    // overwritten and put back afterwards. Any kept move inside the incoming
                    // fields is discarded.
                    std::optional<SendMove> kept = std::move(view_.match.keptMove);
                    view_.match = *c.match;
                    view_.match.keptMove = std::move(kept);
                }
            }
        },
        command);
    // Counted even when the command changed nothing, for instance a tap off the board.
    ++revision_;
}

void BoardOutbox::SendBotGuess(SendDone done) {
    engine::log().warn("op 55: this outbox does not send the bot's guess request");
    if (done) done(false);
}

// Also gives -1 for a deck shorter than the index: index 3 with three pictures loaded finds none.
int SoughtPicture(const MatchState& m) {
    const int k = m.currentImageNumber;
    if (k < 0 || k >= kTreeCount || static_cast<size_t>(k) >= m.image.size()) return -1;
    return m.image[static_cast<size_t>(k)];
}

// Not const, because the search works on the live tiles. The revision does not move.
std::optional<std::vector<int>> BoardState::Route(int from, int to) {
    return FindRoute(view_.board, from, to);
}

int BoardState::SeatOf(const std::string& user) const {
    const auto& pos = view_.match.Pos;
    for (size_t i = 0; i < pos.size(); ++i) {
        if (pos[i] == user) return static_cast<int>(i);
    }
    return -1;
}

// All values are numbers, so nothing needs escaping. An absent IdPos leaves the key out, while an
// empty one writes an empty array.
std::string MoveRecordJson(const MoveRecord& r) {
    std::string s =
        "{\"Position\":" + std::to_string(r.Position) + ",\"Dice\":" + std::to_string(r.Dice);
    if (r.IdPos) {
        s += ",\"IdPos\":[";
        for (size_t i = 0; i < r.IdPos->size(); ++i) {
            if (i) s += ",";
            s += std::to_string((*r.IdPos)[i]);
        }
        s += "]";
    }
    s +=
        ",\"TreeSee\":" + std::to_string(r.TreeSee) + ",\"Steps\":" + std::to_string(r.Steps) + "}";
    return s;
}

}  // namespace forest
