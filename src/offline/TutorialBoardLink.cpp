/*
 * Carries out the tutorial script's commands on the real board objects. The script names tiles by
 * id, while the board and pawns work with indexes, so IndexOf translates before a walk, a jump or
 * a tap change. Moves go to the match state first and then run as coroutines on the pawn. Each
 * link is tested before use, so a command whose target is unset does nothing on screen.
 */
#include "offline/TutorialBoardLink.h"

#include "engine/Log.h"

namespace forest {
namespace {

void Show(engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void PlayOrStop(engine::GameObject* object, bool play) {
    if (!object) return;
    if (auto* a = object->GetComponent<engine::Animation>()) {
        if (play) {
            a->Play();
        } else {
            a->Stop();
        }
    }
}

}  // namespace

int TutorialBoardLink::IndexOf(int id) const {
    // With no board set the result is kNoTile as well, and the same error is logged.
    const int index = board ? board->model().IndexOfId(id) : kNoTile;
    if (index == kNoTile) engine::log().error("tutorial: tile {} is not on the board", id);
    return index;
}

void TutorialBoardLink::SetSound() {
    if (controller) controller->SetSound();
}

void TutorialBoardLink::CallBackDice(int dice1, int dice2) {
    if (controller) controller->CallBackDice(dice1, dice2);
}

void TutorialBoardLink::DiceRollTutorial() {
    if (controller) controller->DiceRollTutorial();
}

void TutorialBoardLink::StartGameTutorial() {
    if (controller) controller->StartCoroutine(controller->StartGameTutorial());
}

void TutorialBoardLink::Walk(int target, std::vector<int> ids) {
    const int index = IndexOf(target);
    // Both tests come before Apply, so the match state does not move a seat whose pawn cannot
    // follow.
    if (index == kNoTile || !controller) return;
    // The match state receives the tile id, but Movement below receives the index. Swapping the
    // two would send the pawn and the state to different tiles.
    if (match) match->Apply(EchoMove{kPlayerSeat, target, true});
    controller->StartCoroutine(controller->Movement(index, std::move(ids), false, false, -1));
}

void TutorialBoardLink::OpponentWalk(int target, std::vector<int> ids) {
    const int index = IndexOf(target);
    if (index == kNoTile || !opponent) return;
    if (match) match->Apply(EchoMove{kOpponentSeat, target, false});
    opponent->StartCoroutine(
        opponent->Movement(index, std::move(ids), false, false, false, false, 0));
}

void TutorialBoardLink::Jump(int target) {
    const int index = IndexOf(target);
    if (index == kNoTile || !controller || !board) return;
    // The route starts from the pawn's present tile and is worked out before anything is applied,
    // so a jump without a path leaves both state and pawn where they were.
    const auto route = board->state().Route(controller->currentPosition(), index);
    if (!route) {
        engine::log().error("tutorial: no path from tile {} to {}",
                            controller->currentPosition() + 1, target);
        return;
    }
    if (match) match->Apply(EchoMove{kPlayerSeat, target, true});
    controller->StartCoroutine(controller->MovementDouble(index, *route, false, -1));
}

void TutorialBoardLink::ShowOpponent() {
    if (opponent) opponent->gameObject()->SetActive(true);
    if (opponentAnim) opponentAnim->Play("fallPlayers");
}

// Takes an index, not an id. The marker object is switched on before its animation plays, and a
// tile without a marker is skipped.
void TutorialBoardLink::SetTileObject(int index, bool on) {
    PathObj* tile = board ? board->Tile(index) : nullptr;
    if (!tile || !tile->colliderPosition) return;
    tile->colliderPosition->SetActive(on);
    PlayOrStop(tile->colliderPosition.TryGet(), on);
}

void TutorialBoardLink::SetTappable(int tile, bool on) {
    const int index = IndexOf(tile);
    if (index != kNoTile) SetTileObject(index, on);
}

void TutorialBoardLink::SetTreeAndKeyTiles(bool on) {
    if (!controller || !board) return;
    // boxLocation goes in as an index without passing through IndexOf. A tile that is both a tree
    // tile and a key tile is simply set twice to the same value.
    for (auto& b : controller->box) {
        if (b) SetTileObject(b->boxLocation, on);
    }
    const BoardModel& model = board->model();
    for (int i = 0; i < model.size(); ++i) {
        if (model[i].keyLocation) SetTileObject(i, on);
    }
}

void TutorialBoardLink::SetGuessMode(bool on) {
    if (controller) controller->keyPositionActivate = on;
}

// Clears both hints, the turn banner, the dice and the tree markers, then hands over to the key.
// The key comes last so that its guess view opens after the board's own prompts are gone.
void TutorialBoardLink::GuessMyTutorial() {
    if (key) Show(key->hint, false);
    // The landing on the key tile showed the board controller's own key hint.
    if (controller && controller->key) Show(controller->key->hint, false);
    if (controller) {
        Show(controller->yourTurn, false);
        Show(controller->diceRoll, false);
        for (auto& b : controller->box) {
            if (!b || !b->colliderPosition) continue;
            b->colliderPosition->SetActive(false);
            PlayOrStop(b->colliderPosition.TryGet(), false);
        }
    }
    if (key) key->GuessMyTutorial();
}

void TutorialBoardLink::ShowTurnBanner(bool shown) {
    if (controller) Show(controller->yourTurn, shown);
}

void TutorialBoardLink::StartCardGenerate() {
    if (deck) deck->StartCardGenerate();
}

void TutorialBoardLink::HideCurrentCard() {
    if (deck) deck->HideCurrentCard();
}

void TutorialBoardLink::ZoomIn(const engine::Vector3& at) {
    if (camera) camera->ZoomIn(at.x, at.y, at.z);
}

void TutorialBoardLink::ZoomOut() {
    if (camera) camera->ZoomOut();
}

}  // namespace forest
