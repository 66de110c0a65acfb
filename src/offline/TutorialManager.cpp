/*
 * Plays a lesson whose dice, walks and guess are all fixed beforehand. A dice button or a tapped
 * tile starts a step; the step acts on the board, logs itself and usually starts a routine that
 * waits and then offers the next input or dialog line. Taps go from ButtonTile through TapTile to
 * TileButton, and useTile is the gate they share: a tap with a live step closes it and later code
 * opens it again. The order rests on that gate, each tile's step number and fixed waits rather
 * than on signals from the board, so a longer animation needs a longer wait here.
 */
#include "offline/TutorialManager.h"

#include "board/BoardModel.h"
#include "core/TutorialProgress.h"
#include "core/configGame.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "offline/DialogManager.h"
#include "offline/TutorialServer.h"
#include "platform/Analytics.h"

namespace forest {
namespace {

// An unset scene reference is skipped, so a step still runs when its arrow or button is absent.
void Show(engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

DialogManager* Dialog() {
    return DialogManager::Instance();
}

}  // namespace

void LogTutorialStep(const std::string& name, const char* parameter) {
    platform::Analytics::NewDesignEvent("Tutorial:" + name);
    platform::Analytics::LogEvent("Tutorial", parameter, name);
}

// --- ButtonTile ------------------------------------------------------------------------------

void ButtonTile::OnMouseDown() {
    if (auto* script = TutorialManager::Instance()) script->TapTile(*this);
}

// --- helpers ---------------------------------------------------------------------------------

void TutorialManager::SetTiles(const TutorialTiles& tiles) {
    // Only the path ids and the walks are replaced; the four tileStep lists keep the values they
    // have.
    pathDouble = tiles.pathDouble;
    path1 = tiles.path1;
    path2 = tiles.path2;
    playerWalks = tiles.playerWalks;
    opponentWalks = tiles.opponentWalks;
}

// A list that is too short does not stop the lesson: with three elements and i = 3 the test 3 < 3
// fails, the gap is logged under the list's name, and the caller hands kNoTile to the board as the
// target.
int TutorialManager::TileAt(const std::vector<int>& list, std::size_t i, const char* what) const {
    if (i < list.size()) return list[i];
    engine::log().error("tutorial: {} has no element {}", what, i);
    return kNoTile;
}

// A missing walk comes back as an empty list and the board's Walk or OpponentWalk is still called
// with it, so an implementation has to expect a walk without tiles.
std::vector<int> TutorialManager::WalkAt(const std::vector<std::vector<int>>& list, std::size_t i,
                                         const char* what) const {
    if (i < list.size()) return list[i];
    engine::log().error("tutorial: no {} walk {}", what, i);
    return {};
}

void TutorialManager::Tappable(const std::vector<int>& tiles, bool on) {
    if (!board_) return;
    for (int t : tiles) board_->SetTappable(t, on);
}

// FirstDice goes out with the begin parameter and FinishInGame with the complete one; the other
// steps logged here use the index parameter. Keep those two at the ends of the lesson, or the
// begin and complete counts stop matching it.
void TutorialManager::LogStep(const std::string& name, const char* parameter) {
    LogTutorialStep(name, parameter);
}

void TutorialManager::KingSpeaks(bool shown) {
    if (auto* d = Dialog()) Show(d->king, shown);
}

// --- dice --------------------------------------------------------------------------------------

void TutorialManager::FirstDiceFunction() {
    Show(firstDice, false);
    if (board_) {
        // The values are handed over before the roll starts. 5 and 2 differ, so this first turn is
        // an ordinary one, unlike the two double sixes that follow.
        board_->CallBackDice(5, 2);
        board_->DiceRollTutorial();
    }
    LogStep("FirstDice", platform::kParamTutorialBegin);
    StartCoroutine(FirstDiceLate());
}

// The target tiles become tappable 3 s after the roll, and at 4 s the view zooms to the arrow and
// the dialog moves on. useTile is left as it is, and TapTile drops taps on those tiles until it is
// true.
engine::Routine TutorialManager::FirstDiceLate() {
    co_await engine::WaitForSeconds(3);
    Tappable(tileStep1, true);
    co_await engine::WaitForSeconds(1);
    if (board_ && arrowStepMove1) board_->ZoomIn(arrowStepMove1->transform()->position());
    if (auto* d = Dialog()) d->ActiveSteps("step3");
}

void TutorialManager::DiceFunctionDouble() {
    Show(dice, false);
    if (board_) {
        board_->CallBackDice(6, 6);
        board_->DiceRollTutorial();
    }
    LogStep("RollDice2", platform::kParamIndex);
    StartCoroutine(DoubleLate());
}

// Counted from the roll: the king at 3 s, the dialog line and the tree and key tiles at 4 s, and
// the tap gate at 6 s through Step8. A tile can therefore look active for 2 s before a tap on it
// counts.
engine::Routine TutorialManager::DoubleLate() {
    co_await engine::WaitForSeconds(3);
    KingSpeaks(true);
    co_await engine::WaitForSeconds(1);
    if (auto* d = Dialog()) d->Step22();
    if (board_) board_->SetTreeAndKeyTiles(true);
    co_await engine::WaitForSeconds(2);
    Step8();
}

void TutorialManager::DiceFunction2() {
    Show(dice2, false);
    if (board_) {
        board_->CallBackDice(6, 6);
        board_->DiceRollTutorial();
    }
    LogStep("RollDice3", platform::kParamIndex);
    StartCoroutine(Dice2Late());
}

engine::Routine TutorialManager::Dice2Late() {
    co_await engine::WaitForSeconds(3);
    // The collider alone is not enough: a tap on path1 gets past TapTile only when useTile is true
    // as well.
    Tappable({path1}, true);
    useTile = true;
}

// --- tile taps -------------------------------------------------------------------------------

void TutorialManager::TapTile(ButtonTile& tile) {
    // Returning here leaves the tile's step untouched, so a tap that came too early can be
    // repeated once the gate is open.
    if (!useTile) return;
    TileButton(tile.step);
    if (board_) board_->ZoomOut();
    // Cleared after TileButton has had the number. A later tap on the same object still zooms out,
    // but TileButton returns at 0 before it closes the gate, so the tile that is really due stays
    // tappable.
    tile.step = 0;
}

void TutorialManager::TileButton(int step) {
    if (step == 0) return;
    if (auto* d = Dialog()) {
        Show(d->king, false);
        d->ClearLabel(0);
    }
    Show(arrowStepMove1, false);
    Show(arrowStepMove2, false);
    Show(arrowStepMove3, false);
    // Closed before the step runs, so a second tap during the walk is dropped. After steps 1, 4
    // and 5 their own routines lead to its reopening; after step 2 that comes with the double
    // roll, when DoubleLate reaches Step8.
    useTile = false;
    switch (step) {
        case 1:
            Step1();
            break;
        case 2:
            Step2();
            break;
        case 3:
            Step3();
            break;
        case 4:
            Step4Move();
            break;
        case 5:
            Step5Move();
            break;
        case 6:
            Step6Guss();
            break;
        case 7:
            OKSeeCard();
            break;
        default:
            break;
    }
}

// --- the walks -------------------------------------------------------------------------------

void TutorialManager::Step1() {
    Tappable(tileStep1, false);
    if (board_) board_->Walk(TileAt(tileStep1, 3, "tileStep1"), WalkAt(playerWalks, 0, "player"));
    LogStep("Move1", platform::kParamIndex);
    StartCoroutine(Step1Late());
}

// Counted from the tap: the tree pictures at 2 s, the king at 3 s, the dialog line at 4 s and the
// second set of tiles at 5.5 s.
engine::Routine TutorialManager::Step1Late() {
    co_await engine::WaitForSeconds(2);
    if (board_) board_->StartGameTutorial();
    co_await engine::WaitForSeconds(1);
    KingSpeaks(true);
    co_await engine::WaitForSeconds(1);
    if (auto* d = Dialog()) d->Step10();
    co_await engine::WaitForSeconds(1.5);
    Step4();
}

void TutorialManager::Step4() {
    Tappable(tileStep2, true);
    Show(arrowStepMove2, true);
    useTile = true;
}

void TutorialManager::Step2() {
    // A tap has already done this in TileButton; it is repeated for a direct call of this public
    // method.
    if (auto* d = Dialog()) {
        Show(d->king, false);
        d->ClearLabel(0);
    }
    Tappable(tileStep2, false);
    if (board_) board_->Walk(TileAt(tileStep2, 1, "tileStep2"), WalkAt(playerWalks, 1, "player"));
    LogStep("Move2", platform::kParamIndex);
    StartCoroutine(Step2Late());
}

// The waits add up from the tap: cards at 7 s, the opponent appears at 10 s, its first walk starts
// at 11 s and its second at 13 s, the king comes at 14 s and speaks at 15 s. Step5 must stay ahead
// of Step6, since the pawn has to be on the board before it walks.
engine::Routine TutorialManager::Step2Late() {
    co_await engine::WaitForSeconds(7);
    if (board_) board_->StartCardGenerate();
    co_await engine::WaitForSeconds(3);
    Step5();
    co_await engine::WaitForSeconds(1);
    Step6();
    co_await engine::WaitForSeconds(2);
    if (board_) {
        board_->OpponentWalk(TileAt(tileStep2Opp, 0, "tileStep2Opp"),
                             WalkAt(opponentWalks, 1, "opponent"));
    }
    co_await engine::WaitForSeconds(1);
    KingSpeaks(true);
    co_await engine::WaitForSeconds(1);
    if (auto* d = Dialog()) d->Step6();
}

void TutorialManager::Step5() {
    if (board_) board_->ShowOpponent();
    LogStep("FallPlayers", platform::kParamIndex);
}

// The opponent's first walk ends on tileStep1[3], where the player's first walk ended; by then the
// player has been sent on to tileStep2[1].
void TutorialManager::Step6() {
    if (board_) {
        board_->OpponentWalk(TileAt(tileStep1, 3, "tileStep1"),
                             WalkAt(opponentWalks, 0, "opponent"));
    }
}

// Offers the second roll: the button shown here is the one DiceFunctionDouble hides.
void TutorialManager::Step7() {
    if (board_) board_->ShowTurnBanner(true);
    Show(dice, true);
}

void TutorialManager::Step8() {
    useTile = true;
    Show(arrowStepMove3, true);
}

void TutorialManager::Step3() {
    if (auto* d = Dialog()) {
        Show(d->king, false);
        d->ClearLabel(0);
    }
    if (board_) {
        // Takes back what DoubleLate switched on. The jump needs no walk list, because the board
        // finds the path to pathDouble itself.
        board_->SetTreeAndKeyTiles(false);
        board_->Jump(pathDouble);
    }
    LogStep("MoveDouble", platform::kParamIndex);
    StartCoroutine(Step3Late());
}

// Opponent walks 2 and 3 start 7 s and 10.5 s after the jump, and the third roll is offered at
// 11.5 s. The 3.5 s between them is all the time walk 2 gets, so a longer walk needs a longer gap.
engine::Routine TutorialManager::Step3Late() {
    co_await engine::WaitForSeconds(7);
    if (board_) {
        board_->OpponentWalk(TileAt(tileStep2, 1, "tileStep2"),
                             WalkAt(opponentWalks, 2, "opponent"));
    }
    co_await engine::WaitForSeconds(3.5);
    if (board_) {
        board_->OpponentWalk(TileAt(tileStep3Opp, 0, "tileStep3Opp"),
                             WalkAt(opponentWalks, 3, "opponent"));
    }
    co_await engine::WaitForSeconds(1);
    if (board_) board_->ShowTurnBanner(true);
    Show(dice2, true);
}

// The last double is played tile by tile: path2 becomes tappable in Step4Late, after path1 has
// been used, so the two moves keep their order.
void TutorialManager::Step4Move() {
    Tappable({path1}, false);
    if (board_) board_->Walk(path1, WalkAt(playerWalks, 2, "player"));
    LogStep("Move4", platform::kParamIndex);
    StartCoroutine(Step4Late());
}

engine::Routine TutorialManager::Step4Late() {
    co_await engine::WaitForSeconds(1.5);
    Tappable({path2}, true);
    useTile = true;
}

void TutorialManager::Step5Move() {
    Tappable({path2}, false);
    if (board_) board_->Walk(path2, WalkAt(playerWalks, 3, "player"));
    LogStep("Move5", platform::kParamIndex);
    StartCoroutine(Step5Late());
}

engine::Routine TutorialManager::Step5Late() {
    co_await engine::WaitForSeconds(1);
    if (board_) board_->SetGuessMode(false);
    useTile = true;
}

// --- the guess, the card and the end -----------------------------------------------------------

void TutorialManager::Step6Guss() {
    if (board_) {
        board_->SetGuessMode(false);
        board_->GuessMyTutorial();
    }
    LogStep("Guess", platform::kParamIndex);
    StartCoroutine(FinalLate());
    // Progress is set at the guess and not at the finish panel, which follows 6 + 1 + 5 = 12 s
    // later, so leaving in between still counts the match as done. The server call is not awaited;
    // the ending runs whether or not it succeeds.
    SetTutorialProgress(TutorialProgress::MatchDone);
    engine::Forget(SendTutorialSet(server_, "step2"));
}

engine::Routine TutorialManager::FinalLate() {
    co_await engine::WaitForSeconds(6);
    KingSpeaks(true);
    co_await engine::WaitForSeconds(1);
    if (auto* d = Dialog()) d->Step27();
    co_await engine::WaitForSeconds(5);
    FinishTutorial();
}

void TutorialManager::OKSeeCard() {
    Show(fingerForCard, false);
    LogStep("ShowCard", platform::kParamIndex);
    StartCoroutine(CardLate());
}

engine::Routine TutorialManager::CardLate() {
    co_await engine::WaitForSeconds(2);
    if (board_) board_->HideCurrentCard();
    KingSpeaks(true);
    co_await engine::WaitForSeconds(1);
    if (auto* d = Dialog()) d->Step14();
}

void TutorialManager::FinishTutorial() {
    Show(profilePlayer, false);
    Show(finish, true);
    LogStep("FinishInGame", platform::kParamTutorialComplete);
}

// Opens the gate for the card tap, which carries step 7; OKSeeCard then hides the finger again.
void TutorialManager::Step4V2() {
    Show(fingerForCard, true);
    useTile = true;
}

void TutorialManager::GoToStepMove() {
    KingSpeaks(true);
    StartCoroutine(GoToStepMoveLate());
}

engine::Routine TutorialManager::GoToStepMoveLate() {
    co_await engine::WaitForSeconds(1);
    if (auto* d = Dialog()) d->Step8();
}

void TutorialManager::ExitTutorial() {
    engine::Forget(ExitTutorialAsync());
}

engine::Task<void> TutorialManager::ExitTutorialAsync() {
    // Set before the request, so the skip is kept even if the server cannot be reached. The skip
    // has its own event name and does not go through LogStep, which keeps it apart from the
    // completed steps.
    SetTutorialProgress(TutorialProgress::MatchDone);
    platform::Analytics::NewDesignEvent("TutorialSkip");
    platform::Analytics::LogEvent("TutorialSkip");
    // The scene may end while the request is pending. After the wait the manager is reached
    // through this reference and not through this, and a manager that is gone reloads nothing.
    engine::Ref<TutorialManager> self(this);
    co_await SendTutorialSet(server_, "step2");
    if (auto* alive = self.TryGet()) alive->ReconnectSecneLoad();
}

void TutorialManager::ReconnectSecneLoad() {
    // The scene's own function wins over the boot flow. With neither, the error is logged and the
    // player stays where they are.
    if (reloadStartScene) {
        reloadStartScene();
    } else if (auto* boot = configGame::Instance()) {
        boot->ReconnectSecneLoad();
    } else {
        engine::log().error("tutorial: no boot flow to reload the start scene");
    }
}

}  // namespace forest
