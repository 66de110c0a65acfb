#pragma once
// `ClientMove`: another seat's pawn on this client, whether a player or a bot. It shows the
// seat's dice beside its panel, runs the seat's turn timer and replays the seat's echoed moves
// as walks with their landings (captures, event items, tree jumps, the key hint). On the client
// that plays the bots, the end of a bot's walk starts the bot's follow-up: the guess request on
// a key tile, else its remaining die. An echo is checked whole before anything changes: a bad
// one is logged and only asks for a resynchronisation. Main thread only.
#include <string>
#include <vector>

#include "board/BoardServices.h"
#include "board/BoardState.h"
#include "board/PawnWalk.h"
#include "board/PlayerFace.h"
#include "board/Profile.h"
#include "board/move.h"
#include "engine/Animation.h"
#include "engine/AudioSource.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace forest {

class PathManager;

// The seat's record, kept by the seat's brain: the tile its pawn stands on, its unseen trees and
// its remaining die.
class SeatRecord {
  public:
    virtual ~SeatRecord() = default;
    virtual int CurrentTile() const = 0;  // tile index
    virtual void SetCurrentTile(int tile) = 0;
    // The seat landed on the tree hiding `picture`; `sought` when that is the picture now sought.
    virtual void LandedOnTree(int picture, bool sought) = 0;
    // The bot plays the die the turn has left (on the client that plays the bots).
    virtual void PlayRemainingDie() = 0;
};

// What a replay calls outside its seat; the scene wires the live objects.
class RemoteMoveLinks {
  public:
    virtual ~RemoteMoveLinks() = default;
    virtual void SendOwnPawnHome() = 0;       // the local pawn was captured
    virtual void SendSeatHome(int seat) = 0;  // another seat's pawn was captured
    virtual void ShakeCamera() = 0;
    virtual void ZoomOut() = 0;
    virtual void ShowOpponentHint() = 0;
    virtual void UpTree(int tree) = 0;        // the tree jumps without showing its picture
    virtual bool ItemOn(int tile) const = 0;  // the event runs and an item lies there
    // The item flies to this panel and leaves the tile.
    virtual void CollectItem(int tile, Profile* panel) = 0;
};

class ClientMove : public engine::Behaviour {
  public:
    engine::Ref<engine::Animation> anim, petAnim;
    engine::Ref<engine::GameObject> pet, allDice;
    engine::Ref<Die> dice1, dice2;
    std::string diceImage1Texture = "dice", diceImage2Texture = "dice";
    std::string defaultDice = "dice";  // the turn controller's default dice texture
    engine::Ref<Profile> profile;
    engine::Ref<PlayerFace> playerFace;  // the seat's look
    // 0 step, 1 fast step, 2 capture, 3 tree or jump landing, 4 walk home.
    std::vector<engine::Ref<engine::AudioSource>> audioSourcePlayer;
    float curentPosition = 0.55f;
    float WithPet = 0.65f;
    float withOutPet = 0.55f;

    // Wiring: the online board, the match state (its outbox sends), the user names, the links
    // and the seat's brain. Call before the match starts.
    void Bind(PathManager* board, BoardState* match, MatchTurnView* users, RemoteMoveLinks* links,
              SeatRecord* seat);
    // The pawn's sound sources become the slots (when the pawn carries any).
    void SetSound();

    void SetDice(int dice1, int dice2, int turnTime);
    void ScaleDown();
    void TurnPass(int pass);
    void ClientMoveFun(const MoveEcho& message);
    // Walk by tile ids (an empty list: straight onto the target) and land.
    engine::Routine Movement(int path, std::vector<int> posId, bool pathActivate, bool myHahndle,
                             bool kickMee, bool kickPlayer, int PlayerPos);
    // The fast walk of a doubles jump (tile indices, target last) and its landing.
    engine::Routine MovementDouble(int path, std::vector<int> pos, bool myHahndle, bool kickMee,
                                   bool kickPlayer, int PlayerPos);
    void ResetDice();
    void ResetDice9();
    void PetFall();
    void PetActive();
    void ResetPet();
    void SetDiceTexture();

    // Shared with the seat's brain: the pawn and pet glides stop; the pawn faces along a step.
    void KillGlides();
    void FaceToward(int from, int to);
    void PlaySound(int slot);
    void Play(engine::Ref<engine::Animation>& a, const std::string& clip);
    // One step of a walk table (the walker's actor calls it).
    void PlayStep(const WalkStep& step, int target, int capturedSeat);
    PathManager* board() const { return board_; }

  private:
    void Refuse(const std::string& why);

    PathManager* board_ = nullptr;
    BoardState* match_ = nullptr;
    MatchTurnView* users_ = nullptr;
    RemoteMoveLinks* links_ = nullptr;
    SeatRecord* seat_ = nullptr;
};

}  // namespace forest
