#pragma once
// The board state of a match: the tile graph with its per-turn marks and the shared match fields.
// It changes only through Apply; views, panels and bots read the const BoardView. Main thread
// only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardCommand.h"
#include "board/BoardModel.h"

namespace forest {

// The match fields every seat shares.
struct MatchState {
    std::vector<int> image;        // the treasure deck: entry k is the picture of the k-th treasure
    std::vector<int> box;          // entry t is the picture hidden under tree t
    std::vector<int> items;        // tiles (from 1) where event items appear, in order
    std::vector<std::string> Pos;  // user names in seat order
    int currentImageNumber = 0;    // 0..12 a treasure is sought; 13 or more: deck used up
    std::string turn;              // user name whose turn it is
    int dice1 = 0;
    int dice2 = 0;
    int itemNumber = 0;                // event items collected in this match
    int itemEvent = 6;                 // event items on the board at once
    std::string BotUserHandle;         // the client the server chose to play the bots
    int allTurnNumber = 0;             // the server's running turn number
    std::string matchId;               // the match these fields belong to
    std::vector<int> positionId;       // each seat's last echoed tile id, by seat index
    std::optional<SendMove> keptMove;  // the local move sent and not yet echoed
    friend bool operator==(const MatchState&, const MatchState&) = default;
};

// The picture now sought (entry `currentImageNumber` of the deck), -1 when the deck is used up.
int SoughtPicture(const MatchState& match);

struct BoardView {
    BoardModel board;
    MatchState match;
    friend bool operator==(const BoardView&, const BoardView&) = default;
};

class BoardState {
  public:
    BoardState() = default;
    explicit BoardState(BoardModel board) { view_.board = std::move(board); }

    const BoardView& View() const { return view_; }
    const BoardModel& Board() const { return view_.board; }
    // Counts the commands applied: a reader that saw this number has seen every change before it.
    std::uint64_t Revision() const { return revision_; }

    // The one way the state changes. A command naming a tile off the board is logged and
    // skipped (the rest of it still applies). Send commands go to the outbox; `done` hears
    // whether the send went out (false at once without an outbox).
    void Apply(const BoardCommand& command, SendDone done = {});
    void SetOutbox(BoardOutbox* outbox) { outbox_ = outbox; }
    BoardOutbox* outbox() const { return outbox_; }

    // The shortest route between two tiles (start excluded), or nullopt. Leaves the tiles as
    // they were (the search's own back-links are cleared after it).
    std::optional<std::vector<int>> Route(int from, int to);
    // Seat index of a user name in `Pos`, or -1.
    int SeatOf(const std::string& user) const;

  private:
    BoardView view_;
    std::uint64_t revision_ = 0;
    BoardOutbox* outbox_ = nullptr;
};

}  // namespace forest
