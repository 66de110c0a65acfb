/*
 * Replays the moves other seats make. An echo enters through ClientMoveFun, which turns names and
 * tile ids into seats and indices, gives the move to the match state and starts one of two walk
 * coroutines. The coroutine gathers the facts of the landing tile, has a planner turn them into a
 * list of steps, and PlayWalk hands these through SeatWalk back to PlayStep. PlayStep offers a
 * step to PlayBodyStep first and sends what is left to the seat record, the links or the match
 * state. Bind has to come before the first echo, which is otherwise logged and dropped.
 */
#include "board/ClientMove.h"

#include "board/PathManager.h"
#include "board/WalkBody.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"

namespace forest {
namespace {

void Show(engine::Ref<engine::GameObject>& o, bool show) {
    if (o) o->SetActive(show);
}

void ShowDie(engine::Ref<Die>& d, bool show) {
    if (d) d->gameObject()->SetActive(show);
}

// Another seat's pawn as the walker's actor.
class SeatWalk final : public WalkActor {
  public:
    // The target tile and captured seat travel with the walker instead of lying in ClientMove
    // fields, so a running walk keeps the landing it was started with.
    SeatWalk(ClientMove& c, int target, int capturedSeat)
        : c_(c), target_(target), capturedSeat_(capturedSeat) {}
    void Play(const WalkStep& s) override { c_.PlayStep(s, target_, capturedSeat_); }

  private:
    ClientMove& c_;
    int target_;
    int capturedSeat_;
};

}  // namespace

// The pointers are kept as given and not owned, so the bound objects must outlive the pawn's use
// of them.
void ClientMove::Bind(PathManager* board, BoardState* match, MatchTurnView* users,
                      RemoteMoveLinks* links, SeatRecord* seat) {
    board_ = board;
    match_ = match;
    users_ = users;
    links_ = links;
    seat_ = seat;
}

// Slot numbers follow the order in which the sources are found, so reordering them on the pawn
// changes which sound a slot plays. When none is found, the slots already set stay.
void ClientMove::SetSound() {
    const auto sources = gameObject()->GetComponentsInChildren<engine::AudioSource>(true);
    if (sources.empty()) return;
    audioSourcePlayer.clear();
    for (auto* s : sources) audioSourcePlayer.emplace_back(s);
}

// A slot outside the list or an unset source is silent, so a pawn with fewer sounds still walks.
void ClientMove::PlaySound(int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= audioSourcePlayer.size()) return;
    if (auto& s = audioSourcePlayer[static_cast<size_t>(slot)]) s->Play();
}

void ClientMove::Play(engine::Ref<engine::Animation>& a, const std::string& clip) {
    if (a) a->Play(clip);
}

void ClientMove::KillGlides() {
    engine::DOKill(transform());
    if (pet) engine::DOKill(pet->transform());
}

// A code of 0 means the step gives no facing, and the pawn keeps the one it has.
void ClientMove::FaceToward(int from, int to) {
    const int code = StepFacing(board_->model(), from, to);
    if (code != 0 && playerFace) playerFace->ChangeFace(code);
}

// --- dice and turn ---------------------------------------------------------------------------

void ClientMove::SetDice(int d1, int d2, int turnTime) {
    Show(allDice, true);
    if (profile) {
        profile->ScaleUp();
        profile->StartTimer(turnTime);
    }
    // A zero hides its die and leaves the number on it untouched. SetDice(4, 0, 20) shows the
    // first die with 4, hides the second and starts the panel's timer at 20.
    ShowDie(dice1, d1 != 0);
    if (d1 != 0 && dice1) dice1->SetNumber(d1);
    ShowDie(dice2, d2 != 0);
    if (d2 != 0 && dice2) dice2->SetNumber(d2);
}

void ClientMove::ScaleDown() {
    Play(anim, "Idle");
    Show(allDice, false);
    if (profile) profile->ScaleDown();
}

void ClientMove::TurnPass(int pass) {
    if (profile) profile->TurnPass(pass);
}

// --- the echo --------------------------------------------------------------------------------

void ClientMove::Refuse(const std::string& why) {
    engine::log().warn("op 1: echo refused: {}", why);
    // The resynchronisation can be asked for only when a match is bound and has an outbox;
    // otherwise the log line is all that remains.
    if (BoardOutbox* out = match_ ? match_->outbox() : nullptr) out->RequestResync();
}

void ClientMove::ClientMoveFun(const MoveEcho& m) {
    if (!board_ || !match_ || !seat_) {
        engine::log().warn("op 1: echo for an unbound seat pawn");
        return;
    }
    const BoardModel& b = board_->model();
    // The whole record is checked before anything changes.
    const int target = b.IndexOfId(m.Position);
    if (target == kNoTile)
        return Refuse("tile id " + std::to_string(m.Position) + " off the board");
    // A missing sender is treated like an unknown one: both give a negative seat and the echo is
    // refused.
    const int mover = m.Sender ? match_->SeatOf(*m.Sender) : -1;
    if (mover < 0) return Refuse("mover " + m.Sender.value_or("(none)") + " not seated");
    int captured = -1;
    // The captive's name is read only with a capture: without one it may be empty or stale.
    if (m.Kick && m.KickName) {
        captured = match_->SeatOf(*m.KickName);
        if (captured < 0) return Refuse("captive " + *m.KickName + " not seated");
    }
    std::vector<int> jump;
    // An echo with a route is walked along its tile ids. One without is a doubles jump, whose
    // route is worked out here from the tile the seat stands on now.
    if (m.IdPos) {
        for (int id : *m.IdPos) {
            if (b.IndexOfId(id) == kNoTile) {
                return Refuse("route tile id " + std::to_string(id) + " off the board");
            }
        }
        // An empty route passes and puts the pawn straight onto the target. Otherwise the last id
        // must be the target: for Position 42 the route 40, 41, 42 is taken, while 40, 41 is
        // refused.
        if (!m.IdPos->empty() && m.IdPos->back() != m.Position) {
            return Refuse("route ends off the target");
        }
    } else {
        auto path = board_->state().Route(seat_->CurrentTile(), target);
        if (!path) return Refuse("no route for the jump to tile " + std::to_string(m.Position));
        jump = std::move(*path);
    }

    const std::string local = users_ ? users_->LocalUserName() : std::string();
    // Without a name the capture names nobody, as the own echo reads it.
    const bool kick = m.Kick && m.KickName;
    // At most one of the two capture flags is set, because the local pawn and another seat's pawn
    // are sent home by different links.
    const bool kickMee = kick && *m.KickName == local;
    const bool kickPlayer = kick && !kickMee;

    // The timer that is running ends first; a new one starts only if the echo brings a time.
    if (profile) profile->EndTimer();
    if (m.Dice1 == 0) ShowDie(dice1, false);
    if (m.Dice2 == 0) ShowDie(dice2, false);
    if (m.TurnTime != 0 && profile) profile->StartTimer(m.TurnTime);
    // True while the echo still carries a nonzero die. Dice1 0 with Dice2 3 hides the first die
    // and sets this, which Movement passes to the planner as the second die.
    const bool pathActivate = m.Dice1 != 0 || m.Dice2 != 0;
    // The match state takes the move before the pawn starts walking. The seat record gets its new
    // tile from the walk's Arrive step, so the walk can still read the old tile as its start.
    match_->Apply(EchoMove{mover, m.Position, false});
    // The handler named in the echo wins over the one in the match state.
    const std::string handler = m.BotUserHandle.value_or(match_->View().match.BotUserHandle);
    // The check for an empty name keeps a client without a user name from matching an empty
    // handler.
    const bool myHahndle = !local.empty() && handler == local;
    if (m.IdPos) {
        // PlayerPos stays -1 unless another seat's pawn is captured, and the Capture step sends
        // nobody home for a negative seat.
        StartCoroutine(Movement(target, *m.IdPos, pathActivate, myHahndle, kickMee, kickPlayer,
                                kickPlayer ? captured : -1));
    } else {
        StartCoroutine(MovementDouble(target, std::move(jump), myHahndle, kickMee, kickPlayer,
                                      kickPlayer ? captured : -1));
    }
}

// --- walks -----------------------------------------------------------------------------------

engine::Routine ClientMove::Movement(int path, std::vector<int> posId, bool pathActivate,
                                     bool myHahndle, bool kickMee, bool kickPlayer, int PlayerPos) {
    // The route is taken by value because the coroutine goes on after its caller has returned.
    const BoardModel& b = board_->model();
    if (!b.Valid(path)) co_return;
    RemoteWalkInput in;
    in.from = seat_ ? seat_->CurrentTile() : kNoTile;
    for (int id : posId) {
        const int t = b.IndexOfId(id);
        if (t != kNoTile) in.route.push_back(t);
    }
    in.target = path;
    in.secondDie = pathActivate;
    in.kickMe = kickMee;
    in.kickSeat = kickPlayer;
    // A tile's tree field is the index of its tree, and a negative one means there is none.
    in.treeTile = b[path].tree >= 0;
    in.keyTile = b[path].keyLocation;
    in.itemThere = links_ && links_->ItemOn(path);
    const std::string turn = match_ ? match_->View().match.turn : std::string();
    // The follow-up needs both this client to be the bots' handler and the current turn's name to
    // contain "bot", so a human's walk doesn't start a bot action.
    in.botFollowUp = myHahndle && turn.find("bot") != std::string::npos;
    if (PathObj* here = board_->Tile(in.from)) here->SetToNormal();
    // The actor lives in the coroutine's frame, so it stays valid for as long as the walk is
    // awaited.
    SeatWalk actor(*this, path, PlayerPos);
    co_await PlayWalk(PlanRemoteMovement(in), actor);
}

// The route already holds tile indices and needs no translation. The unnamed flag is ignored, and
// the key tile, second die and bot follow-up keep the input's defaults.
engine::Routine ClientMove::MovementDouble(int path, std::vector<int> pos, bool, bool kickMee,
                                           bool kickPlayer, int PlayerPos) {
    const BoardModel& b = board_->model();
    if (!b.Valid(path)) co_return;
    RemoteWalkInput in;
    in.from = seat_ ? seat_->CurrentTile() : kNoTile;
    in.route = std::move(pos);
    in.target = path;
    in.kickMe = kickMee;
    in.kickSeat = kickPlayer;
    in.treeTile = b[path].tree >= 0;
    in.itemThere = links_ && links_->ItemOn(path);
    if (PathObj* here = board_->Tile(in.from)) here->SetToNormal();
    SeatWalk actor(*this, path, PlayerPos);
    co_await PlayWalk(PlanRemoteMovementDouble(in), actor);
}

void ClientMove::PlayStep(const WalkStep& s, int target, int capturedSeat) {
    using K = WalkStep::Kind;
    // Built anew for each step, so a pet or a curentPosition that changes during the walk counts
    // from the next step on.
    const WalkBody body{transform(), pet ? pet->transform() : nullptr, anim.TryGet(),
                        petAnim.TryGet(), curentPosition};
    // True means the body step was fully played; the switch gets only the rest.
    if (PlayBodyStep(s, body, *board_)) return;
    switch (s.kind) {
        case K::Wait:
        case K::ZoomOnPawn:
        case K::PawnGlide:
        case K::PetGlide:
        case K::Highlight:
        case K::StopClip:
            break;
        case K::Face:
            FaceToward(s.tile, s.toward);
            break;
        case K::Sound:
            PlaySound(s.slot);
            break;
        case K::Shake:
            if (links_) links_->ShakeCamera();
            break;
        case K::Hook:
            switch (s.hook) {
                case WalkHook::Arrive:
                    if (seat_) seat_->SetCurrentTile(target);
                    break;
                case WalkHook::CollectItem:
                    if (links_) links_->CollectItem(target, profile.Get());
                    break;
                case WalkHook::Idle:
                    if (anim) anim->Stop();
                    Play(anim, "Idle");
                    break;
                case WalkHook::CaptureOwn:
                    if (links_) links_->SendOwnPawnHome();
                    break;
                case WalkHook::Capture:
                    // Captures of the local pawn come through CaptureOwn instead.
                    if (links_ && capturedSeat >= 0) links_->SendSeatHome(capturedSeat);
                    break;
                case WalkHook::TreeJump: {
                    const int tree = board_->model()[target].tree;
                    if (links_) links_->UpTree(tree);
                    const MatchState& m = match_->View().match;
                    // The box list maps a tree index to the picture under it. If entry 4 is 9,
                    // landing on tree 4 reports picture 9, marked as sought when 9 is also what
                    // SoughtPicture gives.
                    if (seat_ && tree >= 0 && static_cast<size_t>(tree) < m.box.size()) {
                        const int picture = m.box[static_cast<size_t>(tree)];
                        seat_->LandedOnTree(picture, picture == SoughtPicture(m));
                    }
                    break;
                }
                case WalkHook::OpponentHint:
                    if (links_) {
                        links_->ShowOpponentHint();
                        links_->ZoomOut();
                    }
                    break;
                case WalkHook::PlayerIdle:
                    Play(anim, "playerIdle");
                    break;
                case WalkHook::BotGuess:
                    // The callback learns whether the request went out; a failure is only logged.
                    match_->Apply(SendBotGuess{}, [](bool sent) {
                        if (!sent)
                            engine::log().warn("op 55: the bot's guess request did not go out");
                    });
                    break;
                case WalkHook::SecondDie:
                    if (seat_) seat_->PlayRemainingDie();
                    break;
                default:
                    break;  // the own pawn's walks only
            }
            break;
    }
}

// --- resets, pet and dice looks --------------------------------------------------------------

void ClientMove::ResetDice() {
    ResetPet();
    StopAllCoroutines();
    Show(allDice, false);
    ShowDie(dice1, true);
    ShowDie(dice2, true);
}

// Unlike ResetDice this keeps the pet and the dice textures, and it also returns the pawn and the
// panel to rest through ScaleDown.
void ClientMove::ResetDice9() {
    StopAllCoroutines();
    Show(allDice, false);
    ShowDie(dice1, true);
    ShowDie(dice2, true);
    ScaleDown();
}

void ClientMove::PetFall() {
    Show(pet, true);
    Play(petAnim, "fallPlayers");
    // PlayStep hands this value to the body steps, so with the default fields later steps use 0.65
    // in place of 0.55.
    curentPosition = WithPet;
}

// For a pet that is simply there: the same state as after PetFall, without the falling clip.
void ClientMove::PetActive() {
    Show(pet, true);
    curentPosition = WithPet;
}

// The dice textures go back to the default together with the pet.
void ClientMove::ResetPet() {
    Show(pet, false);
    curentPosition = withOutPet;
    diceImage1Texture = diceImage2Texture = defaultDice;
}

// Without a look or a dice skin the present textures stay.
void ClientMove::SetDiceTexture() {
    if (!playerFace || !playerFace->diceSkin) return;
    diceImage1Texture = playerFace->diceSkin->dice1Texture;
    diceImage2Texture = playerFace->diceSkin->dice2Texture;
}

}  // namespace forest
