#pragma once
// The tutorial match's step script. It forces the dice (5 and 2, then 6 and 6 twice), walks the
// player's pawn and a scripted opponent along the board file's tutorial tiles, makes the
// player's one guess come out right, shows the finish panel and handles the skip. The board is
// driven through `TutorialBoard` (the scene's board link, whose changes go through the board's
// command path); the dialog is `DialogManager`'s. No match is joined: the only server contact is
// "TutorialSet". Main thread only; the step routines are never cancelled (the reload of the
// start scene ends them).
#include <functional>
#include <string>
#include <vector>

#include "board/TutorialTiles.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Singleton.h"
#include "engine/Vector3.h"

namespace forest {

class TutorialServer;

// What the script does on the tutorial board. Tiles are tile ids.
class TutorialBoard {
  public:
    virtual ~TutorialBoard() = default;
    virtual void SetSound() = 0;
    // The turn's dice, both still to be played, and the tutorial roll animation.
    virtual void CallBackDice(int dice1, int dice2) = 0;
    virtual void DiceRollTutorial() = 0;
    // The tree pictures dealt to the trees (they drop in one by one).
    virtual void StartGameTutorial() = 0;
    // The player's pawn walks `ids` onto `target`; the opponent's likewise.
    virtual void Walk(int target, std::vector<int> ids) = 0;
    virtual void OpponentWalk(int target, std::vector<int> ids) = 0;
    // The doubles jump from the pawn's tile to `target` along the shortest path.
    virtual void Jump(int target) = 0;
    // The opponent's pawn appears with its "fallPlayers" clip.
    virtual void ShowOpponent() = 0;
    // A tile's tap collider.
    virtual void SetTappable(int tile, bool on) = 0;
    // Every tree tile and key tile: tap collider and animation together.
    virtual void SetTreeAndKeyTiles(bool on) = 0;
    // Guess mode of the turn controller (`keyPositionActivate`).
    virtual void SetGuessMode(bool on) = 0;
    // The guess: hint, turn banner and dice button hidden, the trees' own colliders off and
    // their animations stopped, then the scripted right guess.
    virtual void GuessMyTutorial() = 0;
    virtual void ShowTurnBanner(bool shown) = 0;
    virtual void StartCardGenerate() = 0;
    virtual void HideCurrentCard() = 0;
    virtual void ZoomIn(const engine::Vector3& at) = 0;
    virtual void ZoomOut() = 0;
};

// A tappable tutorial object: its tap runs its step once.
class ButtonTile : public engine::Behaviour, public engine::MouseHandler {
  public:
    int step = 0;  // 1..7; 0 once used
    void OnMouseDown() override;
};

class TutorialManager : public engine::Singleton<TutorialManager> {
  public:
    engine::Ref<engine::GameObject> qustion, finish, profilePlayer, firstDice, dice, dice2,
        arrowStepMove1, arrowStepMove2, arrowStepMove3, fingerForCard;
    // Tap targets and walk ends, by tile id (element 3 of tileStep1 ends the first walk,
    // element 1 of tileStep2 the second).
    std::vector<int> tileStep1, tileStep2, tileStep2Opp, tileStep3Opp;
    int pathDouble = 0, path1 = 0, path2 = 0;
    // The walks as the board file gives them: the player's four, the opponent's four.
    std::vector<std::vector<int>> playerWalks, opponentWalks;
    bool useTile = false;

    // Wiring, before the board becomes active. A null server means the session's.
    void Bind(TutorialBoard* board, TutorialServer* server) {
        board_ = board;
        server_ = server;
    }
    TutorialBoard* board() const { return board_; }
    // Takes the tile lists and walks of the board file.
    void SetTiles(const TutorialTiles& tiles);
    // Loads scene 0 (the whole start-up again); the boot flow's unless the scene sets another.
    std::function<void()> reloadStartScene;

    // Dice buttons.
    void FirstDiceFunction();
    void DiceFunctionDouble();
    void DiceFunction2();
    // A tap on a `ButtonTile`: the gate, the step, the zoom out.
    void TapTile(ButtonTile& tile);
    void TileButton(int step);
    void Step1();
    void Step2();
    void Step3();
    void Step4Move();
    void Step5Move();
    void Step6Guss();
    void OKSeeCard();
    void Step4();
    void Step5();
    void Step6();
    void Step7();
    void Step8();
    void FinishTutorial();
    // The skip: progress 2, "TutorialSet", then the start scene again (also after a failure).
    void ExitTutorial();
    engine::Task<void> ExitTutorialAsync();
    // Left for scene controls; nothing in the game calls them.
    void Step4V2();
    void GoToStepMove();
    // The finish panel's control.
    void ReconnectSecneLoad();

  private:
    engine::Routine FirstDiceLate();
    engine::Routine Step1Late();
    engine::Routine Step2Late();
    engine::Routine DoubleLate();
    engine::Routine Step3Late();
    engine::Routine Dice2Late();
    engine::Routine Step4Late();
    engine::Routine Step5Late();
    engine::Routine FinalLate();
    engine::Routine CardLate();
    engine::Routine GoToStepMoveLate();
    void Tappable(const std::vector<int>& tiles, bool on);
    // Element `i` of a tile list or walk list, logged and kNoTile / empty when missing.
    int TileAt(const std::vector<int>& list, std::size_t i, const char* what) const;
    std::vector<int> WalkAt(const std::vector<std::vector<int>>& list, std::size_t i,
                            const char* what) const;
    void LogStep(const std::string& name, const char* parameter);
    void KingSpeaks(bool shown);

    TutorialBoard* board_ = nullptr;
    TutorialServer* server_ = nullptr;
};

// The analytics of one tutorial step: design event "Tutorial:<name>" and event "Tutorial" with
// the given parameter and the value <name>.
void LogTutorialStep(const std::string& name, const char* parameter);

}  // namespace forest
