/*
 * Chooses a bot's action for one turn and sends it as a command. ActivePathFirst either asks for a
 * guess on a key tile or updates what the seat remembers and hands over to ActivePath, which marks
 * the reachable tiles and picks a jump, a random tile or a route towards a goal. Each decision
 * works on its own copy of the dice, and ReportConsumed passes the spent ones back to the shared
 * dice. Once the tiles are marked, every way out must call ResetObj, because the marks sit on the
 * shared board and would leak into the next search.
 */
#include "offline/AiDecision.h"

#include <algorithm>

#include "board/PathFining.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace forest::Ai {

// Removes every entry with this picture and keeps the rest in order. A picture that is not
// remembered changes nothing.
void BotSeat::Forget(int picture) {
    std::erase_if(memories, [&](const UnseenTree& t) { return t.picture == picture; });
}

// One decision: the dice as they stood, the search over them and the seat deciding.
struct Decision::Turn {
    // The dice must stay declared before the search: members are built in declaration order, and
    // the search is constructed from this dice member.
    BotSeat& seat;
    TurnDice dice;
    BoardSearch search;
    Turn(BotSeat& s, TurnDice d, BoardState& tiles) : seat(s), dice(d), search(tiles, dice) {
        search.currentPosition = s.currentPosition;
    }
    const BoardModel& board() const { return search.board(); }
};

Decision::Decision(DecisionDice& dice, DecisionBoard& board, SoughtPictureView& sought,
                   CommandSink& sink)
    : dice_(dice), board_(board), sought_(sought), sink_(sink) {}

void Decision::CheckForCurrentSee(BotSeat& seat, int sought) {
    // Starts from "known" and lets one remembered match overturn it, so a seat with no unseen
    // trees left counts as knowing the target.
    seat.seeCurrentImage = true;
    for (const UnseenTree& t : seat.memories) {
        if (t.picture == sought) seat.seeCurrentImage = false;
    }
}

void Decision::ActivePathFirst(BotSeat& seat,
                               const std::optional<std::vector<int>>& memoriesReceived) {
    const BoardModel& b = board_.Tiles().Board();
    // On a key tile the turn is only a guess request; the memories, the dice and the board marks
    // stay untouched.
    if (b.Valid(seat.currentPosition) && b[seat.currentPosition].keyLocation) {
        sink_.Send(SendBotGuess{});
        return;
    }
    if (memoriesReceived) {
        // Forgetting must come before the check below. With pictures 4 and 9 remembered, 4
        // received and 4 sought, the seat now knows the target; in the other order it would still
        // count 4 as unseen.
        for (int picture : *memoriesReceived) seat.Forget(picture);
    }
    CheckForCurrentSee(seat, sought_.SoughtPicture());
    seat.anyMovment = true;
    ActivePath(seat);
}

// Only a die that went from available to spent is reported. If both were free before and die 1 is
// gone after, just Consume(1) is called.
void Decision::ReportConsumed(const TurnDice& before, const TurnDice& after) {
    if (before.dice1Status && !after.dice1Status) dice_.Consume(1);
    if (before.dice2Status && !after.dice2Status) dice_.Consume(2);
}

void Decision::Send(const MoveRecord& record) {
    sink_.Send(SendSeatMove{record});
}

void Decision::ActivePath(BotSeat& seat) {
    Turn t(seat, dice_.Current(), board_.Tiles());
    const BoardModel& b = t.board();
    if (!t.dice.dice1Status && !t.dice.dice2Status) return;  // no die left: nothing to send
    if (!b.Valid(seat.currentPosition)) {
        engine::log().warn("bot: no move, the seat stands on no tile ({})", seat.currentPosition);
        return;
    }
    t.search.MarkReachable();
    const TurnDice& d = t.dice;
    if (d.dice1Status && d.dice2Status) {
        // Equal dice allow a jump to any unseen tree, used only while the target is unknown. A
        // seat that knows it walks with its dice instead.
        if (d.diceNumber1 == d.diceNumber2 && !seat.seeCurrentImage) {
            if (seat.memories.empty()) {
                engine::log().warn("bot: a double with no unseen tree; no move");
                t.search.ResetObj();
                return;
            }
            const int n = engine::Random::Range(0, static_cast<int>(seat.memories.size()));
            const int tree = seat.memories[static_cast<size_t>(n)].tree;
            // The tree index comes from the dealt list, so it is checked against the board before
            // it is used to look up a tile.
            if (tree < 0 || static_cast<size_t>(tree) >= b.treeTiles.size()) {
                engine::log().warn("bot: unseen tree {} is not on the board; no move", tree);
                t.search.ResetObj();
                return;
            }
            Move(t, b.treeTiles[static_cast<size_t>(tree)]);
            return;
        }
        // Reached only with both dice left; a bot at home with one die goes on to GoToTree.
        if (b[seat.currentPosition].homeLocation) {
            RandomLayerMove(t, true);
            return;
        }
    }
    GoToTree(t);
}

// A random tile of the die's last layer: die 2 when it is available, else die 1.
void Decision::RandomLayerMove(Turn& t, bool die2First) {
    const TurnDice& d = t.dice;
    const bool use2 = die2First ? d.dice2Status : !d.dice1Status;
    const auto& layers = use2 ? t.search.pathActivated2 : t.search.pathActivated1;
    const int k = use2 ? d.diceNumber2 : d.diceNumber1;
    // The layer index is the die value itself, so a die of 5 needs at least six layers. A die that
    // cannot be walked that far sends no move.
    if (k < 0 || k >= static_cast<int>(layers.size()) ||
        layers[static_cast<size_t>(k)].path.empty()) {
        engine::log().warn("bot: die {} reaches no tile from tile {}; no move", use2 ? 2 : 1,
                           t.seat.currentPosition);
        t.search.ResetObj();
        return;
    }
    const auto& layer = layers[static_cast<size_t>(k)].path;
    Move(t, layer[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(layer.size())))]);
}

// Collects a route to each goal, prefers one that a die finishes exactly, then one it can advance
// along, and otherwise falls back to a random tile. The goal is the key tile when the target is
// known, else every unseen tree.
void Decision::GoToTree(Turn& t) {
    BotSeat& seat = t.seat;
    const BoardModel& b = t.board();
    const TurnDice& d = t.dice;
    seat.curentPath.clear();
    seat.dice = 0;
    std::vector<std::vector<int>> pathGo;
    auto candidate = [&](int to) {
        auto route = board_.Tiles().Route(seat.currentPosition, to);
        if (route && !route->empty()) pathGo.push_back(std::move(*route));
    };
    if (seat.seeCurrentImage) {
        for (int i = 0; i < 2; ++i) candidate(board_.KeyTile());
    } else {
        for (const UnseenTree& u : seat.memories) {
            if (u.tree >= 0 && static_cast<size_t>(u.tree) < b.treeTiles.size()) {
                candidate(b.treeTiles[static_cast<size_t>(u.tree)]);
            }
        }
    }
    // Equal lengths keep their order, so a seed fixes the choice.
    std::stable_sort(pathGo.begin(), pathGo.end(),
                     [](const auto& x, const auto& y) { return SortByScore(x, y) < 0; });
    const std::vector<int>* chosen = nullptr;
    int die = 0;
    // The first route in sorted order that fits a die wins, and die 2 is tried first on each
    // route. With dice 3 and 5 and routes of 4, 5 and 7 tiles in that order, the 4 fits neither
    // and the 5 is taken with die 2.
    for (const auto& p : pathGo) {
        const int len = static_cast<int>(p.size());
        if (d.dice2Status && len == d.diceNumber2) {
            chosen = &p;
            die = d.diceNumber2;
        } else if (d.dice1Status && len == d.diceNumber1) {
            chosen = &p;
            die = d.diceNumber1;
        }
        if (chosen) break;
    }
    auto firstAtLeast = [&](int n) -> const std::vector<int>* {
        for (const auto& p : pathGo) {
            if (static_cast<int>(p.size()) >= n) return &p;
        }
        return nullptr;
    };
    // With no exact fit the bot walks part of a route. For dice 3 and 5 and a single route of 7
    // tiles it uses die 1 and stops on the third tile. Die 2 is considered here only when die 1 is
    // already spent.
    if (!chosen && d.dice1Status) {
        chosen = firstAtLeast(d.diceNumber1);
        die = d.diceNumber1;
    } else if (!chosen && d.dice2Status) {
        chosen = firstAtLeast(d.diceNumber2);
        die = d.diceNumber2;
    }
    if (!chosen || die <= 0) {
        RandomLayerMove(t, true);
        return;
    }
    seat.curentPath = *chosen;
    seat.dice = die;
    MoveRecord r;
    r.IdPos.emplace();
    // The chosen route has at least as many tiles as the die, by the exact match or by
    // firstAtLeast, so neither this loop nor the target index can run past its end.
    for (int i = 0; i < die; ++i)
        r.IdPos->push_back(b[(*chosen)[static_cast<size_t>(i)]].idPosition);
    seat.movement = true;
    const int target = (*chosen)[static_cast<size_t>(die - 1)];
    t.search.ResetObj();
    r.Position = b[target].idPosition;
    r.Dice = die;
    r.TreeSee = b[target].tree >= 0 ? board_.PictureUnder(b[target].tree) : -1;
    r.Steps = static_cast<int>(r.IdPos->size());
    // DiceManagerInt changes the turn's dice, so the state before it has to be kept for
    // ReportConsumed to see which die went.
    const TurnDice before = t.dice;
    const bool remains = t.search.DiceManagerInt(die);
    ReportConsumed(before, t.dice);
    Send(r);
    seat.anyMovment = remains;
}

// Sends the move to a tile the search has marked. The marks on the tile tell which dice pay for
// it, and a tile without a tree that is a key tile gets its own treatment.
void Decision::Move(Turn& t, int tile) {
    BotSeat& seat = t.seat;
    const BoardModel& b = t.board();
    seat.movement = true;
    seat.lastPathSave = tile;
    const BoardTile target = b[tile];  // a copy: the die bookkeeping below changes the tiles
    const bool treeTile = target.tree >= 0;
    const bool keyTile = !treeTile && target.keyLocation;
    MoveRecord r;
    r.Position = target.idPosition;
    if (!keyTile) {
        if (seat.keyPositionActivate) {
            if (hideKeyHint) hideKeyHint();
            seat.keyPositionActivate = false;
        }
        r.TreeSee = treeTile ? board_.PictureUnder(target.tree) : -1;
    }
    // Marked for the double but for neither single die, so this is the jump. The record carries
    // Dice 0 and the route length as Steps, has no IdPos list, and leaves the seat without a
    // further move.
    if (!keyTile && target.doubleDice && !target.dice1 && !target.dice2) {
        const auto route = board_.Tiles().Route(seat.currentPosition, tile);
        if (!route) {
            engine::log().warn("bot: no route from tile {} to tile {}; no move",
                               seat.currentPosition, tile);
            t.search.ResetObj();
            return;
        }
        r.Dice = 0;
        r.Steps = static_cast<int>(route->size());
        seat.anyMovment = false;
    } else {
        r.IdPos = t.search.RouteIds(tile);
        r.Dice = target.diceNumber;
        r.Steps = static_cast<int>(r.IdPos->size());
        if (keyTile) {
            // Stepping onto a key tile spends no die here and leaves the seat able to move on.
            seat.anyMovment = true;
        } else {
            const TurnDice before = t.dice;
            seat.anyMovment = t.search.DiceManagerCheck(target.dice1, target.dice2);
            ReportConsumed(before, t.dice);
        }
    }
    Send(r);
    // The marks are cleared last, after the route ids, the die value and the bookkeeping have been
    // taken from the search.
    t.search.ResetObj();
}

}  // namespace forest::Ai
