#pragma once
// The changes a board state takes, as plain values. Online echoes, the offline turn loop, the
// bots, the tutorial and replays all feed these to BoardState::Apply, so any list of them can be
// replayed onto a fresh state.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "board/BoardModel.h"
#include "board/BoardOutbox.h"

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

// The local player's move, handed to the outbox and kept for a resend after a rejoin (in this
// match and turn only, with the die it consumed: 0 none, 1 or 2).
struct SendMove {
    MoveRecord record;
    std::string matchId;
    int turnNumber = 0;
    int consumedDie = 0;
    friend bool operator==(const SendMove&, const SendMove&) = default;
};

// The local player's guess: the picture under the tapped tree.
struct SendGuess {
    int Guess = 0;
    friend bool operator==(const SendGuess&, const SendGuess&) = default;
};

// An echoed move: the seat now stands on this tile id. Clears a kept move of the local player.
struct EchoMove {
    int seat = -1;
    int position = 0;
    bool own = false;
    friend bool operator==(const EchoMove&, const EchoMove&) = default;
};

// A guess result or a deal: the deck index now sought (13: every card won).
struct SetDeckIndex {
    int currentImageNumber = 0;
    friend bool operator==(const SetDeckIndex&, const SetDeckIndex&) = default;
};

// A new turn state, a reset or a rejoin: any kept move is dropped.
struct DropKeptMove {
    friend bool operator==(const DropKeptMove&, const DropKeptMove&) = default;
};

// Another seat's move sent on its behalf (the bots this client plays): kept nowhere, never
// resent.
struct SendSeatMove {
    MoveRecord record;
    friend bool operator==(const SendSeatMove&, const SendSeatMove&) = default;
};

// The server is asked to make the bot's guess on its key tile (op 55).
struct SendBotGuess {
    friend bool operator==(const SendBotGuess&, const SendBotGuess&) = default;
};

struct MatchState;
// A start, rejoin or resynchronisation record fills the shared match fields (a kept move stays).
struct SetMatchFields {
    std::shared_ptr<const MatchState> match;
    friend bool operator==(const SetMatchFields& a, const SetMatchFields& b) {
        return a.match == b.match;
    }
};

using BoardCommand =
    std::variant<NumberTiles, HandOverTap, SetHighlights, SendMove, SendGuess, EchoMove,
                 SetDeckIndex, DropKeptMove, SetMatchFields, SendSeatMove, SendBotGuess>;

TileMarks MarksOf(const BoardTile& tile, int index);

}  // namespace forest
