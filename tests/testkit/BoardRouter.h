#pragma once
// A stand-in for the match dispatcher on the board's side: it takes match states as the board's
// own records and makes the board's calls in the dispatcher's order (start, turn, echo, guess
// result, bot turn, rank), keeps the seat table, plays the other seats' pawns and brains as
// recorders, and is the board's outbox, recording what would go out as "<op> <json>".
// Main thread only; the 2-s start delay runs on the virtual clock.
#include <optional>
#include <string>
#include <vector>

#include "board/BoardOutbox.h"
#include "board/BoardState.h"
#include "board/CardManager.h"
#include "board/ClientMove.h"
#include "board/Key.h"
#include "board/PlayerFace.h"
#include "board/RankInGameManager.h"
#include "board/TurnPeers.h"
#include "board/move.h"
#include "engine/Behaviour.h"
#include "offline/AiManager.h"

namespace testkit {

// With a seat's pawn and brain set, received moves replay on the pawn, bot turns run the brain
// and captures walk the brain's pawn home; the router is then also the pawns' links.
class BoardRouter final : public forest::TurnPeers,
                          public forest::BoardOutbox,
                          public forest::RemoteMoveLinks {
  public:
    struct Seat {
        std::string user;
        forest::PlayerFace* face = nullptr;  // the seat's pawn look (none: no pawn object)
        bool guessArmed = false;
        int turnPass = 3;
        forest::ClientMove* pawn = nullptr;
        forest::Ai::AiManager* brain = nullptr;
    };

    // The board objects of one match view; the router becomes the match state's outbox.
    BoardRouter(forest::move& controller, forest::Key& key, forest::CardManager* deck,
                forest::RankInGameManager* rank, forest::BoardState& match,
                engine::Behaviour& host);

    std::vector<Seat> seats;         // by seat index (`Pos`)
    std::vector<std::string> sent;   // "1 {...}", "5 {\"Guess\":7}", "11 {}", "999 {}"
    std::vector<std::string> calls;  // what the peers were asked, as short texts
    bool sendsFail = false;          // report every send as failed

    // Op 0: seat skins on the pawns, the match fields, then 2 s later the controller, key and
    // deck start.
    void Start(const forest::MatchState& match, const std::vector<std::string>& skins);
    // Ops 3/35/666: a turn state; `passes` are the turn owner's passes left.
    void TurnState(const std::string& turn, int dice1, int dice2, int passes = 3,
                   bool botHandler = false, std::vector<int> memories = {});
    // Op 10: a bot's dice on the bot-handler client, with the pictures the bot has seen.
    void BotTurn(const std::string& turn, int dice1, int dice2, std::vector<int> memories = {});
    // Op 999 while another seat's turn runs: every pawn back on its tile (ids by seat, 1 or
    // less for home), the turn's dice shown, and on the bot handler the bot plays on.
    void Resync(const std::vector<int>& positions, const std::string& turn, int dice1, int dice2,
                int turnTime, std::vector<int> memoriesBot);
    // Op 1: an echoed move, the local player's or another seat's.
    void Echo(const forest::MoveEcho& echo);
    // Ops 5/55: a guess result.
    void Guess(const forest::GuessResult& result);
    // Op 11.
    void Rank(const forest::RankRecord& record);

    int Count(const std::string& call) const;

    // BoardOutbox.
    void SendMove(const forest::MoveRecord& record, forest::SendDone done) override;
    void SendGuess(int picture, forest::SendDone done) override;
    void RequestResync() override { sent.push_back("999 {}"); }
    void RequestRank() override { sent.push_back("11 {}"); }
    void SendBotGuess(forest::SendDone done) override;

    // TurnPeers.
    bool Seated(int seat) const override;
    void ResetSeats() override { calls.push_back("ResetSeats"); }
    void FillSeatMemories() override;
    void DropSeat(int seat) override { Call("DropSeat", seat); }
    void ShowSeatPets() override { calls.push_back("ShowSeatPets"); }
    void DimSeats() override { calls.push_back("DimSeats"); }
    void DimOwnPawn() override { calls.push_back("DimOwnPawn"); }
    void UndimSeat(int seat) override { Call("UndimSeat", seat); }
    std::optional<forest::DiceSkin> SeatDiceSkin(int seat) const override;
    bool SeatGuessArmed(int seat) const override;
    void SeatPlayIdle(int seat) override { Call("SeatPlayIdle", seat); }
    void SetSeatDice(int seat, int dice1, int dice2, int seconds) override;
    void StartBotTurn(int seat, const std::string& botName,
                      const std::vector<int>& memorise) override;
    void SendSeatHome(int seat) override;
    void SeatTrueAnswer(int seat, int count) override;
    void ShowCardTrue(int deckIndex, int seat) override;
    void ZoomOut() override { calls.push_back("ZoomOut"); }
    void ShakeCamera() override { calls.push_back("ShakeCamera"); }
    void ZoomCamera(const forest::BoardPoint&, bool shake) override {
        calls.push_back(shake ? "ZoomCamera shake" : "ZoomCamera");
    }
    bool EventActive() const override { return false; }
    void ClearEventItems() override {}
    bool PlaceEventItem(int) override { return false; }
    bool ItemOn(int) const override { return false; }
    void CollectItem(int) override {}

    // RemoteMoveLinks (the rest are the TurnPeers calls of the same names).
    void SendOwnPawnHome() override;
    void ShowOpponentHint() override;
    void UpTree(int tree) override { Call("UpTree", tree); }
    void CollectItem(int, forest::Profile*) override {}

  private:
    void Call(const char* what, int seat);
    bool Mine(const std::optional<std::string>& user) const;

    forest::move& controller_;
    forest::Key& key_;
    forest::CardManager* deck_;
    forest::RankInGameManager* rank_;
    forest::BoardState& match_;
    engine::Behaviour& host_;
};

}  // namespace testkit
