#pragma once
// The board operations of a turn controller: the layered reachable-tile search that lights the
// tiles each die reaches (and every tree and key tile on a double), the resets that switch the
// highlights off, the die bookkeeping and the route a chosen tile was reached by. The online
// controller, the offline seats, the bots and the tutorial each hold one over the board they
// play on; the dice may live elsewhere (the offline turn loop holds them for every seat).
// Main thread only; nothing here waits. The back-links are shared per tile, so only one search
// per board may be in progress, which holds because one seat moves at a time. Each operation
// works on a copy of the tile marks and hands what changed to the board state as one command.
#include <vector>

#include "board/BoardCommand.h"
#include "board/BoardModel.h"
#include "board/BoardServices.h"
#include "board/BoardState.h"
#include "board/PathObjClass.h"

namespace forest {

struct TurnDice {
    int diceNumber1 = 0;
    int diceNumber2 = 0;
    bool dice1Status = false;  // the die is still available this turn
    bool dice2Status = false;
};

struct BoardSearchOptions {
    bool zoomIn = true;    // the camera zooms on the pawn when the dice are no double
    bool dimPawns = true;  // pawns are dimmed while tiles are lit
};

class BoardSearch {
  public:
    BoardSearch(BoardState& board, TurnDice& dice, BoardServices services = {},
                BoardSearchOptions options = {});

    int currentPosition = kNoTile;  // the tile the pawn stands on: start of every search
    int tempCurrentPosition = kNoTile;
    int lastCurrentPosition = kNoTile;
    std::vector<PathObjClass> pathActivated1;  // entry k: tiles exactly k steps away with die 1
    std::vector<PathObjClass> pathActivated2;
    bool ActivePathStatus = false;

    // Lights the reachable tiles for the available dice, zooms in (no double) and dims pawns.
    void ActivePath();
    // The search alone, as the bots run it: layers and back-links built, tile flags set, nothing
    // shown, no camera, no dimming, ActivePathStatus untouched.
    void MarkReachable();
    // Switches every highlight off and empties the layers.
    void ResetObj();
    // Makes the highlights untappable before a move is sent; flags, back-links and layers stay.
    void FirstResetObj();
    // Consumes die 1 when `dice1` and it is available, else die 2 likewise (hiding that panel
    // die); returns whether a die remains, hiding both panel dice when none does.
    bool DiceManagerCheck(bool dice1, bool dice2);
    // Consumes the available die with this value (die 1 first); panel dice untouched.
    bool DiceManagerInt(int dice);
    // The walk to a lit tile rebuilt from its back-links: the tiles from the first step after
    // the start to the tile (indices); empty when the tile carries no die flag.
    std::vector<int> Route(int tile) const;
    std::vector<int> RouteIds(int tile) const;

    const BoardModel& board() const { return board_.Board(); }
    TurnDice& dice() { return dice_; }
    BoardServices& services() { return services_; }

  private:
    // Copies the marks of every tile into work_; Commit applies the ones that changed.
    void Begin();
    void Commit();
    void BuildLayers();
    void Grow(std::vector<PathObjClass>& layers, int steps, int TileMarks::*last);
    void Light(bool show);
    void SwitchOffLayer(const std::vector<PathObjClass>& layers, int die, bool clearFlags);
    template <class Fn>
    void ForTreesAndKeys(Fn&& fn);

    BoardState& board_;
    std::vector<TileMarks> work_;
    TurnDice& dice_;
    BoardServices services_;
    BoardSearchOptions options_;
};

}  // namespace forest
