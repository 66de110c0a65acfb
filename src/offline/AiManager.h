#pragma once
// `AiManager` (namespace Ai): the record of another seat of an online match, player or bot, and
// the brain of a bot seat. It keeps the tile the seat's pawn stands on, its unseen trees and
// whether it knows the sought tree, places the pawn at the start, on a reset and on a rejoin,
// walks it home after a capture, a wrong guess or a departure, and on the client that plays the
// bots makes each bot turn's decision (AiDecision) against the online board, the local turn
// controller's dice and the match state's outbox. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "board/BoardSearch.h"
#include "board/BoardState.h"
#include "board/ClientMove.h"
#include "board/PawnWalk.h"
#include "board/PlayerFace.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"
#include "offline/AiDecision.h"

namespace forest {
class PathManager;
}

namespace forest::Ai {

class AiManager : public engine::Behaviour,
                  public SeatRecord,
                  private DecisionDice,
                  private DecisionBoard,
                  private SoughtPictureView,
                  private CommandSink {
  public:
    AiManager();

    std::string botName;  // the seat whose turn the engine was last asked to play
    BotSeat seat;         // currentPosition, memories, seeCurrentImage, keyPositionActivate...
    engine::Ref<PlayerFace> playerFace;
    engine::Vector3 firstPosition, firstPositionPet;  // pawn and pet on the home tile
    engine::Ref<ClientMove> client;
    int tempCurrentPosition = kNoTile;
    int lastCurrentPosition = kNoTile;
    // Hides the online key's hint (a move off the key tile after a rejoin onto it).
    std::function<void()> hideKeyHint;

    // Wiring: the online board, the match state (fields and outbox) and the local turn
    // controller's dice, which hold a bot's dice during its turn. Call before the match starts.
    void Bind(PathManager* board, BoardState* match, TurnDice* dice);

    void SetStartPosition();
    void ResetPlayer();
    void SetMemories();
    void SetPlayerBackToGame(int position);
    void CheckForCurrentSee();
    void GoToStart();
    engine::Routine backToHome(std::vector<int> path);
    // A bot turn begins on this client (the server's list of pictures the bot has seen, if any).
    void ActivePathFirst(std::optional<std::vector<int>> memoriesReceived);
    void ActivePath();

    // SeatRecord.
    int CurrentTile() const override { return seat.currentPosition; }
    void SetCurrentTile(int tile) override { seat.currentPosition = tile; }
    void LandedOnTree(int picture, bool sought) override;
    void PlayRemainingDie() override { ActivePath(); }

    // One step of the walk home (the walker's actor calls it).
    void PlayHomeStep(const WalkStep& step);

  private:
    // The views the decision reads online.
    TurnDice Current() const override;
    void Consume(int die) override;
    BoardState& Tiles() override;
    int KeyTile() const override;
    int PictureUnder(int tree) const override;
    int SoughtPicture() const override;
    void Send(const BoardCommand& command) override;

    void KillGlides();
    void PlaceAtStart();
    void Face(int code);
    engine::GameObject* Pet() const;

    PathManager* board_ = nullptr;
    BoardState* match_ = nullptr;
    TurnDice* dice_ = nullptr;
    Decision decision_;
};

}  // namespace forest::Ai
