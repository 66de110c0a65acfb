#pragma once
// The tutorial script's board: the online board's objects under the tutorial root (the turn
// controller, the opponent's remote pawn, the tutorial key and deck, the camera). Each walk and
// the jump is first applied to the match state as the seat's new position (the board's command
// path), then walked on screen; the guess moves the deck on the same way. Main thread only.
#include <vector>

#include "board/BoardState.h"
#include "board/CameraController.h"
#include "board/CardManager.h"
#include "board/ClientMove.h"
#include "board/Key.h"
#include "board/PathManager.h"
#include "board/move.h"
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "offline/TutorialManager.h"

namespace forest {

class TutorialBoardLink final : public TutorialBoard {
  public:
    // Seats of the tutorial's match state.
    static constexpr int kPlayerSeat = 0;
    static constexpr int kOpponentSeat = 1;

    PathManager* board = nullptr;
    BoardState* match = nullptr;
    engine::Ref<move> controller;
    engine::Ref<ClientMove> opponent;  // on the `player2` object
    engine::Ref<engine::Animation> opponentAnim;
    engine::Ref<Key> key;  // the tutorial key
    engine::Ref<CardManager> deck;
    engine::Ref<CameraController> camera;

    void SetSound() override;
    void CallBackDice(int dice1, int dice2) override;
    void DiceRollTutorial() override;
    void StartGameTutorial() override;
    void Walk(int target, std::vector<int> ids) override;
    void OpponentWalk(int target, std::vector<int> ids) override;
    void Jump(int target) override;
    void ShowOpponent() override;
    void SetTappable(int tile, bool on) override;
    void SetTreeAndKeyTiles(bool on) override;
    void SetGuessMode(bool on) override;
    void GuessMyTutorial() override;
    void ShowTurnBanner(bool shown) override;
    void StartCardGenerate() override;
    void HideCurrentCard() override;
    void ZoomIn(const engine::Vector3& at) override;
    void ZoomOut() override;

  private:
    // The tile index of an id, logged and kNoTile when off the board.
    int IndexOf(int id) const;
    void SetTileObject(int index, bool on);
};

}  // namespace forest
