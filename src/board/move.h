#pragma once
// `move`: the local player's side of an online match. It sets the board up at a start or a
// rejoin, takes every turn state the dispatcher hands it, rolls the shown dice on the tap, turns
// a tapped lit tile into the move record (sent through the match state's outbox as a SendMove
// command), walks the pawn when the server echoes the move and shows the other seats' rolls.
// The server decides dice, turns and results; nothing here rolls online. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardSearch.h"
#include "board/BoardServices.h"
#include "board/BoardState.h"
#include "board/PawnWalk.h"
#include "board/PlayerFace.h"
#include "board/Profile.h"
#include "board/TurnPeers.h"
#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Singleton.h"
#include "engine/Vector3.h"

namespace forest {

class Key;
class box;
class Tree3d;
class PathManager;

// One 3D die: setting its face turns it to show that face.
class Die : public engine::Behaviour {
  public:
    int Number() const { return m_Number; }
    void SetNumber(int face);
    // The local rotation (degrees) that shows a face; (0, 0, 0) for anything but 1..6.
    static engine::Vector3 FaceRotation(int face);

  private:
    int m_Number = 0;
};

// A move the server echoed back (the fields of the echo this controller reads).
struct MoveEcho {
    int Position = 0;
    std::optional<std::string> Sender;
    std::optional<std::string> Turn;
    int TurnTime = 0;
    int Dice1 = 0;
    int Dice2 = 0;
    std::optional<std::vector<int>> IdPos;
    bool Kick = false;
    std::optional<std::string> KickName;
    std::optional<std::string> BotUserHandle;
};

class move : public engine::Singleton<move>, public TurnControllerLink, public PanelDice {
  public:
    // Scene objects.
    engine::Ref<engine::GameObject> player, playerPet, diceRoll, dice3d, yourTurn, yourSecondDice,
        nameTag, playerSprite, allCanvas, arrowTimer, arrowLose, arrowDice, allDice, doubleDiceText;
    engine::Vector3 _startPosition, _startPositionPet;
    engine::Ref<Profile> profileManager;
    engine::Ref<PlayerFace> playerFace;
    std::vector<engine::Ref<engine::GameObject>> imageTrueAnswer;
    std::string sumTrueAnswer = "0";
    engine::Ref<engine::Animation> anim, animPet;
    engine::Ref<engine::Animator> diceAnim;
    std::vector<engine::Ref<engine::AudioSource>> audioSourcePlayer;
    // Dice textures: the rolling dice and the panel dice.
    std::string dice1Texture, dice2Texture, diceImage1Texture, diceImage2Texture;
    std::string defaultDice = "dice";
    engine::Ref<Die> diceObj1, diceObj2, diceObj1Profile, diceObj2Profile;
    engine::Ref<Key> key;
    engine::Ref<Tree3d> tree3d;
    std::vector<engine::Ref<forest::box>> box;  // the 13 trees, index = tree

    float curentPosition = 0.55f;
    float WithPet = 0.65f;
    float withOutPet = 0.55f;

    // Turn state.
    bool keyPositionActivate = false;
    std::vector<int> memoriesMe;  // trees seen, oldest first (tree indices)
    bool resetGame = false;
    bool showArrowTimer = false;
    int clientDice1 = 0;
    int clientDice2 = 0;
    int lastPathSave = kNoTile;  // the target of the move sent and not echoed
    bool myUnderTurn = true;
    TurnDice dice;  // diceNumber1, diceNumber2, dice1Status, dice2Status

    // Wiring: the online board, the shared match state (its outbox sends), the board services
    // (match view, camera, pawn looks) and the peers. Call before the match starts.
    void Bind(PathManager* board, BoardState* match, BoardServices services, TurnPeers* peers);
    BoardSearch& search() { return *search_; }
    BoardState* matchState() const { return match_; }
    const BoardServices& services() const { return services_; }
    const BoardModel& boardModel() const;
    int currentPosition() const { return search_ ? search_->currentPosition : kNoTile; }
    bool ActivePathStatus() const { return search_ && search_->ActivePathStatus; }

    // TurnControllerLink.
    int CurrentTile() const override { return currentPosition(); }
    void Move(int path) override;
    BoardPoint WorldPosition() const override;
    // PanelDice.
    void HidePanelDie(int die) override;

    void ResetScenes();
    // The pawn's sound sources become the slots (when the pawn carries any).
    void SetSound();
    void StartGame(bool _generate);
    engine::Routine StartGameTutorial();
    void CallBackDice(int dice1, int dice2);
    void ChangeYourTurn();
    void DiceRoll();
    void DiceRollTutorial();
    void InstanceServerMove(const MoveEcho& message1);
    void OffUi();
    void OffUi2();
    engine::Routine OtherClientRolling(int dice1, int dice2, bool handle, std::vector<int> memorise,
                                       std::string turn);
    engine::Routine OtherClientRolling10(int dice1, int dice2, bool handle,
                                         std::vector<int> memorise, std::string turn);
    void SetPlayerBackToGame(int position);
    void SetMemoriesToBack(const std::vector<int>& memoriesReceived);
    void CallBackDiceBackToGame(int dice1, int dice2, int timer);
    void ShowArrowTimer();
    void ShowArrowPassTurn();
    void ShowArrowDice();
    void RestDice();

    // The walks (each a table of PawnWalk played by one walker).
    engine::Routine Movement(int path, std::vector<int> posId, bool pathActivate, bool kick,
                             int PlayerPos);
    engine::Routine MovementDouble(int path, std::vector<int> pos, bool kick, int PlayerPos);
    void GoToStart();
    engine::Routine backToHome(std::vector<int> path);
    void ShowTreePet();
    void TrueAnswer(int trueAnswer);
    // One step of an own walk table (the walker's actor calls it).
    void PlayStep(const WalkStep& step, int target, int capturedSeat);

    // Guess mode: the key's hint, every tree's tap area. Closing leaves the turn banner alone.
    void OpenGuessMode(bool zoomOut);
    void CloseGuessMode();
    // The local player is on turn (the match view's turn owner is the local user).
    bool MyTurn() const;
    bool IsLocalUser(const std::string& user) const;
    // The dispatcher or a tap asks for a full resynchronisation (op 999).
    void RequestResync();

  private:
    engine::Routine RollingDice(bool tutorial);
    engine::Routine StartGameLaet();
    engine::Routine Walk(std::vector<WalkStep> plan, int target, int capturedSeat, bool busy);
    engine::Routine deActive();
    void PlaySound(int slot);
    void Play(engine::Ref<engine::Animation>& a, const std::string& clip);
    void PlacePawnAt(int tile);
    void PlaceAtStart();
    void KillGlides();
    void FaceToward(int from, int to);
    engine::Vector3 TilePoint(int tile) const;
    bool IsTreeTile(int tile) const;
    int TreeOf(int tile) const;
    void SetDoubleDice(bool value);
    void SetDiceTextures(const std::optional<DiceSkin>& skin);

    PathManager* board_ = nullptr;
    BoardState* match_ = nullptr;
    BoardServices services_;
    TurnPeers* peers_ = nullptr;
    std::unique_ptr<BoardSearch> search_;
    engine::Coroutine rolling_;  // the own roll
    int rollGeneration_ = 0;     // the other seats' roll displays started before a stop end
};

}  // namespace forest
