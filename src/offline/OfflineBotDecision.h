#pragma once
// The offline bots' move: the shared bot decision (Ai::Decision) run against the offline turn
// loop - its dice as the seat's search holds them, the offline board and key tile, the picture
// the offline deck seeks - with every decided command handed to the seat's sink. It lives on
// the turn loop's object and keeps nothing between turns. Main thread only.
#include "engine/Behaviour.h"
#include "offline/AiDecision.h"
#include "offline/OfflineBot.h"

namespace forest {

class GameManagerOffline;

class OfflineBotDecision : public engine::Behaviour,
                           public OfflineBotMoves,
                           private Ai::DecisionDice,
                           private Ai::DecisionBoard,
                           private Ai::SoughtPictureView,
                           private Ai::CommandSink {
  public:
    OfflineBotDecision();

    void Bind(GameManagerOffline* loop) { loop_ = loop; }
    // Hands the sink one command; when the decision finds no move, the seat is told so and its
    // turn passes.
    void Decide(const OfflineBotTurn& turn, OfflineMoveSink& sink) override;

  private:
    TurnDice Current() const override;
    void Consume(int die) override;
    BoardState& Tiles() override;
    int KeyTile() const override;
    int PictureUnder(int tree) const override;
    int SoughtPicture() const override;
    void Send(const BoardCommand& command) override;

    GameManagerOffline* loop_ = nullptr;
    const OfflineBotTurn* turn_ = nullptr;
    OfflineMoveSink* sink_ = nullptr;
    bool sent_ = false;
    Ai::Decision decision_;
};

}  // namespace forest
