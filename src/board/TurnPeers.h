#pragma once
// What the local turn controller calls outside the board: the other seats' pawns and bot brains,
// the camera's effects and the item-collection event. The scene wires the live objects; tests
// and the test-kit router stand recorders in. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "board/BoardModel.h"
#include "board/PlayerFace.h"

namespace forest {

class TurnPeers {
  public:
    virtual ~TurnPeers() = default;

    // Seats are indices of the match hub's seat table (`allPlayer`).
    virtual bool Seated(int seat) const = 0;
    virtual void ResetSeats() = 0;        // hide each seat, reset its brain, panel and pet
    virtual void FillSeatMemories() = 0;  // every bot brain's unseen-tree table
    virtual void DropSeat(int seat) = 0;  // intro: shown, falls in, at its start, pet falls
    virtual void ShowSeatPets() = 0;      // rebuild: seats with a pet show it
    virtual void DimSeats() = 0;          // every seat brain's pawn dimmed
    virtual void DimOwnPawn() = 0;
    virtual void UndimSeat(int seat) = 0;
    virtual std::optional<DiceSkin> SeatDiceSkin(int seat) const = 0;
    virtual bool SeatGuessArmed(int seat) const = 0;
    virtual void SeatPlayIdle(int seat) = 0;
    virtual void SetSeatDice(int seat, int dice1, int dice2, int seconds) = 0;
    virtual void StartBotTurn(int seat, const std::string& botName,
                              const std::vector<int>& memorise) = 0;
    virtual void SendSeatHome(int seat) = 0;
    // The won-card ticks of a seat's panel (`TrueAnswer` of the match hub).
    virtual void SeatTrueAnswer(int seat, int count) = 0;
    // The deck's current card flies to a seat's panel avatar (the local seat's too).
    virtual void ShowCardTrue(int deckIndex, int seat) = 0;

    virtual void ZoomOut() = 0;
    virtual void ShakeCamera() = 0;
    virtual void ZoomCamera(const BoardPoint& at, bool shake) = 0;

    virtual bool EventActive() const = 0;
    virtual void ClearEventItems() = 0;
    // Places event item i (0-based) of the match's list; false when there is none.
    virtual bool PlaceEventItem(int i) = 0;
    virtual bool ItemOn(int tile) const = 0;
    virtual void CollectItem(int tile) = 0;  // for the local panel; the tile's item is cleared
};

}  // namespace forest
