/*
 * Puts a bot seat on the scene and connects it to the decision logic. The class itself serves as
 * the dice, the board, the sought picture and the command sink that Decision works with, reading
 * them from the pointers given to Bind. The seat's tile is the logical position, while the pawn
 * and pet transforms follow it through direct placement or glides. Bind has to come before any
 * turn, walk home or rejoin, since those read the board.
 */
#include "offline/AiManager.h"

#include "board/PathManager.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"

namespace forest::Ai {
namespace {

constexpr float kHomeWalkHeight = 0.583f;
constexpr float kRejoinHeight = 0.55f;

// Forwards the steps of a planned walk to the manager, which holds the transforms and sounds they
// act on.
class HomeWalk final : public WalkActor {
  public:
    explicit HomeWalk(AiManager& a) : a_(a) {}
    void Play(const WalkStep& s) override { a_.PlayHomeStep(s); }

  private:
    AiManager& a_;
};

}  // namespace

// Passes itself once for each of the four views. The lambda looks up hideKeyHint when it runs, so
// the hook may be assigned after construction or left empty.
AiManager::AiManager() : decision_(*this, *this, *this, *this) {
    decision_.hideKeyHint = [this] {
        if (hideKeyHint) hideKeyHint();
    };
}

// The three pointers are kept as they are and not owned, so the objects must outlive their use
// here. Without a board the seat stands on kNoTile.
void AiManager::Bind(PathManager* board, BoardState* match, TurnDice* dice) {
    board_ = board;
    match_ = match;
    dice_ = dice;
    seat.currentPosition = board ? board->model().StartTile() : kNoTile;
}

engine::GameObject* AiManager::Pet() const {
    return client && client->pet ? client->pet.Get() : nullptr;
}

// Placing a pawn while a glide runs would not last, because the tween would go on writing the
// position. Every direct placement therefore stops the glides of both pawn and pet first.
void AiManager::KillGlides() {
    engine::DOKill(transform());
    if (engine::GameObject* p = Pet()) engine::DOKill(p->transform());
}

void AiManager::Face(int code) {
    if (playerFace) playerFace->ChangeFace(code);
}

void AiManager::PlaceAtStart() {
    KillGlides();
    transform()->SetPosition(firstPosition);
    if (engine::GameObject* p = Pet()) p->transform()->SetPosition(firstPositionPet);
}

void AiManager::SetStartPosition() {
    PlaceAtStart();
}

void AiManager::ResetPlayer() {
    // A walk home in progress would place the pawn after the reset.
    StopAllCoroutines();
    seat.currentPosition = board_ ? board_->model().StartTile() : kNoTile;
    Face(kFaceDown);
    if (playerFace) playerFace->ResetGame();
    seat.keyPositionActivate = false;
    PlaceAtStart();
    seat.seeCurrentImage = false;
    tempCurrentPosition = lastCurrentPosition = kNoTile;
    // Emptying the list also lets SetMemories fill it from the next deal, since that method leaves
    // a list with entries alone.
    seat.memories.clear();
    botName.clear();
    if (client) client->ResetDice();
}

void AiManager::SetMemories() {
    // Trees already forgotten do not come back while the list still has entries, so repeated calls
    // during a match are harmless to it.
    if (!seat.memories.empty() || !match_) return;
    const std::vector<int>& box = match_->View().match.box;
    for (size_t i = 0; i < box.size(); ++i) {
        // The place in the box is the tree index: a box of 7, 2, 9 gives picture 7 under tree 0, 2
        // under tree 1 and 9 under tree 2.
        seat.memories.push_back({box[i], static_cast<int>(i)});
    }
}

void AiManager::SetPlayerBackToGame(int position) {
    KillGlides();
    const BoardModel& b = board_->model();
    // A home position and an id the board does not know both end as kNoTile and send the pawn to
    // the start. Only the unknown id is logged.
    const int tile = position <= kHomePositionMax ? kNoTile : b.IndexOfId(position);
    if (position > kHomePositionMax && tile == kNoTile) {
        engine::log().warn("rejoin: seat position {} off the board; the pawn goes home", position);
    }
    if (tile == kNoTile) {
        seat.currentPosition = b.StartTile();
        Face(kFaceDown);
        seat.keyPositionActivate = false;
        PlaceAtStart();
        tempCurrentPosition = lastCurrentPosition = kNoTile;
        return;
    }
    const BoardPoint p = b[tile].position;
    transform()->SetPosition({p.x, p.y + kRejoinHeight, p.z});
    if (engine::GameObject* pet = Pet())
        pet->transform()->SetPosition({p.x - 0.065f, p.y + 0.18f, p.z});
    // While this flag is set, the next move chosen by Decision::Move to a tile other than a key
    // tile hides the hint and clears it.
    if (b[tile].keyLocation) seat.keyPositionActivate = true;
    seat.currentPosition = tile;
}

void AiManager::CheckForCurrentSee() {
    Decision::CheckForCurrentSee(seat, SoughtPicture());
}

void AiManager::LandedOnTree(int picture, bool sought) {
    seat.Forget(picture);
    if (sought) seat.seeCurrentImage = true;
}

void AiManager::GoToStart() {
    if (client) client->Play(client->anim, "Idle");
    const int home = board_->model().StartTile();
    std::vector<int> path;
    if (seat.currentPosition != home) {
        // The route must be taken before currentPosition is overwritten below. If there is none,
        // the path stays empty and the walk is planned from an empty path.
        auto route = board_->state().Route(seat.currentPosition, home);
        if (route) {
            path = std::move(*route);
        } else {
            engine::log().warn("no route home from tile {}", seat.currentPosition);
        }
    }
    seat.seeCurrentImage = false;
    // The seat counts as home at once, while the pawn is still walking. Anything that reads the
    // position during the walk already sees the start tile.
    seat.currentPosition = home;
    StartCoroutine(backToHome(std::move(path)));
    tempCurrentPosition = lastCurrentPosition = kNoTile;
    seat.keyPositionActivate = false;
}

// The path is taken by value so that it lives in the coroutine frame; a reference to the caller's
// local would dangle after the first suspension. The actor lives there too, until the walk is
// over.
engine::Routine AiManager::backToHome(std::vector<int> path) {
    HomeWalk actor(*this);
    co_await PlayWalk(PlanSeatBackToHome(path), actor);
}

void AiManager::PlayHomeStep(const WalkStep& s) {
    using K = WalkStep::Kind;
    const BoardModel& b = board_->model();
    switch (s.kind) {
        case K::Sound:
            if (client) client->PlaySound(s.slot);
            break;
        case K::Face:
            if (client) client->FaceToward(s.tile, s.toward);
            break;
        case K::PawnGlide:
            if (b.Valid(s.tile)) {
                const BoardPoint p = b[s.tile].position;
                engine::DOMove(transform(), {p.x, p.y + kHomeWalkHeight, p.z}, s.seconds);
            }
            break;
        case K::PetGlide:
            if (engine::GameObject* pet = Pet(); pet && b.Valid(s.tile)) {
                const BoardPoint p = b[s.tile].position;
                engine::DOMove(pet->transform(), {p.x - 0.065f, p.y + 0.18f, p.z}, s.seconds);
            }
            break;
        case K::Hook:
            // Placing the pawn exactly at the start also stops any glide still running, so the
            // walk ends on the stored start position.
            if (s.hook == WalkHook::PlaceAtStart) {
                PlaceAtStart();
                Face(kFaceDown);
            }
            break;
        default:
            break;
    }
}

void AiManager::ActivePathFirst(std::optional<std::vector<int>> memoriesReceived) {
    // The view methods below use these pointers without testing them, so an unbound manager has to
    // stop here.
    if (!board_ || !match_ || !dice_) return;
    decision_.ActivePathFirst(seat, memoriesReceived);
}

void AiManager::ActivePath() {
    if (!board_ || !match_ || !dice_) return;
    decision_.ActivePath(seat);
}

// --- the online views ------------------------------------------------------------------------

TurnDice AiManager::Current() const {
    // Hands out a copy, so spending a die inside a decision reaches the shared dice only through
    // Consume.
    return *dice_;
}

void AiManager::Consume(int die) {
    (die == 1 ? dice_->dice1Status : dice_->dice2Status) = false;
}

BoardState& AiManager::Tiles() {
    return board_->state();
}

int AiManager::KeyTile() const {
    const BoardModel& b = board_->model();
    // The tile with the online id is preferred, but only if the board marks it as a key tile.
    // Otherwise the first key tile serves, and a board without any gives kNoTile.
    const int online = b.IndexOfId(OnlineKeyTileId);
    if (online != kNoTile && b[online].keyLocation) return online;
    return b.keyTiles.empty() ? kNoTile : b.keyTiles.front();
}

int AiManager::PictureUnder(int tree) const {
    const std::vector<int>& box = match_->View().match.box;
    // Gives -1 for a tree outside the dealt box, for example tree 5 when only four pictures were
    // dealt.
    return tree >= 0 && static_cast<size_t>(tree) < box.size() ? box[static_cast<size_t>(tree)]
                                                               : -1;
}

int AiManager::SoughtPicture() const {
    return forest::SoughtPicture(match_->View().match);
}

void AiManager::Send(const BoardCommand& command) {
    // Captured by value below, so the callback may run after this method has returned. A send that
    // fails is only logged; the decision is not repeated.
    const bool guess = std::holds_alternative<SendBotGuess>(command);
    match_->Apply(command, [guess](bool sent) {
        if (!sent) engine::log().warn("op {}: the bot's send did not go out", guess ? 55 : 1);
    });
}

}  // namespace forest::Ai
