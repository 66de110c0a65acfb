/*
 * Runs the local player's turns on the board and shows the other seats' rolls. The dice numbers
 * arrive before the roll, which merely displays them and then has search_ activate the tiles. A
 * tap is sent as a move record, and the pawn walks once the server's echo comes back, as a planned
 * list of steps that PlayStep carries out. Three shared values keep the coroutines apart:
 * myUnderTurn makes other seats' rolls wait for the own walk, rollGeneration_ retires older roll
 * displays, and resetGame ends those still waiting after a reset. Bind has to run first, since it
 * creates search_.
 */
#include "board/move.h"

#include <algorithm>

#include "board/Key.h"
#include "board/PathManager.h"
#include "board/WalkBody.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"

namespace forest {
namespace {

// Indices into audioSourcePlayer, which SetSound fills in the order the pawn's audio sources are
// found; reordering those sources changes which sound plays.
constexpr int kSoundRoll = 0;
constexpr int kSoundTurn = 1;

// An unset reference is skipped, so callers need no test of their own for objects the scene leaves
// out.
void Show(engine::Ref<engine::GameObject>& o, bool show) {
    if (o) o->SetActive(show);
}

bool Shown(const engine::Ref<engine::GameObject>& o) {
    return o && o->activeSelf();
}

// Hide and show again: the object's animation starts over.
void Restart(engine::Ref<engine::GameObject>& o) {
    Show(o, false);
    Show(o, true);
}

}  // namespace

// --- Die -------------------------------------------------------------------------------------

engine::Vector3 Die::FaceRotation(int face) {
    // Euler angles in degrees for each face. A value outside 1 to 6, such as the 0 of a spent die,
    // gets the same unrotated pose as face 2.
    switch (face) {
        case 1:
            return {0, 90, 90};
        case 2:
            return {0, 0, 0};
        case 3:
            return {90, 0, 0};
        case 4:
            return {180, 0, 0};
        case 5:
            return {-90, 0, 0};
        case 6:
            return {0, 0, -90};
        default:
            return {0, 0, 0};
    }
}

// The number is kept even without a game object to turn.
void Die::SetNumber(int face) {
    m_Number = face;
    if (gameObject()) transform()->SetLocalEulerAngles(FaceRotation(face));
}

// --- wiring and helpers ----------------------------------------------------------------------

void move::Bind(PathManager* board, BoardState* match, BoardServices services, TurnPeers* peers) {
    board_ = board;
    match_ = match;
    services_ = services;
    // The controller and panel-dice pointers must be in services_ before the search is built,
    // because services_ is handed over in its constructor.
    services_.controller = this;
    services_.panelDice = this;
    peers_ = peers;
    search_ = std::make_unique<BoardSearch>(board->state(), dice, services_);
    search_->currentPosition = board->model().StartTile();
}

const BoardModel& move::boardModel() const {
    return board_->model();
}

BoardPoint move::WorldPosition() const {
    const engine::Vector3 p = transform()->position();
    return {p.x, p.y, p.z};
}

// 1 picks the first panel die, any other number the second.
void move::HidePanelDie(int die) {
    engine::Ref<Die>& d = die == 1 ? diceObj1Profile : diceObj2Profile;
    if (d) d->gameObject()->SetActive(false);
}

bool move::IsLocalUser(const std::string& user) const {
    return services_.match && user == services_.match->LocalUserName();
}

bool move::MyTurn() const {
    return services_.match && services_.match->Turn() == services_.match->LocalUserName();
}

// Without a match or an outbox the request is dropped silently.
void move::RequestResync() {
    if (BoardOutbox* out = match_ ? match_->outbox() : nullptr) out->RequestResync();
}

// A slot without a source is ignored, since the pawn may carry fewer sources than the walk steps
// ask for.
void move::PlaySound(int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= audioSourcePlayer.size()) return;
    if (auto& s = audioSourcePlayer[static_cast<size_t>(slot)]) s->Play();
}

void move::Play(engine::Ref<engine::Animation>& a, const std::string& clip) {
    if (a) a->Play(clip);
}

// The animator flag stands for dice that are rolling, not for a double: it goes up when a roll
// display begins and down when the display ends. RollingDice tests for equal dice by itself.
void move::SetDoubleDice(bool value) {
    if (diceAnim) diceAnim->SetBool("DoubleDice", value);
}

void move::SetDiceTextures(const std::optional<DiceSkin>& skin) {
    dice1Texture = skin ? skin->dice1Texture : defaultDice;
    dice2Texture = skin ? skin->dice2Texture : defaultDice;
}

// The tile is not checked here, so callers must pass a valid index; TreeOf below does check.
engine::Vector3 move::TilePoint(int tile) const {
    const BoardPoint p = boardModel()[tile].position;
    return {p.x, p.y, p.z};
}

// -1 stands for both a tile without a tree and an index off the board, so callers may pass
// kNoTile.
int move::TreeOf(int tile) const {
    const BoardModel& b = boardModel();
    return b.Valid(tile) ? b[tile].tree : -1;
}

bool move::IsTreeTile(int tile) const {
    return TreeOf(tile) >= 0;
}

// A glide still running would go on writing positions and pull the pawn or pet away from wherever
// it is placed next.
void move::KillGlides() {
    if (player) engine::DOKill(player->transform());
    if (playerPet) engine::DOKill(playerPet->transform());
}

// Moves the objects alone. The logical position in search_ is a separate value, which the callers
// in the reset, the rejoin and GoToStart set themselves.
void move::PlaceAtStart() {
    KillGlides();
    if (player) player->transform()->SetPosition(_startPosition);
    if (playerPet) playerPet->transform()->SetPosition(_startPositionPet);
    if (playerFace) playerFace->ChangeFace(kFaceDown);
}

void move::PlacePawnAt(int tile) {
    KillGlides();
    const engine::Vector3 t = TilePoint(tile);
    if (player) {
        const float z = player->transform()->position().z;
        player->transform()->SetPosition({t.x, t.y + curentPosition, z});
    }
    // The same offsets as the pet glide in PlayBodyStep, so a pet set down here stands where a
    // walk to the tile would have left it.
    if (playerPet) playerPet->transform()->SetPosition({t.x - 0.065f, t.y + 0.18f, t.z});
}

void move::FaceToward(int from, int to) {
    // Code 0 means the two tiles give no facing; the pawn then keeps the one it has.
    const int code = StepFacing(boardModel(), from, to);
    if (code != 0 && playerFace) playerFace->ChangeFace(code);
}

// Sets keyPositionActivate, which outlives the turn: ChangeYourTurn uses it to open the guess
// areas again, and Move closes the mode when the pawn leaves for a tile that is not a plain key
// tile.
void move::OpenGuessMode(bool zoomOut) {
    keyPositionActivate = true;
    if (key) Show(key->hint, true);
    for (auto& b : box) {
        if (zoomOut && peers_) peers_->ZoomOut();
        if (b) b->ShowGuessArea(true);
    }
}

void move::CloseGuessMode() {
    if (key) Show(key->hint, false);
    keyPositionActivate = false;
    for (auto& b : box) {
        if (b) b->ShowGuessArea(false);
    }
}

// --- reset and start -------------------------------------------------------------------------

void move::ResetScenes() {
    // curentPosition is not a tile but the pawn's height above one: it is added to the tile's y in
    // PlacePawnAt and passed to the walk as the body height.
    curentPosition = withOutPet;
    dice1Texture = dice2Texture = diceImage1Texture = diceImage2Texture = defaultDice;
    Show(arrowTimer, false);
    Show(arrowLose, false);
    Show(arrowDice, false);
    Show(nameTag, false);
    // Raised before the coroutines are stopped, and read by the roll coroutines after their waits.
    // StartGame lowers it again.
    resetGame = true;
    showArrowTimer = false;
    // Keeps a roll of another seat waiting until StartGame clears the flag.
    myUnderTurn = true;
    StopAllCoroutines();
    memoriesMe.clear();
    if (anim) anim->Stop();
    Show(playerPet, false);
    Show(playerSprite, false);
    Show(allCanvas, false);
    if (profileManager) profileManager->ProfileManagerReset();
    if (playerFace) playerFace->ResetGame();
    if (tree3d) tree3d->ResetGame();
    if (peers_) peers_->ResetSeats();
    for (auto& star : imageTrueAnswer) Show(star, false);
    for (auto& b : box) {
        if (b) b->EndGame();
    }
    if (search_) search_->ResetObj();
    if (peers_ && peers_->EventActive()) peers_->ClearEventItems();
    // A move kept from the old match must not be sent again in the next one.
    if (match_) match_->Apply(DropKeptMove{});
    lastPathSave = kNoTile;
    if (search_) {
        search_->currentPosition = boardModel().StartTile();
        search_->tempCurrentPosition = search_->lastCurrentPosition = kNoTile;
    }
    PlaceAtStart();
    sumTrueAnswer = "0";
    Show(diceRoll, false);
    Show(allDice, false);
    Show(yourTurn, false);
    Show(yourSecondDice, false);
    Show(dice3d, false);
    keyPositionActivate = false;
    RestDice();
    if (anim) anim->Stop();
}

// If the pawn has no audio sources, the list wired before stays in place instead of being emptied.
void move::SetSound() {
    if (!player) return;
    const auto sources = player->GetComponentsInChildren<engine::AudioSource>(true);
    if (sources.empty()) return;
    audioSourcePlayer.clear();
    for (auto* s : sources) audioSourcePlayer.emplace_back(s);
}

// With _generate false the intro runs and then opens the first turn. With true the match is
// rebuilt at once: trees, pawn, pets and canvas appear without the intro, and no turn or roll is
// started here.
void move::StartGame(bool _generate) {
    SetSound();
    resetGame = false;
    curentPosition = withOutPet;
    Play(anim, "Idle");
    const MatchState& m = match_->View().match;
    // The pictures have to be on the trees before StartGame or StartGameAgain is called on them.
    // The loop ends with the shorter of the two lists.
    for (size_t i = 0; i < box.size() && i < m.box.size(); ++i) {
        if (box[i]) box[i]->imageNumber = m.box[i];
    }
    if (peers_) peers_->FillSeatMemories();
    myUnderTurn = false;
    if (!_generate) {
        StartCoroutine(StartGameLaet());
        return;
    }
    Show(nameTag, true);
    Show(playerSprite, true);
    for (auto& b : box) {
        if (b) b->StartGameAgain();
    }
    if (playerFace && playerFace->petActive) {
        Show(playerPet, true);
        curentPosition = WithPet;
    }
    if (peers_) peers_->ShowSeatPets();
    Show(allCanvas, true);
}

// Plays the intro in a fixed order: a pause, the trees one by one, event items, the own pawn, the
// other seats, then the first turn. resetGame is tested after the long pause; the later waits end
// through StopAllCoroutines in ResetScenes.
engine::Routine move::StartGameLaet() {
    co_await engine::WaitForSeconds(5);
    if (resetGame) co_return;
    for (auto& b : box) {
        if (b) b->StartGame();
        co_await engine::WaitForSeconds(0.05);
    }
    if (peers_ && peers_->EventActive()) {
        peers_->ClearEventItems();
        // itemEvent is used as a count. The first index without an item ends the placing, so the
        // list is taken to have no gaps.
        for (int i = 0; i < match_->View().match.itemEvent; ++i) {
            if (!peers_->PlaceEventItem(i)) break;
            co_await engine::WaitForSeconds(0.05);
        }
    }
    if (key) key->ShowOutTree();
    Show(playerSprite, true);
    Play(anim, "fallPlayers");
    if (playerFace && playerFace->petActive) {
        Show(playerPet, true);
        Play(animPet, "fallPlayers");
        // Set before the first walk, so that the pawn glides at the height that goes with a pet.
        curentPosition = WithPet;
    }
    co_await engine::WaitForSeconds(0.05);
    Show(nameTag, true);
    for (int seat = 0; peers_ && seat < static_cast<int>(match_->View().match.Pos.size()); ++seat) {
        if (!peers_->Seated(seat)) continue;
        peers_->DropSeat(seat);
        co_await engine::WaitForSeconds(0.05);
    }
    co_await engine::WaitForSeconds(0.5);
    Show(allCanvas, true);
    Show(diceRoll, false);
    Show(allDice, false);
    const MatchState& m = match_->View().match;
    if (MyTurn()) {
        PlaySound(kSoundTurn);
        if (profileManager) {
            profileManager->ScaleUp();
            profileManager->StartTimer(18);
        }
        // Stores the dice the match state already holds, so that DiceRoll later has just to show
        // them.
        CallBackDice(m.dice1, m.dice2);
        Show(diceRoll, true);
        Show(yourTurn, true);
        Show(allDice, false);
        Play(anim, "playerIdle");
        ShowArrowTimer();
        co_return;
    }
    // One client plays the bots for the whole match. If the state names the local user for that,
    // the coroutine goes on to start the bot's turn after showing the roll.
    const bool handle = services_.match && m.BotUserHandle == services_.match->LocalUserName();
    StartCoroutine(OtherClientRolling(m.dice1, m.dice2, handle, {}, m.turn));
}

// Sets up the trees and nothing more: no pawn falls in and no turn starts.
engine::Routine move::StartGameTutorial() {
    const MatchState& m = match_->View().match;
    for (size_t i = 0; i < box.size() && i < m.box.size(); ++i) {
        if (box[i]) box[i]->imageNumber = m.box[i];
    }
    for (auto& b : box) {
        if (b) b->StartGame();
        co_await engine::WaitForSeconds(0.05);
    }
}

// --- turn start and roll ---------------------------------------------------------------------

void move::CallBackDice(int dice1, int dice2) {
    // 0 marks a die that can't be played any more. CallBackDice(4, 0) leaves dice1Status true and
    // dice2Status false, so the 4 is still open.
    dice.diceNumber1 = dice1;
    dice.diceNumber2 = dice2;
    if (diceObj1) diceObj1->SetNumber(dice1);
    if (diceObj2) diceObj2->SetNumber(dice2);
    dice.dice1Status = dice1 != 0;
    dice.dice2Status = dice2 != 0;
}

void move::ChangeYourTurn() {
    ShowArrowTimer();
    PlaySound(kSoundTurn);
    if (peers_) peers_->DimSeats();
    if (profileManager) profileManager->ScaleUp();
    const BoardModel& b = boardModel();
    // A pawn resting on a key tile gets its guess areas back at the start of the turn, even if the
    // flag was not yet set.
    if (b.Valid(currentPosition()) && b[currentPosition()].keyLocation) keyPositionActivate = true;
    if (profileManager) profileManager->StartTimer(19);
    Show(diceRoll, true);
    Show(yourTurn, true);
    Show(allDice, false);
    Play(anim, "playerIdle");
    if (keyPositionActivate) OpenGuessMode(false);
}

// Draws no numbers: both dice were stored by CallBackDice, and this starts the display for them.
// Outside the local user's turn it does nothing.
void move::DiceRoll() {
    if (!MyTurn()) return;
    Show(diceRoll, false);
    const std::optional<DiceSkin> skin =
        playerFace ? playerFace->diceSkin : std::optional<DiceSkin>{};
    SetDiceTextures(skin);
    diceImage1Texture = dice1Texture;
    diceImage2Texture = dice2Texture;
    Show(dice3d, true);
    SetDoubleDice(true);
    PlaySound(kSoundRoll);
    // The handle is kept so that OtherClientRolling10 can stop this display alone, without
    // touching other coroutines.
    rolling_ = StartCoroutine(RollingDice(false));
}

void move::DiceRollTutorial() {
    Show(dice3d, true);
    SetDoubleDice(true);
    PlaySound(kSoundTurn);
    rolling_ = StartCoroutine(RollingDice(true));
}

// Puts the known numbers on the panel dice first, then lets the large dice roll for three seconds.
// Afterwards a normal turn has the search activate the tiles, while the tutorial starts a
// 20-second timer and activates none.
engine::Routine move::RollingDice(bool tutorial) {
    if (diceObj1Profile) {
        diceObj1Profile->gameObject()->SetActive(true);
        diceObj1Profile->SetNumber(dice.diceNumber1);
    }
    if (diceObj2Profile) {
        diceObj2Profile->gameObject()->SetActive(true);
        diceObj2Profile->SetNumber(dice.diceNumber2);
    }
    if (key) Show(key->opponentHint, false);
    co_await engine::WaitForSeconds(3);
    Show(yourTurn, false);
    if (resetGame) co_return;
    SetDoubleDice(false);
    // Restarted rather than shown, so that a second double, say 3 and 3 after 5 and 5, plays the
    // text's animation again.
    if (dice.diceNumber1 == dice.diceNumber2) Restart(doubleDiceText);
    Show(dice3d, false);
    Show(allDice, true);
    Show(diceRoll, false);
    if (tutorial) {
        if (profileManager) profileManager->StartTimer(20);
    } else {
        search_->ActivePath();
    }
}

// --- the move record -------------------------------------------------------------------------

void move::Move(int path) {
    // Turns the tap into a record and sends it. The pawn stays where it is: InstanceServerMove
    // starts the walk when the echo arrives.
    const BoardModel& b = boardModel();
    if (!b.Valid(path)) {
        engine::log().warn("op 1: tap on tile {} off the board", path);
        return;
    }
    search_->FirstResetObj();
    if (profileManager) profileManager->EndTimer();
    // Remembered until the echo clears it. CallBackDiceBackToGame reads it to tell whether a sent
    // move is still unanswered.
    lastPathSave = path;
    const BoardTile tile = b[path];  // a copy: the die bookkeeping below changes the tiles
    const int tree = tile.tree;
    const bool treeTile = tree >= 0;
    SendMove send;
    send.matchId = match_->View().match.matchId;
    send.turnNumber = match_->View().match.allTurnNumber;
    MoveRecord& r = send.record;
    r.Position = tile.idPosition;

    auto routeIds = [&]() { return search_->RouteIds(path); };
    // Tree tiles and plain tiles lead away from a key, so guess mode closes. A key tile without a
    // tree takes the last branch, which leaves the mode open.
    if (treeTile || !tile.keyLocation) {
        if (keyPositionActivate) CloseGuessMode();
        r.TreeSee = treeTile && static_cast<size_t>(tree) < box.size() && box[tree]
                        ? box[static_cast<size_t>(tree)]->imageNumber
                        : -1;
        // A tile reached by the double alone, with neither single die, is sent as a jump: Dice 0,
        // no IdPos, and the route's length as Steps. The missing IdPos is what makes
        // InstanceServerMove choose MovementDouble.
        if (tile.doubleDice && !tile.dice1 && !tile.dice2) {
            const auto route = match_ ? board_->state().Route(currentPosition(), path)
                                      : std::optional<std::vector<int>>{};
            if (!route) {
                engine::log().warn("op 1: no route from tile {} to tile {}", currentPosition(),
                                   path);
                return;
            }
            r.Dice = 0;
            r.IdPos.reset();
            r.Steps = static_cast<int>(route->size());
        } else {
            std::vector<int> ids = routeIds();
            // Read before DiceManagerCheck does its bookkeeping, so it tells which die was open at
            // the tap. If both dice fit the tile and die 1 is open, die 1 is the one recorded.
            const bool wasDie1 = tile.dice1 && dice.dice1Status;
            search_->DiceManagerCheck(tile.dice1, tile.dice2);
            send.consumedDie = wasDie1 ? 1 : 2;
            r.Dice = tile.diceNumber;
            r.Steps = static_cast<int>(ids.size());
            r.IdPos = std::move(ids);
        }
    } else {
        std::vector<int> ids = routeIds();
        r.Dice = tile.diceNumber;
        // There is no tree to look at here, hence -1.
        r.TreeSee = -1;
        r.Steps = static_cast<int>(ids.size());
        r.IdPos = std::move(ids);
    }
    match_->Apply(send, [path](bool sent) {
        if (!sent) engine::log().warn("op 1: the move to tile {} did not go out", path);
    });
}

// --- the echo --------------------------------------------------------------------------------

void move::InstanceServerMove(const MoveEcho& m) {
    const BoardModel& b = boardModel();
    // A refused record is logged and answered with a request for a resync, since the local board
    // no longer agrees with what the server describes.
    auto bad = [&](const std::string& why) {
        engine::log().warn("op 1: own echo refused: {}", why);
        RequestResync();
    };
    const int target = b.IndexOfId(m.Position);
    if (target == kNoTile) return bad("tile id " + std::to_string(m.Position) + " off the board");
    const int mover = m.Sender ? match_->SeatOf(*m.Sender) : -1;
    if (mover < 0) return bad("mover not seated");
    int captured = -1;
    // The captive's name is read only with a capture: without one it may be empty or stale.
    if (m.Kick && m.KickName) {
        captured = match_->SeatOf(*m.KickName);
        if (captured < 0) return bad("captive " + *m.KickName + " not seated");
    }
    std::vector<int> route;
    // IdPos separates the two kinds of move. With it, each id is turned into a tile index and the
    // last one must be the target; an empty list passes. Without it, the route of a jump is worked
    // out locally further down.
    if (m.IdPos) {
        for (int id : *m.IdPos) {
            const int t = b.IndexOfId(id);
            if (t == kNoTile) return bad("route tile id " + std::to_string(id) + " off the board");
            route.push_back(t);
        }
        if (!route.empty() && route.back() != target) return bad("route ends off the target");
    }

    // The tile ids and seats have been checked by now, so a record refused above leaves the
    // search, the match state and the timer as they were.
    search_->ResetObj();
    lastPathSave = kNoTile;
    match_->Apply(EchoMove{mover, m.Position, true});
    if (m.TurnTime != 0 && profileManager) profileManager->StartTimer(m.TurnTime);
    // The echo carries the dice still open: 0 and 5 means a second move follows, 0 and 0 means
    // none.
    const bool second = m.Dice1 != 0 || m.Dice2 != 0;
    if (m.IdPos) {
        StartCoroutine(Movement(target, *m.IdPos, second, m.Kick, captured));
        return;
    }
    // currentPosition() still names the tile the walk starts from, because the Arrive hook changes
    // it later, during the walk.
    auto path = board_->state().Route(currentPosition(), target);
    if (!path) return bad("no route for the jump");
    StartCoroutine(MovementDouble(target, *path, m.Kick, captured));
}

// --- turn handed on --------------------------------------------------------------------------

void move::OffUi() {
    if (peers_) peers_->ZoomOut();
    if (profileManager) profileManager->ScaleDown();
    Show(allDice, false);
    Play(anim, "Idle");
    search_->ResetObj();
    // The areas are hidden but keyPositionActivate stays set, so the next own turn can open them
    // again.
    if (keyPositionActivate) {
        for (auto& b : box) {
            if (b) b->ShowGuessArea(false);
        }
    }
    // The turn is over, so a move without an echo must not go out again after a rejoin.
    match_->Apply(DropKeptMove{});
}

// The display half of OffUi: the search, the guess areas and the kept move are left alone.
void move::OffUi2() {
    if (peers_) peers_->ZoomOut();
    if (profileManager) profileManager->ScaleDown();
    Show(allDice, false);
    Play(anim, "Idle");
}

// Shows another seat's roll and, where handle is set, starts the bot's turn for that seat. The
// list and the name are taken by value because the coroutine runs on after its caller has
// returned.
engine::Routine move::OtherClientRolling(int dice1, int dice2, bool handle,
                                         std::vector<int> memorise, std::string turn) {
    // OtherClientRolling10 raises rollGeneration_. A display begun at 3 that finds 4 after one of
    // its waits is out of date and ends without touching the dice.
    const int generation = rollGeneration_;
    auto stale = [&] { return resetGame || generation != rollGeneration_; };
    // Waits in half-second steps for the own walk to finish; the walk's Free hook clears the flag.
    while (myUnderTurn) {
        if (stale()) co_return;
        co_await engine::WaitForSeconds(0.5);
    }
    if (stale()) co_return;
    const int seat = match_->SeatOf(turn);
    if (seat < 0 || !peers_ || !peers_->Seated(seat) || IsLocalUser(turn)) {
        engine::log().warn("op 3: roller {} is no other seated seat", turn);
        co_return;
    }
    peers_->DimSeats();
    peers_->DimOwnPawn();
    RestDice();
    peers_->UndimSeat(seat);
    SetDiceTextures(peers_->SeatDiceSkin(seat));
    co_await engine::WaitForSeconds(1);
    if (stale()) co_return;
    dice.dice1Status = dice.dice2Status = true;
    if (diceObj1) diceObj1->SetNumber(dice1);
    if (diceObj2) diceObj2->SetNumber(dice2);
    dice.diceNumber1 = dice1;
    dice.diceNumber2 = dice2;
    // A seat that is armed for a guess gets no large dice, though the rest of the display runs as
    // usual.
    if (!peers_->SeatGuessArmed(seat)) Show(dice3d, true);
    SetDoubleDice(true);
    PlaySound(kSoundRoll);
    clientDice1 = dice1;
    clientDice2 = dice2;
    peers_->SeatPlayIdle(seat);
    co_await engine::WaitForSeconds(2);
    if (stale()) co_return;
    SetDoubleDice(false);
    Show(diceRoll, false);
    Show(dice3d, false);
    peers_->SetSeatDice(seat, clientDice1, clientDice2, 20);
    // The other clients stop here, so that a bot's turn is not played once per client.
    if (!handle) co_return;
    if (turn.find("bot") == std::string::npos) co_await engine::NextFrame();
    co_await engine::WaitForSeconds(0.5);
    if (stale()) co_return;
    peers_->StartBotTurn(seat, turn, memorise);
}

// Takes over another seat's dice without the rolling display. A die given as 0 is marked spent,
// unlike in OtherClientRolling, which opens both.
engine::Routine move::OtherClientRolling10(int dice1, int dice2, bool handle,
                                           std::vector<int> memorise, std::string turn) {
    while (myUnderTurn) {
        if (resetGame) co_return;
        co_await engine::WaitForSeconds(0.5);
    }
    if (resetGame) co_return;
    // A record for no other seat starts nothing: the own roll and dice stay as they are.
    const int seat = match_->SeatOf(turn);
    if (seat < 0 || !peers_ || !peers_->Seated(seat) || IsLocalUser(turn)) {
        engine::log().warn("op 10: roller {} is no other seated seat", turn);
        co_return;
    }
    // Only the roll displays stop: the intro, walks and tips run on.
    ++rollGeneration_;
    if (rolling_) StopCoroutine(rolling_);
    // Taken after the increment: older displays are now out of date, while this one stays current
    // until the next such record.
    const int generation = rollGeneration_;
    if (diceObj1) diceObj1->SetNumber(dice1);
    if (diceObj2) diceObj2->SetNumber(dice2);
    dice.diceNumber1 = clientDice1 = dice1;
    dice.diceNumber2 = clientDice2 = dice2;
    dice.dice1Status = dice1 != 0;
    dice.dice2Status = dice2 != 0;
    peers_->SeatPlayIdle(seat);
    peers_->SetSeatDice(seat, clientDice1, clientDice2, 20);
    if (!handle) co_return;
    if (turn.find("bot") == std::string::npos) co_await engine::NextFrame();
    co_await engine::WaitForSeconds(1.5);
    if (resetGame || generation != rollGeneration_) co_return;
    peers_->StartBotTurn(seat, turn, memorise);
}

// --- rejoin ----------------------------------------------------------------------------------

void move::SetPlayerBackToGame(int position) {
    // Positions up to kHomePositionMax mean the pawn is at home. A higher one must be a tile id of
    // this board; if it is not, the call returns before anything has changed.
    const BoardModel& b = boardModel();
    const int tile = position <= kHomePositionMax ? kNoTile : b.IndexOfId(position);
    if (position > kHomePositionMax && tile == kNoTile) {
        engine::log().warn("op 9: rejoin position {} off the board", position);
        return;
    }
    if (tile == kNoTile) {
        search_->currentPosition = b.StartTile();
        keyPositionActivate = false;
        PlaceAtStart();
        search_->tempCurrentPosition = search_->lastCurrentPosition = kNoTile;
        return;
    }
    PlacePawnAt(tile);
    // Raises the flag without showing the areas; ChangeYourTurn opens them from it.
    if (b[tile].keyLocation) keyPositionActivate = true;
    search_->currentPosition = tile;
}

// The server sends picture numbers, while memoriesMe holds tree indices. If tree 3 shows picture 7
// and tree 0 shows picture 2, then {7, 2} becomes {3, 0}. The order is kept because ShowTreePet
// marks the latest entries, and a picture on two trees adds both.
void move::SetMemoriesToBack(const std::vector<int>& memoriesReceived) {
    memoriesMe.clear();
    for (int picture : memoriesReceived) {
        for (size_t t = 0; t < box.size(); ++t) {
            if (box[t] && box[t]->imageNumber == picture) memoriesMe.push_back(static_cast<int>(t));
        }
    }
    ShowTreePet();
}

// Restores the own turn after a rejoin, with the dice and the seconds the server reports. A panel
// die given as 0 is hidden.
void move::CallBackDiceBackToGame(int dice1, int dice2, int timer) {
    Show(yourTurn, true);
    CallBackDice(dice1, dice2);
    auto panelDie = [](engine::Ref<Die>& d, int value) {
        if (!d) return;
        d->gameObject()->SetActive(value != 0);
        if (value != 0) d->SetNumber(value);
    };
    panelDie(diceObj1Profile, dice1);
    panelDie(diceObj2Profile, dice2);
    if (profileManager) profileManager->StartTimer(timer);
    // While the roll button shows, the player has not rolled yet, so no tile is activated and no
    // move can be waiting.
    if (!Shown(diceRoll)) {
        // A move sent and never echoed switched the tiles off while they still count as lit:
        // the kept record goes again, verbatim, when it belongs to this match and turn.
        const MatchState& m = match_->View().match;
        const bool resend = m.keptMove && m.keptMove->matchId == m.matchId &&
                            m.keptMove->turnNumber == m.allTurnNumber && lastPathSave != kNoTile &&
                            lastPathSave != currentPosition() && MyTurn();
        if (resend) {
            // A copy, because the original lives inside the match state that Apply works on.
            const SendMove again = *m.keptMove;
            // CallBackDice above has just set both states from the reported dice, so the die this
            // move used is marked spent once more.
            if (again.consumedDie == 1) dice.dice1Status = false;
            if (again.consumedDie == 2) dice.dice2Status = false;
            search_->FirstResetObj();
            if (profileManager) profileManager->EndTimer();
            match_->Apply(again, [](bool sent) {
                if (!sent) engine::log().warn("op 1: the resent move did not go out");
            });
            if (peers_) peers_->ZoomOut();
            Show(allDice, true);
        } else if (!ActivePathStatus()) {
            search_->ActivePath();
            Show(allDice, true);
        }
    }
    if (profileManager) profileManager->ScaleUp();
    Play(anim, "playerIdle");
}

// --- tips ------------------------------------------------------------------------------------

engine::Routine move::deActive() {
    // One timer hides all three arrows: an arrow shown 4 seconds after another goes when the first
    // one's 10 seconds end.
    co_await engine::WaitForSeconds(10);
    Show(arrowDice, false);
    Show(arrowLose, false);
    Show(arrowTimer, false);
}

void move::ShowArrowTimer() {
    // The stored count lets the tip appear at 0 and at 1, so twice in total. showArrowTimer limits
    // it to one showing between two resets.
    if (engine::Prefs::GetInt("arrowTimer", 0) <= 1 && !showArrowTimer) {
        Show(arrowTimer, true);
        engine::Prefs::SetInt("arrowTimer", engine::Prefs::GetInt("arrowTimer", 0) + 1);
        StartCoroutine(deActive());
        showArrowTimer = true;
    }
}

void move::ShowArrowPassTurn() {
    if (engine::Prefs::GetInt("arrowPassTurn", 0) == 0) {
        Show(arrowLose, true);
        engine::Prefs::SetInt("arrowPassTurn", 1);
        StartCoroutine(deActive());
    }
}

void move::ShowArrowDice() {
    // Shown once, and not before the pass-turn tip has been shown.
    if (engine::Prefs::GetInt("arrowDice", 0) == 0 &&
        engine::Prefs::GetInt("arrowPassTurn", 0) == 1) {
        Show(arrowDice, true);
        engine::Prefs::SetInt("arrowDice", 1);
        StartCoroutine(deActive());
    }
}

// Clears the values alone; the die objects keep the face they show.
void move::RestDice() {
    dice.diceNumber1 = dice.diceNumber2 = 0;
    dice.dice1Status = dice.dice2Status = false;
}

// --- walks -----------------------------------------------------------------------------------

engine::Routine move::Movement(int path, std::vector<int> posId, bool pathActivate, bool kick,
                               int PlayerPos) {
    const BoardModel& b = boardModel();
    WalkInput in;
    // Read before the walk begins, since the Arrive hook overwrites the current position on the
    // way.
    in.from = currentPosition();
    for (int id : posId) {
        // The planner works with tile indices, not with the ids the server uses. Unknown ids are
        // passed over; InstanceServerMove has already refused an echo that contains one.
        const int t = b.IndexOfId(id);
        if (t != kNoTile) in.route.push_back(t);
    }
    in.target = path;
    in.secondDie = pathActivate;
    in.kick = kick;
    in.treeTile = IsTreeTile(path);
    in.keyTile = b.Valid(path) && b[path].keyLocation;
    in.itemThere = peers_ && peers_->EventActive() && peers_->ItemOn(path);
    co_await Walk(PlanMovement(in), path, PlayerPos, true);
}

// pos already holds tile indices here, while Movement gets ids. No second die or key tile is
// reported to the planner, so those inputs keep their defaults.
engine::Routine move::MovementDouble(int path, std::vector<int> pos, bool kick, int PlayerPos) {
    const BoardModel& b = boardModel();
    WalkInput in;
    in.from = currentPosition();
    in.route = std::move(pos);
    in.target = path;
    in.kick = kick;
    in.treeTile = IsTreeTile(path);
    in.itemThere = peers_ && peers_->EventActive() && peers_->ItemOn(path);
    (void)b;
    co_await Walk(PlanMovementDouble(in), path, PlayerPos, true);
}

namespace {

// The own pawn as the walker's actor.
class OwnWalk final : public WalkActor {
  public:
    // Carries the target and the captive along, because the steps that need them don't hold them.
    // It refers to the pawn's controller, which must outlive the walk.
    OwnWalk(move& m, int target, int capturedSeat)
        : m_(m), target_(target), capturedSeat_(capturedSeat) {}
    void Play(const WalkStep& s) override { m_.PlayStep(s, target_, capturedSeat_); }

  private:
    move& m_;
    int target_;
    int capturedSeat_;
};

}  // namespace

engine::Routine move::Walk(std::vector<WalkStep> plan, int target, int capturedSeat, bool busy) {
    // Set for the walks that answer an own move: the tile being left goes back to normal and other
    // seats' rolls wait. The walk home passes false and holds nobody up.
    if (busy) {
        if (board_ && board_->Tile(currentPosition())) {
            board_->Tile(currentPosition())->SetToNormal();
        }
        myUnderTurn = true;
    }
    OwnWalk actor(*this, target, capturedSeat);
    co_await PlayWalk(std::move(plan), actor);
}

void move::PlayStep(const WalkStep& s, int target, int capturedSeat) {
    using K = WalkStep::Kind;
    // Built afresh for each step, so a changed height or a pet that is gone counts from the next
    // step on.
    const WalkBody body{player ? player->transform() : nullptr,
                        playerPet ? playerPet->transform() : nullptr, anim.TryGet(),
                        animPet.TryGet(), curentPosition};
    if (board_ && PlayBodyStep(s, body, *board_)) return;
    {
        switch (s.kind) {
            // Waiting asks nothing of the pawn. The other four kinds get this far only when no
            // board is bound, and are then skipped.
            case K::Wait:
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
            case K::ZoomOnPawn:
                if (peers_ && player) {
                    const engine::Vector3 p = player->transform()->position();
                    peers_->ZoomCamera({p.x, p.y, p.z}, true);
                }
                break;
            case K::Shake:
                if (peers_) peers_->ShakeCamera();
                break;
            case K::Hook:
                switch (s.hook) {
                    case WalkHook::Capture:
                        // capturedSeat is -1 for a move without a capture and for the walk home.
                        if (capturedSeat >= 0 && peers_) peers_->SendSeatHome(capturedSeat);
                        break;
                    case WalkHook::CollectItem:
                        if (peers_) peers_->CollectItem(target);
                        break;
                    case WalkHook::Arrive:
                        // The logical position changes at this step, not when the glide starts, so
                        // the plan decides when the pawn counts as arrived.
                        search_->currentPosition = target;
                        break;
                    case WalkHook::AddMemory:
                        // Entries stay in the order the trees were visited, and a tree visited
                        // twice is in the list twice.
                        memoriesMe.push_back(TreeOf(target));
                        break;
                    case WalkHook::Peek: {
                        const int t = TreeOf(target);
                        if (t >= 0 && static_cast<size_t>(t) < box.size() && box[t]) {
                            box[static_cast<size_t>(t)]->SeeMyTree();
                        }
                        break;
                    }
                    case WalkHook::PetMarks:
                        ShowTreePet();
                        break;
                    case WalkHook::GuessMode:
                        OpenGuessMode(true);
                        break;
                    case WalkHook::SecondDie:
                        Restart(yourSecondDice);
                        // Activates the tiles again, now for the die that is left.
                        search_->ActivePath();
                        Play(anim, "playerIdle");
                        break;
                    case WalkHook::HideDice:
                        Show(allDice, false);
                        break;
                    case WalkHook::Free:
                        // Lets a roll of another seat go on that has been waiting in
                        // OtherClientRolling or OtherClientRolling10.
                        myUnderTurn = false;
                        break;
                    case WalkHook::Idle:
                        if (anim) anim->Stop();
                        Play(anim, "Idle");
                        break;
                    case WalkHook::PlaceAtStart:
                        PlaceAtStart();
                        break;
                    case WalkHook::CaptureOwn:
                    case WalkHook::TreeJump:
                    case WalkHook::OpponentHint:
                    case WalkHook::PlayerIdle:
                    case WalkHook::BotGuess:
                        break;  // another seat's walks only
                }
                break;
        }
    }
}

// Sends the own pawn home. At home already, or when no route is found, the path stays empty and
// the walk is planned from that.
void move::GoToStart() {
    keyPositionActivate = false;
    const int home = boardModel().StartTile();
    std::vector<int> path;
    if (currentPosition() != home) {
        // The route must be taken before currentPosition is set to home below; afterwards it would
        // start and end on the same tile.
        auto route = board_->state().Route(currentPosition(), home);
        if (!route) {
            engine::log().warn("no route home from tile {}", currentPosition());
        } else {
            path = std::move(*route);
        }
    }
    KillGlides();
    StartCoroutine(backToHome(std::move(path)));
    // Set at once instead of at the end of the walk, so that anything reading the position during
    // the glide already counts from the start tile.
    search_->currentPosition = home;
    search_->tempCurrentPosition = search_->lastCurrentPosition = kNoTile;
    Play(anim, "Idle");
}

engine::Routine move::backToHome(std::vector<int> path) {
    co_await Walk(PlanBackToHome(path), boardModel().StartTile(), -1, false);
}

// Marks the trees seen last, as many as the pet's special allows. Without an active pet nothing
// changes.
void move::ShowTreePet() {
    if (!playerFace || !playerFace->petActive) return;
    size_t count = 0;
    switch (playerFace->petSpecial) {
        case PetSpecial::OneLastSee:
            count = 1;
            break;
        case PetSpecial::TwoLastSee:
            count = 2;
            break;
        case PetSpecial::TreeLastSee:
            count = 3;
            break;
        case PetSpecial::FiveLastSee:
            count = 5;
            break;
        // These two specials mark no trees, and the return comes before the existing marks are
        // hidden.
        case PetSpecial::HalfTreeChance:
        case PetSpecial::TikTree:
            return;
    }
    for (auto& b : box) {
        if (b) b->HideRemember();
    }
    // With five memories and a count of 3, first is 2 and entries 2, 3 and 4 are marked. The size
    // is compared first because the unsigned subtraction would wrap for a shorter list. A tree
    // that appears twice among them uses two of the places.
    const size_t first = memoriesMe.size() > count ? memoriesMe.size() - count : 0;
    for (size_t i = first; i < memoriesMe.size(); ++i) {
        const int t = memoriesMe[i];
        if (t >= 0 && static_cast<size_t>(t) < box.size() && box[static_cast<size_t>(t)]) {
            box[static_cast<size_t>(t)]->ShowRemember();
        }
    }
}

// Turns stars on but none off, which is left to ResetScenes. A count above the number of stars
// lights them all, and the text still gives the full count.
void move::TrueAnswer(int trueAnswer) {
    for (int i = 0; i < trueAnswer && static_cast<size_t>(i) < imageTrueAnswer.size(); ++i) {
        Show(imageTrueAnswer[static_cast<size_t>(i)], true);
    }
    sumTrueAnswer = std::to_string(trueAnswer);
}

}  // namespace forest
