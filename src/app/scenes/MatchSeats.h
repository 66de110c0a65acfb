#pragma once
// The other seats of the match screen: five pooled seat objects (pawn with its look, pawn
// controller and seat record, pet, dice display, start spots, sound slots), handed to the match
// hub's pools. The seats are the own turn controller's peers and their pawn controllers' links:
// walks, captures, bot turns, the camera's effects and the event items the walks collect reach
// the live objects here. A tap on a seat's pawn opens its player's profile card.
// Main thread only.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "board/ClientMove.h"
#include "board/TurnPeers.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "match/NakamaManager.h"

namespace forest {
struct MatchBoardView;
class MatchTurnView;
class BoardState;
namespace Ai {
class AiManager;
}
}  // namespace forest

namespace forest::scenes {

class MatchSeats final : public TurnPeers, public RemoteMoveLinks, public PawnLooks {
  public:
    static constexpr int kPoolSize = 5;
    static constexpr int kSoundSlots = 5;  // step, fast step, capture, landing, walk home

    explicit MatchSeats(NakamaManager& hub) : hub_(&hub) {}

    // Builds the pool under `parent`, binds each seat to the view's board, the match state and
    // the own controller's dice, and appends it to the hub's pools (pawns, tick rows, panels).
    void Build(MatchBoardView& view, BoardState& match, MatchTurnView& turn,
               engine::Transform* parent);

    // TurnPeers.
    bool Seated(int seat) const override { return Pawn(seat) != nullptr; }
    void ResetSeats() override;
    void FillSeatMemories() override;
    void DropSeat(int seat) override;
    void ShowSeatPets() override;
    void DimSeats() override { LookSeats(false); }
    void DimOwnPawn() override { LookOwn(false); }
    void UndimSeat(int seat) override;

    // PawnLooks: the lit-tile search dims every pawn and undims them when it resets.
    void HideSeatPawns() override { LookSeats(false); }
    void HideOwnPawn() override { LookOwn(false); }
    void ShowSeatPawns() override { LookSeats(true); }
    void ShowOwnPawn() override { LookOwn(true); }
    std::optional<DiceSkin> SeatDiceSkin(int seat) const override;
    bool SeatGuessArmed(int seat) const override;
    void SeatPlayIdle(int seat) override;
    void SetSeatDice(int seat, int dice1, int dice2, int seconds) override;
    void StartBotTurn(int seat, const std::string& botName,
                      const std::vector<int>& memorise) override;
    void SendSeatHome(int seat) override;
    void SeatTrueAnswer(int seat, int count) override;
    void ShowCardTrue(int deckIndex, int seat) override;
    void ZoomOut() override;
    void ShakeCamera() override;
    void ZoomCamera(const BoardPoint& at, bool shake) override;
    // The item-collection event's items on the board, own pawn and other seats alike.
    bool EventActive() const override;
    void ClearEventItems() override;
    bool PlaceEventItem(int i) override;
    bool ItemOn(int tile) const override;
    void CollectItem(int tile) override;

    // RemoteMoveLinks (the rest are the peers' calls of the same names).
    void SendOwnPawnHome() override;
    void ShowOpponentHint() override;
    void UpTree(int tree) override;
    void CollectItem(int tile, Profile* panel) override;

  private:
    void LookSeats(bool shown);
    void LookOwn(bool shown);
    engine::GameObject* Pawn(int seat) const;
    ClientMove* Client(int seat) const;
    Ai::AiManager* Brain(int seat) const;

    engine::Ref<NakamaManager> hub_;
    MatchBoardView* view_ = nullptr;
};

// The seat record and brain on a seat pawn of the hub's pools; null for anything else.
Ai::AiManager* SeatBrain(const engine::Ref<engine::GameObject>& pawn);

}  // namespace forest::scenes
