/*
 * Plays a local match as a chain of timed routines spread over the turn loop and its seats.
 * TurnStart picks the seat, Rolling hands the finished roll to callBackDice, and ActivePath then
 * lights tiles for a person or asks the bot. A tap through Move or a bot command through Take
 * starts a walk, and the landing decides what follows: a second die, the privacy page, guess mode
 * or ChangeTurn. Both classes work on the loop's board and on its `turn`, `move`, `hint` and
 * `treeTaps`, so the order in which a routine clears them and hands over matters. The loop's Bind
 * has to run before anything else.
 */
#include "offline/OfflineGame.h"

#include "board/Key.h"

#include <algorithm>
#include <utility>

#include "board/PathFining.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"

namespace forest {

namespace {

constexpr BoardSearchOptions kOfflineSearch{.zoomIn = false, .dimPawns = false};

// Tile id as the saved game stores it: 1 or less for home.
int IdOf(const BoardModel& board, int tile) {
    // The -1 for a tile off the board falls in the home range, so a saved position of that kind
    // brings the pawn back at home. ChangeTurn writes the same -1 for captured seats.
    return board.Valid(tile) ? board[tile].idPosition : -1;
}

}  // namespace

// --- seat controller --------------------------------------------------------------------------

void moveOffilen::Bind(GameManagerOffline* loop) {
    loop_ = loop;
    // The search is created here, so before Bind currentPosition() gives kNoTile and most other
    // calls on the seat would dereference null. The loop's board must already hold its tiles,
    // since HomeTile is read from it two lines down.
    search_ =
        std::make_unique<BoardSearch>(loop->board(), loop->dice, BoardServices{}, kOfflineSearch);
    search_->currentPosition = loop->HomeTile();
}

bool moveOffilen::Busy() const {
    // ShowTreeRoutine also runs in walk_, so a tree peek counts as busy too. Move and TreeTap both
    // test this, which keeps a person from acting while the pawn or the peek is in progress.
    return walk_.IsRunning() || home_.IsRunning();
}

bool moveOffilen::IsTree(int tile) const {
    return loop_->TreeOfTile(tile) >= 0;
}

bool moveOffilen::IsKey(int tile) const {
    const BoardModel& b = loop_->board().Board();
    return b.Valid(tile) && b[tile].keyLocation;
}

void moveOffilen::SetStartPosition() {
    search_->currentPosition = loop_->HomeTile();
    facing = 4;
    clip = "Idle";
    // A pawn's position is held twice, in the search and in the board state. Each place that sets
    // one sets the other as well; changing only one would let reachable tiles and the drawn pawn
    // drift apart.
    loop_->board().Apply(EchoMove{seat, IdOf(loop_->board().Board(), search_->currentPosition)});
    Glide(search_->currentPosition, 0);
}

void moveOffilen::ResetScenes() {
    // A walk or the walk home still under way ends here: no late step moves the reset pawn.
    StopAllCoroutines();
    walk_ = {};
    home_ = {};
    search_->ResetObj();
    AiManager.Reset();
    search_->currentPosition = loop_->HomeTile();
    Glide(search_->currentPosition, 0);
    search_->tempCurrentPosition = kNoTile;
    search_->lastCurrentPosition = kNoTile;
    trueAnswer = 0;
    sumTrueAnswer = "0";
    facing = 4;
    diceShown = false;
    keyPositionActivate = false;
    tempBox = kNoTile;
    pathActive = false;
    lastPathSave = kNoTile;
    shown = false;
    clip = "Idle";
    sounds.clear();
}

// The two numbers are ignored because the roll already sits in the loop's `dice`. A bot standing
// on the key tile guesses and leaves the roll unplayed, while a person there gets lit tiles as
// well and may either tap a tree or walk away.
void moveOffilen::callBackDice(int, int) {
    diceShown = true;
    if (Bot) {
        // Turn start of the bot.
        if (IsKey(currentPosition())) {
            loop_->BotGuess();
            return;
        }
        AiManager.CheckForCurrentSee(loop_->SoughtPicture());
        AiManager.anyMovment = true;
        ActivePath();
    } else {
        ActivePath();
    }
}

// For a person this lights the reachable tiles and returns; play goes on when Move is tapped. For
// a bot the decision answers through Take on this same seat. It is called after a roll and again
// by OfferSecondDie, so it has to work with one die already spent.
void moveOffilen::ActivePath() {
    if (!Bot) {
        search_->ActivePath();
        return;
    }
    auto* bots = loop_->bots();
    if (!bots) {
        engine::log().error("offline seat {}: no bot decision; the turn passes", seat);
        loop_->ChangeTurn();
        return;
    }
    const OfflineBotTurn view{.seat = seat,
                              .search = *search_,
                              .memories = AiManager.memories,
                              .seeCurrentImage = AiManager.seeCurrentImage,
                              .keyTile = loop_->KeyTile()};
    bots->Decide(view, *this);
}

void moveOffilen::Take(const BoardCommand& command, bool dieLeft) {
    if (const auto* m = std::get_if<SendMove>(&command)) {
        // `dieLeft` travels with the move as its pathActivate: Movement uses it at the landing to
        // choose between offering the second die and ending the turn.
        AiManager.anyMovment = dieLeft;
        InstanceServerMove(m->record, dieLeft);
        return;
    }
    engine::log().error("offline seat {}: the bot handed no move; the turn passes", seat);
    loop_->ChangeTurn();
}

void moveOffilen::Move(int path) {
    // Taps are dropped while the pawn is moving and when another seat is on turn, so a late tap
    // cannot start a second walk.
    if (Busy() || loop_->move != this) return;
    const BoardModel& b = loop_->board().Board();
    // A tile this seat's search lit; the board's tap may already have made it untappable.
    if (!b.Valid(path) || !search_->ActivePathStatus ||
        !(b[path].dice1 || b[path].dice2 || b[path].doubleDice)) {
        return;
    }
    // The tile is copied before the reset below, because the choice of walk further down needs the
    // dice flags as they were when the tile was tapped.
    const BoardTile tile = b[path];
    search_->FirstResetObj();
    lastPathSave = path;
    const bool tree = IsTree(path);
    const bool key = !tree && tile.keyLocation;
    // Walking off the key tile gives up the guess. Without this the loop's `hint` and `treeTaps`
    // would stay on after the pawn has left.
    if (!key && keyPositionActivate) CloseGuessMode();
    if (key) {
        // A key tile lit only by the doubles rule has no route of its own: the pawn goes
        // straight onto it and guess mode opens, as the online echo of the same tap does.
        std::vector<int> route = search_->Route(path);
        StartWalk(Movement(path, std::move(route), false));
        return;
    }
    // Only a tile reached by the doubles rule alone is a jump. If a single die lights it too, for
    // example dice1 and doubleDice both set, the move is an ordinary walk that spends one die and
    // may leave the other to play.
    if (tile.doubleDice && !tile.dice1 && !tile.dice2) {
        auto route = FindRoute(const_cast<BoardModel&>(b), currentPosition(), path);
        StartWalk(MovementDouble(path, route.value_or(std::vector<int>{path})));
        return;
    }
    // The die is spent before the walk starts, and `left` tells the landing whether another one is
    // still open. The route is read while building the call, ahead of the ResetObj with which
    // Movement begins.
    const bool left = search_->DiceManagerCheck(tile.dice1, tile.dice2);
    StartWalk(Movement(path, search_->Route(path), left));
}

// Plays a move given as tile ids, turning them into board indices first. A record with IdPos is a
// step-by-step walk; one without is a doubles jump along a route found here, and pathActivate is
// then ignored because a jump ends the turn.
void moveOffilen::InstanceServerMove(const MoveRecord& message1, bool pathActivate) {
    search_->ResetObj();
    lastPathSave = kNoTile;
    const BoardModel& b = loop_->board().Board();
    const int target = b.IndexOfId(message1.Position);
    if (!b.Valid(target)) {
        engine::log().error("offline seat {}: move to tile {} off the board; the turn passes", seat,
                            message1.Position);
        loop_->ChangeTurn();
        return;
    }
    if (message1.IdPos) {
        std::vector<int> route;
        for (int id : *message1.IdPos) {
            const int t = b.IndexOfId(id);
            // Ids that are not on the board are skipped. The walk still ends correctly, since
            // Movement appends the target when the route does not finish on it.
            if (b.Valid(t)) route.push_back(t);
        }
        StartWalk(Movement(target, std::move(route), pathActivate));
    } else {
        auto route = FindRoute(const_cast<BoardModel&>(b), currentPosition(), target);
        // When no route is found the jump goes straight to the target, as a route of that one
        // tile.
        StartWalk(MovementDouble(target, route.value_or(std::vector<int>{target})));
    }
}

void moveOffilen::StartWalk(engine::Routine walk) {
    walk_ = StartCoroutine(std::move(walk));
}

// Makes the landing count: until this call the search and the board still place the pawn on its
// old tile. The result is -1 when nobody is captured, and the caller sends the captured seat home.
// Pawns sharing the home tile never capture each other.
int moveOffilen::Arrive(int tile) {
    search_->currentPosition = tile;
    BoardState& board = loop_->board();
    board.Apply(EchoMove{seat, IdOf(board.Board(), tile)});
    int captured = -1;
    for (int i = 0; i < loop_->allPlayer; ++i) {
        moveOffilen* other = loop_->players[static_cast<std::size_t>(i)];
        if (other && other != this && other->currentPosition() == tile &&
            tile != loop_->HomeTile()) {
            captured = i;
        }
    }
    return captured;
}

void moveOffilen::OpenGuessMode() {
    keyPositionActivate = true;
    loop_->hint = true;
    loop_->treeTaps = true;
}

// Clears the loop's flags as well as the seat's, so it must run before the turn changes: TurnStart
// may switch `hint` and `treeTaps` on for the next seat, and a later call would wipe them.
void moveOffilen::CloseGuessMode() {
    keyPositionActivate = false;
    loop_->hint = false;
    loop_->treeTaps = false;
}

void moveOffilen::OfferSecondDie() {
    ++loop_->secondDiceRestarts;
    ActivePath();
    clip = "playerIdle";
}

void moveOffilen::BotLandedOnTree(int tile) {
    const int picture = loop_->PictureOfTree(loop_->TreeOfTile(tile));
    const int sought = loop_->SoughtPicture();
    AiManager.Landed(picture, sought);
    // Saves that this bot has seen the picture now sought. Setup reads it back, so a resumed bot
    // keeps that knowledge.
    if (picture == sought) engine::Prefs::SetInt(SeatKey(seat, "imageSee"), picture);
}

// Walks the route, lands, then picks the next step by tile kind. `route` is taken by value because
// the routine outlives the call that started it.
engine::Routine moveOffilen::Movement(int path, std::vector<int> route, bool pathActivate) {
    search_->ResetObj();
    // Guarantees that the last entry is the target, which the loop below leaves for the landing.
    // With path 9, a route {4, 7} becomes {4, 7, 9}: two steps of 0.46 s each to 4 and 7, then the
    // landing on 9. An empty route becomes {9} and has no steps.
    if (route.empty() || route.back() != path) route.push_back(path);
    const bool tree = IsTree(path);
    const bool key = IsKey(path);
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        clip = "movment";
        Glide(route[i], 0.2);
        Sound(kSeatSoundStep);
        co_await engine::WaitForSeconds(0.2 + 0.1 + 0.16);
        facing = 4;
    }
    if (tree && !Bot) {
        clip = "treeSeePlayer";
        Glide(path, 0.5);
        co_await engine::WaitForSeconds(0.5 + 0.5);
        Sound(kSeatSoundLanding);
        Sound(kSeatSoundStep);
    } else if (tree) {
        clip = "movment";
        Glide(path, 0.2);
        co_await engine::WaitForSeconds(0.2);
        Sound(kSeatSoundStep);
        BotLandedOnTree(path);
    } else {
        clip = "movment";
        Glide(path, 0.2);
        co_await engine::WaitForSeconds(0.2);
        Sound(kSeatSoundStep);
        co_await engine::WaitForSeconds(0.1 + 0.16);
    }
    co_await engine::WaitForSeconds(route.size() >= 2 ? 0.25 : 0.05);
    const int captured = Arrive(path);
    if (captured >= 0) loop_->players[static_cast<std::size_t>(captured)]->GoToStart();
    if (tree) {
        tempBox = path;
        pathActive = pathActivate;
        // A person's turn pauses here: the privacy page waits for SeeTree, and ShowTreeRoutine
        // later uses the saved tempBox and pathActive to go on. A bot has no page to dismiss, so
        // it continues or ends its turn right here.
        if (!Bot) {
            co_await engine::WaitForSeconds(0.5);
            loop_->ShowBlackPage();
        } else if (!key) {
            diceShown = false;
            if (pathActivate) {
                co_await engine::WaitForSeconds(0.5);
                OfferSecondDie();
            } else {
                co_await engine::WaitForSeconds(1);
                loop_->ChangeTurn();
            }
        }
    } else if (key) {
        co_await engine::WaitForSeconds(0.5);
        OpenGuessMode();
        // A person's guess must wait for this routine to end, as TreeTap refuses while Busy()
        // holds: 1.5 s here plus 0.5 s at the end makes 2 s after guess mode opens. A bot guesses
        // after the 1.5 s.
        co_await engine::WaitForSeconds(1.5);
        if (Bot) loop_->BotGuess();
    } else if (pathActivate) {
        OfferSecondDie();
    } else {
        diceShown = false;
        loop_->ChangeTurn();
    }
    co_await engine::WaitForSeconds(0.5);
    clip = "Idle";
}

// Plays the jump of a doubles move, which uses up the whole roll, so each way out ends the turn or
// leads to a peek that ends it. With the route {3, 8} the pawn counts as landed after 0.15 + 1.3 +
// 0.5 = 1.95 s, and a captured pawn starts home at 2.45 s.
engine::Routine moveOffilen::MovementDouble(int path, std::vector<int> route) {
    search_->ResetObj();
    if (route.empty() || route.back() != path) route.push_back(path);
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        clip = "fastMovment";
        Glide(route[i], 0.15);
        Sound(kSeatSoundStep);
        co_await engine::WaitForSeconds(0.15);
    }
    clip = "slow";
    Glide(path, 0.8);
    co_await engine::WaitForSeconds(0.8 + 0.5);
    Sound(kSeatSoundStep);
    co_await engine::WaitForSeconds(0.5);
    const int captured = Arrive(path);
    Sound(captured >= 0 ? kSeatSoundCapture : kSeatSoundLanding);
    co_await engine::WaitForSeconds(0.5);
    if (captured >= 0) loop_->players[static_cast<std::size_t>(captured)]->GoToStart();
    const bool tree = IsTree(path);
    // ShowTreeRoutine reads this after the peek. A value left true by an earlier walk would offer
    // a second die after a jump.
    pathActive = false;
    if (tree && !Bot) {
        co_await engine::WaitForSeconds(1);
        tempBox = path;
        loop_->ShowBlackPage();
    } else if (tree) {
        BotLandedOnTree(path);
        tempBox = path;
        if (!IsKey(path)) {
            diceShown = false;
            loop_->ChangeTurn();
        }
    } else {
        // A jump never opens guess mode, a key tile included: the move ends here.
        diceShown = false;
        loop_->ChangeTurn();
    }
    clip = "Idle";
}

void moveOffilen::ShowTree() {
    // With no tree pending there is nothing to reveal. The routine otherwise takes the walk slot,
    // so Busy() holds for the peek.
    if (tempBox == kNoTile) return;
    StartWalk(ShowTreeRoutine());
}

engine::Routine moveOffilen::ShowTreeRoutine() {
    // SeeTree acts only while the page is up, so taking it down first stops a second tap from
    // starting another peek.
    loop_->blackPage = false;
    ++loop_->treesRevealed;
    loop_->Reveal(tempBox, OfflineReveal::Kind::Peek, Tree3d::Length(Tree3d::Reveal::Peek));
    co_await engine::WaitForSeconds(4);
    const bool key = IsKey(tempBox);
    if (pathActive && !key) {
        OfferSecondDie();
    } else if (!key) {
        diceShown = false;
        if (!pathActive) loop_->ChangeTurn();
    }
}

void moveOffilen::ShowCount() {
    sumTrueAnswer = std::to_string(trueAnswer);
}

// Counts a won card during play and moves the match on: either the next turn or the winner banner.
// Judge saves the new count before calling this, so nothing is written here.
void moveOffilen::TrueAnswer() {
    ++trueAnswer;
    ShowCount();
    // The count was stored with the deck index when the guess was judged.
    if (trueAnswer < kOfflineCardsToWin) {
        loop_->ChangeTurn();
    } else {
        loop_->ShowWinner();
    }
}

// Setup calls this once for each saved card. Unlike TrueAnswer it never changes the turn, because
// no turn is running yet.
void moveOffilen::TrueAnswerResume() {
    ++trueAnswer;
    ShowCount();
    if (trueAnswer >= kOfflineCardsToWin) loop_->ShowWinner();
}

// Used for a captured pawn and for a wrong guess. The seat is at home at once in the search and on
// the board; the walk back is only shown. A turn that starts during that walk therefore already
// sees the pawn at home.
void moveOffilen::GoToStart() {
    loop_->NoteCapture(seat);
    keyPositionActivate = false;
    // The route has to be found from the old tile, before the position is overwritten below.
    const int from = currentPosition();
    auto path = FindRoute(const_cast<BoardModel&>(loop_->board().Board()), from, loop_->HomeTile());
    search_->currentPosition = loop_->HomeTile();
    loop_->board().Apply(EchoMove{seat, IdOf(loop_->board().Board(), loop_->HomeTile())});
    // A walk home already under way gives way to this one.
    if (home_.IsRunning()) StopCoroutine(home_);
    home_ = StartCoroutine(BackToHome(path.value_or(std::vector<int>{})));
}

engine::Routine moveOffilen::BackToHome(std::vector<int> path) {
    Sound(kSeatSoundHome);
    for (std::size_t i = 0; i < path.size(); ++i) {
        Glide(path[i], 0.05);
        co_await engine::WaitForSeconds(0.05 + 0.01 + 0.03);
    }
    // Placing the pawn directly also covers an empty route, when no way home was found.
    Glide(loop_->HomeTile(), 0);
    facing = 4;
}

void moveOffilen::SetPlayerBackToGame(int position) {
    StopAllCoroutines();
    walk_ = {};
    home_ = {};
    const BoardModel& b = loop_->board().Board();
    // Positions up to kHomePositionMax mean home, and an id the board does not know falls back to
    // home as well, so a resumed pawn always has a valid tile if the board has a home tile.
    int tile = position <= kHomePositionMax ? loop_->HomeTile() : b.IndexOfId(position);
    if (!b.Valid(tile)) tile = loop_->HomeTile();
    search_->currentPosition = tile;
    loop_->board().Apply(EchoMove{seat, IdOf(b, tile)});
    Glide(tile, 0);
    if (tile == loop_->HomeTile()) {
        facing = 4;
        keyPositionActivate = false;
        search_->ResetObj();
    } else {
        keyPositionActivate = b[tile].keyLocation;
    }
}

// --- turn loop --------------------------------------------------------------------------------

void GameManagerOffline::Bind(BoardModel board, std::array<moveOffilen*, kOfflineSeats> seats,
                              OfflineBotMoves* bots) {
    board.AssignIds();
    // The board and its tile numbers must be ready before the seats are bound below, because each
    // seat reads the home tile as it builds its search.
    board_ = BoardState(std::move(board));
    board_.Apply(NumberTiles{.offlineMode = true});
    bots_ = bots;
    players = seats;
    for (int i = 0; i < kOfflineSeats; ++i) {
        if (auto* s = players[static_cast<std::size_t>(i)]) {
            s->seat = i;
            s->Bind(this);
        }
    }
}

int GameManagerOffline::CurrentSeatTile() const {
    return move ? move->currentPosition() : kNoTile;
}

void GameManagerOffline::Move(int tile) {
    if (move && !move->Bot) move->Move(tile);
}

int GameManagerOffline::SoughtPicture() const {
    const MatchState& m = board_.View().match;
    const int k = m.currentImageNumber;
    // An index past the end gives -1, as happens once the last picture is won. With the deck {5,
    // 2, 9}, index 1 gives 2 and index 3 gives -1.
    return k >= 0 && k < static_cast<int>(m.image.size()) ? m.image[static_cast<std::size_t>(k)]
                                                          : -1;
}

int GameManagerOffline::PictureOfTree(int tree) const {
    const auto& box = board_.View().match.box;
    return tree >= 0 && tree < static_cast<int>(box.size()) ? box[static_cast<std::size_t>(tree)]
                                                            : -1;
}

int GameManagerOffline::TreeOfTile(int tile) const {
    const BoardModel& b = board_.Board();
    return b.Valid(tile) ? b[tile].tree : -1;
}

int GameManagerOffline::KeyTile() const {
    const auto& keys = board_.Board().keyTiles;
    return keys.empty() ? kNoTile : keys.front();
}

void GameManagerOffline::SeatRowKeys(int seat, std::string& stem) const {
    stem.clear();
    if (auto* page = OfflineMode::Instance()) {
        if (const auto& row = page->player[static_cast<std::size_t>(seat)]) stem = row->playerName;
    }
    if (stem.empty()) {
        if (const SeatLook* look = SeatLookOf(seat)) stem = look->defaultName;
    }
}

std::string GameManagerOffline::SeatName(int seat) const {
    // An unknown seat stops here, before its number is used to index the page's rows.
    if (!SeatLookOf(seat)) return {};
    if (auto* page = OfflineMode::Instance()) {
        if (const auto& row = page->player[static_cast<std::size_t>(seat)]) {
            return row->playerNameUsed;
        }
    }
    std::string stem;
    SeatRowKeys(seat, stem);
    return engine::Prefs::GetString(stem, stem);
}

void GameManagerOffline::ShowWinner() {
    // This flag ends the match: ChangeTurn returns early and Setup starts no turn while it is set.
    // ResetScenes clears it.
    winner = true;
    winnerSeat = turn;
    winnerText = "برنده : " + SeatName(turn);
    if (const SeatLook* look = SeatLookOf(turn)) winnerColor = look->color;
    if (winnerBanner) {
        winnerBanner->gameObject()->SetActive(true);
        winnerBanner->SetWinner(turn);
    }
}

void GameManagerOffline::NoteCapture(int capturedSeat) {
    // A seat is listed once even if it is sent home twice in a turn. The list feeds the position
    // write in ChangeTurn and is emptied by the next TurnStart.
    if (std::find(capturedThisTurn_.begin(), capturedThisTurn_.end(), capturedSeat) ==
        capturedThisTurn_.end()) {
        capturedThisTurn_.push_back(capturedSeat);
    }
}

void GameManagerOffline::StartGame() {
    const SavedGame g = ReadSavedGame();
    auto fields = std::make_shared<MatchState>();
    fields->box = g.boxList;
    fields->image = g.imageList;
    fields->currentImageNumber = 0;
    board_.Apply(SetMatchFields{fields});
    allPlayer = g.allPlayers;
    turn = g.turn;
    setup_ = StartCoroutine(Setup(false));
}

void GameManagerOffline::ResumeGame() {
    const SavedGame g = ReadSavedGame();
    // The check comes before any change, so a refused save leaves the board, the seats and the
    // turn as they were.
    if (const auto fault = CheckSavedGame(g, BoardTiles())) {
        engine::log().warn("offline saved game not resumed: {}", *fault);
        return;
    }
    auto fields = std::make_shared<MatchState>();
    fields->box = g.boxList;
    fields->image = g.imageList;
    fields->currentImageNumber = g.currentImageNumber;
    board_.Apply(SetMatchFields{fields});
    allPlayer = g.allPlayers;
    turn = g.turn;
    setup_ = StartCoroutine(Setup(true));
}

engine::Routine GameManagerOffline::Setup(bool resume) {
    const SavedGame g = ReadSavedGame();
    for (int k = 0; k < kTreeCount; ++k) co_await engine::WaitForSeconds(0.05);
    co_await engine::WaitForSeconds(0.05);
    for (int i = 0; i < allPlayer; ++i) {
        moveOffilen* s = players[static_cast<std::size_t>(i)];
        if (!s) continue;
        std::string stem;
        SeatRowKeys(i, stem);
        s->Bot = engine::Prefs::GetInt(stem + "bot", 0) == 1;
        s->SetStartPosition();
        s->AiManager.SetMemories(board_.View().match.box);
        s->shown = true;
        if (resume) {
            // SetStartPosition has already put the pawn at home; this moves it on to its saved
            // tile and turns guess mode on if that is the key tile.
            s->SetPlayerBackToGame(g.pos[static_cast<std::size_t>(i)]);
            s->AiManager.currentDiamond = g.imageSee[static_cast<std::size_t>(i)];
            // The remembered picture counts only while the deck still seeks it. A saved 7 is
            // restored when 7 is sought, but not once the deck has moved on to 2.
            if (s->AiManager.currentDiamond >= 0 &&
                s->AiManager.currentDiamond == SoughtPicture()) {
                s->AiManager.CheckDiamond();
            }
            for (int c = 0; c < g.cards[static_cast<std::size_t>(i)]; ++c) s->TrueAnswerResume();
        } else {
            s->clip = "fallPlayers";
        }
        co_await engine::WaitForSeconds(0.05);
    }
    co_await engine::WaitForSeconds(0.5);
    allCanvas = true;
    co_await engine::WaitForSeconds(2);
    // A finished game shows its banner and stays over.
    if (!winner) TurnStart(resume);
}

void GameManagerOffline::ShowTurnLabels() {
    const std::string text = "نوبت " + SeatName(turn);
    turnText = text;
    turnStatus = text;
    if (const SeatLook* look = SeatLookOf(turn)) turnColor = look->color;
    yourTurn = true;
}

void GameManagerOffline::TurnStart(bool checkKey) {
    ++turnsStarted;
    capturedThisTurn_.clear();
    diceRoll = false;
    ShowTurnLabels();
    move = players[static_cast<std::size_t>(turn)];
    if (!move) return;
    // A pawn stays on the key tile after a right guess, which closed its guess mode. This check
    // opens it again when the seat's next turn comes, and also after a resume.
    if (checkKey) {
        const BoardModel& b = board_.Board();
        if (b.Valid(move->currentPosition()) && b[move->currentPosition()].keyLocation) {
            move->keyPositionActivate = true;
        }
    }
    if (move->keyPositionActivate) {
        hint = true;
        treeTaps = true;
    }
    if (move->Bot) {
        DiceRoll();
    } else {
        diceRoll = true;
    }
    move->clip = "playerIdle";
}

void GameManagerOffline::ChangeTurn() {
    // No hand-over happens after a win or once a reset has cleared `move`, so a late routine
    // cannot start a new turn.
    if (winner || !move) return;
    RestDice();
    move->diceShown = false;
    // The pawns as they stand at the hand-over: the ended seat's tile, home for every seat
    // captured this turn, and the next seat, in one write.
    engine::Prefs::Batch batch;
    for (int captured : capturedThisTurn_) {
        // The seat on turn can be in the list after a wrong guess. It is skipped because its own
        // position, by then home, is written just below.
        if (captured != turn) batch.SetInt(SeatKey(captured, "Pos"), -1);
    }
    batch.SetInt(SeatKey(turn, "Pos"), IdOf(board_.Board(), move->currentPosition()));
    // Wraps to the first seat after the last one in play: with three players, turn 1 goes to 2 and
    // turn 2 goes to 0. The ended seat's position is written above, while `turn` still names it.
    turn = turn + 1 >= allPlayer ? 0 : turn + 1;
    batch.SetInt("turn", turn);
    batch.Commit();
    TurnStart(true);
}

void GameManagerOffline::RestDice() {
    dice = TurnDice{};
}

// Spends the die that shows `d` and tells whether one is still open. With 3 and 5, passing 5
// spends the second die and returns true. With 4 and 4, the first call spends the first die and
// the next call the second. A number on neither open die spends nothing.
bool GameManagerOffline::DiceManagerInt(int d) {
    if (d == dice.diceNumber1 && dice.dice1Status) {
        dice.dice1Status = false;
    } else if (d == dice.diceNumber2 && dice.dice2Status) {
        dice.dice2Status = false;
    }
    return dice.dice1Status || dice.dice2Status;
}

// Spends by which die lit the tile instead of by its number. At most one die goes per call: when
// both flags are true and both dice are open, only the first is spent and the result is true.
bool GameManagerOffline::DiceManagerCheck(bool first, bool second) {
    if (first && dice.dice1Status) {
        dice.dice1Status = false;
    } else if (second && dice.dice2Status) {
        dice.dice2Status = false;
    }
    return dice.dice1Status || dice.dice2Status;
}

void GameManagerOffline::DiceRoll() {
    // A roll already under way is kept, so asking again during its three seconds cannot change the
    // numbers.
    if (rolling_.IsRunning()) return;
    diceRoll = false;
    RestDice();
    dice.diceNumber1 = engine::Random::Range(1, 7);
    dice.diceNumber2 = engine::Random::Range(1, 7);
    dice.dice1Status = true;
    dice.dice2Status = true;
    board_.Apply(SetHighlights{});
    dice3d = true;
    rolling_ = StartCoroutine(Rolling());
}

engine::Routine GameManagerOffline::Rolling() {
    yourTurn = false;
    // The numbers are drawn before this wait, but the seat acts on them only afterwards, when
    // callBackDice runs.
    co_await engine::WaitForSeconds(3);
    if (dice.diceNumber1 == dice.diceNumber2) ++doubleDiceRestarts;
    dice3d = false;
    diceRoll = false;
    if (move) move->callBackDice(dice.diceNumber1, dice.diceNumber2);
}

void GameManagerOffline::ShowBlackPage() {
    textSeeTree = SeatName(turn);
    if (const SeatLook* look = SeatLookOf(turn)) seeTreeColor = look->color;
    blackPage = true;
}

void GameManagerOffline::SeeTree() {
    if (blackPage && move) move->ShowTree();
}

void GameManagerOffline::Reveal(int tile, OfflineReveal::Kind kind, double seconds) {
    reveal.tile = tile;
    reveal.picture = board_.Board().Valid(tile) ? PictureOfTree(TreeOfTile(tile)) : -1;
    reveal.kind = kind;
    reveal.seconds = seconds;
    ++reveal.serial;
}

int GameManagerOffline::TileOfPicture(int picture) const {
    const BoardModel& b = board_.Board();
    for (int i = 0; i < b.size(); ++i) {
        if (b[i].tree >= 0 && PictureOfTree(b[i].tree) == picture) return i;
    }
    return kNoTile;
}

void GameManagerOffline::HideGuessMode() {
    hint = false;
    treeTaps = false;
    yourTurn = false;
    diceRoll = false;
    if (move) {
        move->keyPositionActivate = false;
        move->search().ResetObj();
    }
}

void GameManagerOffline::TreeTap(int tree) {
    // Only a person in guess mode can guess by tapping, with no judgement, walk or roll running.
    // HideGuessMode below clears keyPositionActivate, so a second tap is turned away here.
    if (!move || move->Bot || !move->keyPositionActivate || guessing_ || move->Busy()) return;
    if (rolling_.IsRunning()) return;
    const int picture = PictureOfTree(tree);
    if (picture < 0) return;
    HideGuessMode();
    GuessOffline(picture);
}

void GameManagerOffline::BotGuess() {
    if (!move) return;
    // The bot picks its answer from its own AiManager, and judging then takes the same path as a
    // person's tap.
    const int g = move->AiManager.Guess(SoughtPicture());
    HideGuessMode();
    GuessOffline(g);
}

void GameManagerOffline::GuessOffline(int imageNumber) {
    if (guessing_ || !move) return;
    judging_ = StartCoroutine(Judge(imageNumber));
}

engine::Routine GameManagerOffline::Judge(int imageNumber) {
    guessing_ = true;
    // The seat is kept in a local because `move` already points to the next seat once the turn has
    // changed, while this routine still has work to do on the one that guessed.
    moveOffilen* seat = move;
    seat->clip = "Idle";
    // Judged before the deck index moves on, since SoughtPicture reads that index and would then
    // name the next picture.
    const bool right = imageNumber == SoughtPicture();
    // The table sees the reveal a guess opens online.
    Reveal(TileOfPicture(imageNumber),
           right ? OfflineReveal::Kind::Right : OfflineReveal::Kind::Wrong,
           Tree3d::Length(right ? Tree3d::Reveal::Right : Tree3d::Reveal::OwnWrong));
    if (right) {
        const int deckIndex = board_.View().match.currentImageNumber + 1;
        board_.Apply(SetDeckIndex{deckIndex});
        // The card and the deck index go together: a kill before the card is counted on screen
        // still resumes with both.
        engine::Prefs::Batch()
            .SetInt("currentImageNumber", deckIndex)
            .SetInt(SeatKey(turn, "True"), seat->trueAnswer + 1)
            .Commit();
        co_await engine::WaitForSeconds(1.7);
        // Flight and save both use `turn`, so they come before TrueAnswer, which may hand the turn
        // over.
        cardFlight.seat = turn;
        cardFlight.picture = imageNumber;
        ++cardFlight.serial;
        seat->CloseGuessMode();
        // Cleared before TrueAnswer, because that call can start the next turn at once and
        // GuessOffline refuses guesses while this is set.
        guessing_ = false;
        seat->TrueAnswer();
        seat->search().ResetObj();
        co_await engine::WaitForSeconds(1);
    } else {
        co_await engine::WaitForSeconds(2);
        seat->sounds.push_back(kSeatSoundCapture);
        co_await engine::WaitForSeconds(0.15);
        seat->CloseGuessMode();
        // The pawn is home before ChangeTurn saves its position, so a resumed game finds it there
        // too.
        seat->GoToStart();
        seat->search().ResetObj();
        guessing_ = false;
        ChangeTurn();
    }
}

void GameManagerOffline::ResetScenes() {
    StopAllCoroutines();
    setup_ = {};
    rolling_ = {};
    judging_ = {};
    // A judgement stopped midway never reaches its own reset of this flag; left true, it would
    // block each guess of the next game.
    guessing_ = false;
    allCanvas = false;
    for (auto* s : players) {
        if (s) s->ResetScenes();
    }
    diceRoll = yourTurn = dice3d = blackPage = hint = treeTaps = winner = false;
    winnerSeat = -1;
    // With no seat on turn, later taps, reveals and turn changes do nothing until TurnStart picks
    // a seat again.
    move = nullptr;
    // Whatever the table shows opening or flying closes with the game.
    Reveal(kNoTile, OfflineReveal::Kind::Peek, 0);
    cardFlight.seat = cardFlight.picture = -1;
    ++cardFlight.serial;
    capturedThisTurn_.clear();
    RestDice();
    board_.Apply(SetMatchFields{std::make_shared<MatchState>()});
}

}  // namespace forest
