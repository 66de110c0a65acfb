#pragma once
// The offline bot's own parts: its game memory (the trees it has not landed on, whether it knows
// where the sought picture lies, the sought picture it found), its guess rule and the hook that
// hands a decided move to its seat. Which move to make is the shared bot decision's, reached
// through OfflineBotMoves. Main thread only.
#include <vector>

#include "board/BoardCommand.h"
#include "board/BoardSearch.h"

namespace forest {

// Where a decided move goes: the seat's `InstanceServerMove`. Takes a SendMove command (its
// record) and whether a die remains after it.
class OfflineMoveSink {
  public:
    virtual ~OfflineMoveSink() = default;
    virtual void Take(const BoardCommand& command, bool dieLeft) = 0;
};

// What the decision sees of a bot seat's turn.
struct OfflineBotTurn {
    int seat = -1;
    BoardSearch& search;  // the seat's search over the offline board; its dice are the turn's
    const std::vector<int>& memories;  // pictures of the trees not landed on
    bool seeCurrentImage = false;      // the sought picture's tree has left `memories`
    int keyTile = kNoTile;             // the offline key tile (index)
};

// The shared bot decision: decide this seat's move for the dice and hand it to the sink (once,
// consuming the die it plays through the search's die bookkeeping).
class OfflineBotMoves {
  public:
    virtual ~OfflineBotMoves() = default;
    virtual void Decide(const OfflineBotTurn& turn, OfflineMoveSink& sink) = 0;
};

namespace Ai {

class AiManagerOflline {
  public:
    int currentDiamond = -1;  // the sought picture this bot found, -1 for none
    std::vector<int> memories;
    bool seeCurrentImage = false;
    bool anyMovment = true;

    // The thirteen pictures of this game, when the table is empty.
    void SetMemories(const std::vector<int>& treePictures);
    // Knows where the sought picture lies exactly when its tree has left the table.
    void CheckForCurrentSee(int soughtPicture);
    // The resumed bot had found the sought picture.
    void CheckDiamond();
    // The bot landed on a tree holding `picture`.
    void Landed(int picture, int soughtPicture);
    // The found picture when it is the sought one, else a uniform pick 0..10.
    int Guess(int soughtPicture) const;
    // Forgets the game.
    void Reset();
};

}  // namespace Ai
}  // namespace forest
