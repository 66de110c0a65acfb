// The match-state dispatcher: every received state takes effect here, one at a time on the main
// thread. A handler that meets bad input throws; the dispatcher logs the op and the reason, and
// what the handler did before stays done. Nothing is sent back for a bad state.
#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <stdexcept>

#include "board/CardManager.h"
#include "board/ClientMove.h"
#include "board/GameManager.h"
#include "board/Key.h"
#include "board/PlayerFace.h"
#include "board/Profile.h"
#include "board/RankInGameManager.h"
#include "board/move.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Prefs.h"
#include "engine/TweenManager.h"
#include "match/MatchCallText.h"
#include "match/MatchMessageArray.h"
#include "match/MatchMessageBotInfo.h"
#include "match/MatchMessageEmoji.h"
#include "match/MatchMessageEmpty.h"
#include "match/MatchMessageMoveBack.h"
#include "match/MatchMessageRank.h"
#include "match/MatchMessageStartGame.h"
#include "match/MatchMessageText.h"
#include "match/MatchMessageTurn.h"
#include "match/MatchMessageTurnBot.h"
#include "match/MatchMessagekeyHandler.h"
#include "match/MatchOpCode.h"
#include "match/MatchSettings.h"
#include "match/NakamaManager.h"

namespace forest {

namespace {

// The dispatcher picks a handler by op code, and the handler parses the body into a record, writes
// what it must remember to the shared match fields and then drives the board, the screens or the
// ports. OnStart fills the seat tables through BuildSeatTables, and the handlers of moves, turns
// and chat find pawns and bubbles through them, so those ops need a start or rejoin before them.
// The own player has no entry among the pawns and is reached through the turn controller instead,
// which is why handlers split on IsOwn. Calls on board objects are told to boardCalled just before
// they are made.
constexpr const char* kKickedLabel = "اخراج از بازی";
constexpr const char* kLeftLabel = "از بازی رفته";
constexpr const char* kFoundLabel = "حریف پیدا شد !";
constexpr int kKeyTile = 46;

// Gives the wire text of a record, used for the boardCalled lines and for the chat ports, which
// take text and not records.
template <class R>
std::string Json(const R& record) {
    return R::ToJson(record);
}

// The board's own forms of the records it takes.
MoveEcho EchoOf(const MatchMessageMoveBack& r) {
    // allTurnNumber is not carried over: OnMove puts it in the shared match fields itself before
    // the board gets the echo.
    MoveEcho echo;
    echo.Position = r.Position;
    echo.Sender = r.Sender;
    echo.Turn = r.Turn;
    echo.TurnTime = r.TurnTime;
    echo.Dice1 = r.Dice1;
    echo.Dice2 = r.Dice2;
    echo.IdPos = r.IdPos;
    echo.Kick = r.Kick;
    echo.KickName = r.KickName;
    echo.BotUserHandle = r.BotUserHandle;
    return echo;
}

GuessResult ResultOf(const MatchMessagekeyHandler& r) {
    // The values are matched to GuessResult's members by position, so a reordering of that struct
    // has to be followed here.
    return GuessResult{r.CurrentImageNumber, r.Guess, r.ImageNumber, r.TrueAnswer, r.Sender};
}

// Turns the record's per-seat getters into one entry per seat. The loop runs to the size of the
// board's own record, so the seat index means the same on both sides.
RankRecord RankOf(const MatchMessageRank& r) {
    RankRecord record;
    for (std::size_t seat = 0; seat < record.size(); ++seat) {
        RankUser& user = record[seat];
        user.User = r.User(seat);
        user.PlayerKick = r.PlayerKick(seat);
        user.TrueAnswer = r.TrueAnswer(seat);
        user.FalseAnswer = r.FalseAnswer(seat);
        user.DoubleDice = r.DoubleDice(seat);
        user.ExitPlayer = r.ExitPlayer(seat);
    }
    return record;
}

std::string Int(int value) {
    return std::to_string(value);
}

}  // namespace

void NakamaManager::SetPorts(std::shared_ptr<MatchPorts> ports) {
    // Null is replaced by a fresh do-nothing object, which is why the handlers use ports_ without
    // testing it.
    ports_ = ports ? std::move(ports) : std::make_shared<MatchPorts>();
}

// ---- lookups -------------------------------------------------------------------------------

std::string NakamaManager::Own() const {
    // Asked anew at each call, so a changed login shows at once. Without the link the own name is
    // the empty string.
    return core.ownUserName ? core.ownUserName() : std::string();
}

bool NakamaManager::IsOwn(const std::optional<std::string>& name) const {
    // A missing name is never the own one. Callers therefore ask this before they replace a
    // missing name with "", since an empty text would compare equal to Own() while no name link is
    // set.
    return name && *name == Own();
}

// Gives the seat index from the table BuildSeatTables filled. An unknown name throws, which ends
// the handling of the current state.
int NakamaManager::SeatOf(const std::string& name) const {
    const auto seat = Pos.find(name);
    if (seat == Pos.end()) throw std::runtime_error("no seat for user " + name);
    return seat->second;
}

// Throws for the own name too, because the own entry of allPlayer stays empty; callers deal with
// the own player first. A pawn destroyed since the tables were built fails the same way, through
// the weak handle.
engine::GameObject& NakamaManager::PawnOf(const std::string& name) const {
    const auto seat = static_cast<std::size_t>(SeatOf(name));
    engine::GameObject* pawn = seat < allPlayer.size() ? allPlayer[seat].TryGet() : nullptr;
    if (!pawn) throw std::runtime_error("no pawn at the seat of " + name);
    return *pawn;
}

ClientMove& NakamaManager::ClientOf(const std::string& name) const {
    auto* client = PawnOf(name).GetComponent<ClientMove>();
    if (!client) throw std::runtime_error("no seat controller for " + name);
    return *client;
}

// For steps that cannot go on without the turn controller. Where it is optional, the code asks
// moveController.TryGet() and skips.
move& NakamaManager::Move() const {
    auto* controller = moveController.TryGet();
    if (!controller) throw std::runtime_error("no turn controller");
    return *controller;
}

// Sends a bare op with the empty record and does not wait. The send yields false on failure and
// does not fault, so nothing is lost by letting the task go.
void NakamaManager::Send(std::int64_t opCode) {
    engine::Forget(SendMatchStateMessage(opCode, MatchMessageEmpty{}));
}

const MatchState& NakamaManager::Fields() const {
    // Static, so the reference returned for a scene without a GameManager stays valid after the
    // call.
    static const MatchState kNone;
    const auto* game = GameManager::Instance();
    return game ? game->match() : kNone;
}

void NakamaManager::ApplyFields(const MatchFieldsPatch& patch) {
    auto* game = GameManager::Instance();
    // A missing GameManager is a warning and not an exception, so the calling handler goes on with
    // its board steps.
    if (!game) {
        engine::log().warn("match fields not written: the scene has no GameManager");
        return;
    }
    // The patch lands on a copy and the finished state goes in as one command, so the live fields
    // are not edited in place and no half-written set is seen. Listeners hear the field names
    // after the write.
    auto next = std::make_shared<MatchState>(game->match());
    const std::string names = patch.ApplyTo(*next);
    game->Apply(SetMatchFields{std::move(next)});
    if (matchFieldsApplied) matchFieldsApplied(names);
}

// ---- the dispatcher --------------------------------------------------------------------------

void NakamaManager::GetEvenetExecutedOnTheMainThread(const backend::MatchState& state) {
    const std::string& body = state.state;
    // The try spans the parse and the handler together, so a throw ends this one state and the
    // next one is still dispatched.
    try {
        switch (state.opCode) {
            case MatchOpCode::Start:
                OnStart(body);
                break;
            case MatchOpCode::Move:
                OnMove(body);
                break;
            case MatchOpCode::Turn:
                OnTurn(body);
                break;
            case MatchOpCode::Guess:
                // The flag says whether the guess may come from a bot's seat; op BotGuess shares
                // the handler and passes true.
                OnGuess(body, false);
                break;
            case MatchOpCode::Result:
                OnResult(body);
                break;
            case MatchOpCode::Array:
                (void)MatchMessageArray::Parse(body);
                break;
            case MatchOpCode::Leave:
                // The task is let go, so a failure kept in it does not reach the catch below.
                engine::Forget(LeaveMatchServer());
                break;
            case MatchOpCode::BackToGame:
                OnBackToGame(body);
                break;
            case MatchOpCode::BotTurn:
                OnBotTurn(body);
                break;
            case MatchOpCode::Rank:
                // Without a rank panel the body is not even parsed, so a malformed one goes
                // unnoticed in that case.
                if (auto* rank = rankInGame.TryGet()) {
                    const auto record = MatchMessageRank::Parse(body);
                    Heard("RankInGameManager", *rank,
                          [&] { return "ReceivedRank(" + Json(record) + ")"; });
                    rank->ReceivedRank(RankOf(record));
                }
                break;
            case MatchOpCode::Emoji:
            case MatchOpCode::QuickText:
            case MatchOpCode::Text:
            case MatchOpCode::Sticker:
                OnChat(state.opCode, body);
                break;
            case MatchOpCode::TurnWithBots:
                OnTurnWithBots(body);
                break;
            case MatchOpCode::BotGuess:
                OnGuess(body, true);
                break;
            case MatchOpCode::Places:
                OnPlaces(body);
                break;
            case MatchOpCode::PlayerLeft:
                OnPlayerLeft(body);
                break;
            case MatchOpCode::Kicked:
                OnKicked(body);
                break;
            case MatchOpCode::CancelMatchmaking:
                engine::Forget(RemoveMatchMakeFromServer());
                break;
            case MatchOpCode::Resync:
                OnResync(body);
                break;
            case MatchOpCode::BotInfo:
                OnBotInfo(body);
                break;
            case MatchOpCode::EventResult:
                OnEventResult(body);
                break;
            default:
                break;  // not ours: the body is not read
        }
    } catch (const std::exception& e) {
        engine::log().error("Match state {} not applied: {}", state.opCode, e.what());
    }
}

// ---- op 0 ------------------------------------------------------------------------------------

void NakamaManager::OnStart(const std::string& body) {
    // A start applies whole or not at all: checked before anything changes.
    if (imInGame) throw std::runtime_error("a match is already running");
    // Parsed before the first change, as are the seat and pool checks after it. A missing seat
    // list counts as an empty one.
    const auto record = MatchMessageStartGame::Parse(body);
    const std::vector<std::string> seats = record.Pos.value_or(std::vector<std::string>{});
    if (seats.size() > kSeatCount) throw std::runtime_error("more than six seats");
    // The set drops repeats, so {"a","b","a"} gives two names for three seats and is refused.
    // Seats are looked up by name later, so a name must lead to exactly one seat.
    std::set<std::string> names(seats.begin(), seats.end());
    if (names.size() != seats.size()) throw std::runtime_error("a name holds two seats");
    const std::string own = Own();
    // count() is 0 or 1 here: six seats with the own name among them need five pool entries, and
    // six without it need six.
    const std::size_t others = seats.size() - names.count(own);
    if (others > player.size() || others > playerTik.size() || others > avatars.size())
        throw std::runtime_error("fewer pool entries than other seats");
    // Tests just the entries this match will use. BuildSeatTables hands them out in the same order
    // from index 0, so the ones checked are the ones taken.
    for (std::size_t n = 0; n < others; ++n) {
        if (!player[n] || !player[n]->GetComponent<ClientMove>() || !playerTik[n] || !avatars[n])
            throw std::runtime_error("a pool entry is missing");
    }

    // Written after the checks, so a refused start leaves the earlier remembered id in place.
    engine::Prefs::SetString(kMatchmakerMatchedKey, matchmakerMatched);
    ports_->DeActiveBack();
    matchMakerTicket = true;
    if (auto* label = timerMatchMake.TryGet()) label->SetText(kFoundLabel);
    if (auto* magnify = Magnify.TryGet()) magnify->SetActive(false);
    // The room view supplies just the "found" animation, so its absence is logged and the start
    // goes on.
    if (ports_->HasCurrentRoom()) {
        ports_->RoomMatchFound();
    } else {
        engine::log().warn("Match start without a current room view: its animation is skipped");
    }
    if (auto* label = timerMatchMake.TryGet())
        engine::DOShakeScale(label->gameObject()->transform(), 0.5f,
                             engine::Vector3(0.2f, 0.22f, 1.0f), 10, 1.0f, true);

    // From here on a second start is refused by the test at the top of this method.
    imInGame = true;
    matchPlayed_ = true;
    matchMaking = false;
    // This report and the size switch below read `_table` as it stood before this start; the
    // record's table replaces it further down. Moving that assignment up would change what is
    // reported.
    ports_->Progression("start", _table, 0);
    // Sizes other than 2, 4 and 6 send no attribution event.
    switch (MatchSettings::TableSize(_table)) {
        case 2:
            ports_->Attribution(MatchSettings::Id(MatchSettings::kStart2), "");
            break;
        case 4:
            ports_->Attribution(MatchSettings::Id(MatchSettings::kStart4), "");
            break;
        case 6:
            ports_->Attribution(MatchSettings::Id(MatchSettings::kStart6), "");
            break;
        default:
            break;
    }
    const std::string table = record.Table.value_or("");
    // The fee is charged against the record's table, and a start with a zero fee makes no charge
    // call at all.
    if (record.Coin != 0 && core.SubCurancy) core.SubCurancy(record.Coin, "cityFee", table);

    _table = table;
    MatchFieldsPatch fields;
    fields.Pos = seats;
    fields.box = record.Box.value_or(std::vector<int>{});
    fields.image = record.Image.value_or(std::vector<int>{});
    fields.currentImageNumber = record.CurrentImageNumber;
    fields.turn = record.Turn.value_or("");
    fields.dice1 = record.Dice1;
    fields.dice2 = record.Dice2;
    fields.BotUserHandle = record.BotUserHandle.value_or("");
    fields.allTurnNumber = record.allTurnNumber;
    // A kept move is resent only in the match it was made in.
    fields.matchId = match ? match->matchId : std::string();
    ApplyFields(fields);

    // Must come before DressSeats and PlaceOwnSeat, which find seats and pawns through the tables
    // it fills. False leaves the other players' pawns as they are, while their panels are switched
    // on.
    BuildSeatTables(seats, false);
    if (ports_->ItemEventActive()) {
        // A patch of its own, so the item list is touched only while the item event is active.
        MatchFieldsPatch items;
        items.items = record.Items.value_or(std::vector<int>{});
        ApplyFields(items);
    }
    DressSeats(
        {&record.Skin1, &record.Skin2, &record.Skin3, &record.Skin4, &record.Skin5, &record.Skin6});
    PlaceOwnSeat();
    // The own name is left out of the account request, since PlaceOwnSeat has just handled that
    // seat.
    std::vector<std::string> otherNames;
    for (const auto& name : seats) {
        if (name != own) otherNames.push_back(name);
    }
    if (core.GetUserAccount) core.GetUserAccount(otherNames);
    opponentReady = true;
    if (_table == "friends") ports_->SetRosterInGame();
    ports_->Attribution(MatchSettings::Id(MatchSettings::kStartTable), _table);
    ports_->SetStartGame();
}

// Names the own panel by passing a one-user list through PlaceSeats, the path meant for fetched
// accounts, then sets the pawn's picture on the turn controller. It relies on `Pos` being filled
// already.
void NakamaManager::PlaceOwnSeat() {
    // The other seats' accounts are fetched; the own one is at hand.
    const auto account = server.account ? server.account() : std::nullopt;
    if (!account) {
        engine::log().warn("Own seat not named: no account");
        return;
    }
    // PlaceSeats may throw, and letting that out would end OnStart before the other accounts are
    // requested and the game is started. A nameless own seat is the lesser loss.
    try {
        PlaceSeats(backend::Users{{account->user}});
    } catch (const std::exception& e) {
        engine::log().warn("Own seat not named: {}", e.what());
        return;
    }
    if (auto* controller = moveController.TryGet())
        if (auto* face = controller->playerFace.TryGet()) face->SetPic(account->user.avatarUrl);
}

// Rebuilds the per-seat tables with two counters: `j` is the seat and `n` the next free pool
// entry, which advances for other players only. For seats {a, me, b}, a takes entry 0 and b entry
// 1, while me gets myAvatar and mypos becomes 1. All tables then have three entries, and
// allPlayerFace has two.
void NakamaManager::BuildSeatTables(const std::vector<std::string>& seats, bool showPawns) {
    const std::size_t count = seats.size();
    // assign replaces the old contents, so no handle from an earlier match survives, and own
    // entries stay empty unless set below.
    allPlayer.assign(count, {});
    allPlayerChat.assign(count, {});
    positionId.assign(count, 0);
    avatarInGame.assign(count, {});
    playerTikInGame.assign(count, {});
    // The pawn-controller list holds this match's other seats only.
    allPlayerFace.clear();
    Pos.clear();
    const std::string own = Own();
    std::size_t n = 0;
    for (std::size_t j = 0; j < count; ++j) {
        // OnStart has already tested for repeated names and for pool size, so neither throw here
        // is reached from there. For a list that was not checked, a throw leaves the tables partly
        // filled.
        if (!Pos.emplace(seats[j], static_cast<int>(j)).second)
            throw std::runtime_error("a name holds two seats: " + seats[j]);
        if (seats[j] != own) {
            if (n >= player.size() || n >= playerTik.size() || n >= avatars.size())
                throw std::runtime_error("fewer pool entries than other seats");
            playerTikInGame[j] = playerTik[n];
            allPlayer[j] = player[n];
            // The pawn doubles as the chat bubble's target, so the same pool entry goes into three
            // lists.
            allPlayerChat[j] = player[n];
            allPlayerFace.push_back(player[n]);
            avatarInGame[j] = avatars[n];
            if (auto* avatar = avatars[n].TryGet()) avatar->SetActive(true);
            if (showPawns) {
                if (auto* pawn = player[n].TryGet()) pawn->SetActive(true);
            }
            ++n;
        } else {
            avatarInGame[j] = myAvatar;
            mypos = static_cast<int>(j);
        }
    }
}

// Applies up to six optional looks, each a JSON text that carries the player's name. The look is
// matched to a seat by that name and not by its position among the six. A bad one is logged and
// skipped without affecting those after it.
void NakamaManager::DressSeats(const std::array<const std::optional<std::string>*, 6>& skins) {
    for (const auto* skin : skins) {
        if (!*skin) continue;
        // A look that cannot be read or names nobody seated is skipped: it only dresses a pawn.
        std::string name;
        try {
            const auto look = nlohmann::json::parse(**skin);
            // A missing name or one that is not a string throws here, so it takes the same skip as
            // unreadable JSON.
            name = look.at("name").get<std::string>();
        } catch (const std::exception& e) {
            engine::log().warn("Seat look skipped: {}", e.what());
            continue;
        }
        if (name == Own()) {
            // The own seat has no pawn in allPlayer, so the own look goes to the face held by the
            // turn controller.
            if (auto* controller = moveController.TryGet())
                if (auto* face = controller->playerFace.TryGet()) {
                    Heard("PlayerFace", *face, [&] { return "SetString(" + **skin + ")"; });
                    face->SetString(**skin);
                }
            continue;
        }
        const auto seat = Pos.find(name);
        // An unknown name becomes the index just past the end, so the single bounds test below
        // covers both an unseated name and a short table.
        const auto index =
            seat == Pos.end() ? allPlayer.size() : static_cast<std::size_t>(seat->second);
        auto* pawn = index < allPlayer.size() ? allPlayer[index].TryGet() : nullptr;
        auto* face = pawn ? pawn->GetComponent<PlayerFace>() : nullptr;
        if (!face) {
            engine::log().warn("Seat look skipped: no pawn for {}", name);
            continue;
        }
        Heard("PlayerFace", *face, [&] { return "SetString(" + **skin + ")"; });
        face->SetString(**skin);
    }
}

// ---- moves and turns -----------------------------------------------------------------------

void NakamaManager::OnMove(const std::string& body) {
    const auto record = MatchMessageMoveBack::Parse(body);
    MatchFieldsPatch fields;
    // The counter is stored before the pawn moves, and it stays stored if the move then throws.
    // OnTurn measures its gap from this value.
    fields.allTurnNumber = record.allTurnNumber;
    ApplyFields(fields);
    // The pawn to move is chosen by `Turn`, not by `Sender`. A missing name is not the own one, so
    // it goes to ClientOf with an empty name, which throws when no seat has that name.
    if (!IsOwn(record.Turn)) {
        auto& client = ClientOf(record.Turn.value_or(""));
        Heard("ClientMove", client, [&] { return "ClientMoveFun(" + Json(record) + ")"; });
        client.ClientMoveFun(EchoOf(record));
        // The hint is for another player's pawn reaching tile 46; the own move takes the other
        // branch and does not switch it on.
        if (record.Position == kKeyTile) {
            if (auto* key = keyOnline.TryGet())
                if (auto* hint = key->opponentHint.TryGet()) hint->SetActive(true);
        }
    } else {
        auto& controller = Move();
        Heard("move", controller, [&] { return "InstanceServerMove(" + Json(record) + ")"; });
        controller.InstanceServerMove(EchoOf(record));
    }
}

// Puts the kicked label on both the pawn and its panel. Either may be missing, and the other is
// still labelled.
void NakamaManager::KickLabels(engine::GameObject& pawn) {
    if (auto* face = pawn.GetComponent<PlayerFace>()) SetCharacterText(*face, kKickedLabel);
    if (auto* client = pawn.GetComponent<ClientMove>())
        if (auto* panel = client->profile.TryGet()) SetTextInfo(*panel, kKickedLabel);
}

void NakamaManager::SetCharacterText(PlayerFace& face, const std::string& label) {
    Heard("PlayerFace", face, [&] { return "SetCharacterText(" + label + ")"; });
    face.SetCharacterText(label);
}

void NakamaManager::SetTextInfo(Profile& panel, const std::string& label) {
    Heard("Profile", panel, [&] { return "SetTextInfo(" + label + ")"; });
    panel.SetTextInfo(label);
}

void NakamaManager::KickFromRank(const std::string& user) {
    if (auto* rank = rankInGame.TryGet()) {
        Heard("RankInGameManager", *rank, [&] { return "KickPlayer(" + user + ")"; });
        rank->KickPlayer(user);
    }
}

void NakamaManager::ExitFromRank(const std::string& user) {
    if (auto* rank = rankInGame.TryGet()) {
        Heard("RankInGameManager", *rank, [&] { return "ExitPlayer(" + user + ")"; });
        rank->ExitPlayer(user);
    }
}

// Starts controller, key handler and deck in that order. On a rejoin Move() throws when the
// controller is missing, which stops before the key and deck are touched; on a start the missing
// part is just skipped.
void NakamaManager::StartBoard(bool rejoin) {
    // A rejoin rebuilds the board at once and shows the deck as it stands; a start deals it.
    if (move* controller = rejoin ? &Move() : moveController.TryGet()) {
        Heard("move", *controller, [&] { return rejoin ? "StartGame(true)" : "StartGame(false)"; });
        controller->StartGame(rejoin);
    }
    if (auto* key = keyOnline.TryGet()) {
        Heard("Key", *key, [] { return "StartGame()"; });
        key->StartGame();
    }
    if (auto* deck = cardOnline.TryGet()) {
        Heard("CardManager", *deck,
              [&] { return rejoin ? "ShowCardAgain()" : "StartCardGenerate()"; });
        if (rejoin) {
            deck->ShowCardAgain();
        } else {
            deck->StartCardGenerate();
        }
    }
}

void NakamaManager::ShowOutTree() {
    if (auto* key = keyOnline.TryGet()) {
        Heard("Key", *key, [] { return "ShowOutTree()"; });
        key->ShowOutTree();
    }
}

void NakamaManager::ResetBoard() {
    if (auto* controller = moveController.TryGet()) {
        Heard("move", *controller, [] { return "ResetScenes()"; });
        controller->ResetScenes();
    }
    if (auto* key = keyOnline.TryGet()) {
        Heard("Key", *key, [] { return "ResetGame()"; });
        key->ResetGame();
    }
}

void NakamaManager::OwnTurnPass(move& controller, int turnPass) {
    if (auto* panel = controller.profileManager.TryGet()) {
        Heard("Profile", *panel, [&] { return "TurnPass(" + Int(turnPass) + ")"; });
        panel->TurnPass(turnPass);
    }
}

void NakamaManager::OwnGoToStart(move& controller) {
    Heard("move", controller, [] { return "GoToStart()"; });
    controller.GoToStart();
}

void NakamaManager::OffUi() {
    // Throws without a turn controller. The turn handlers call this first, so in that case they
    // end before they parse the body or store the counter.
    auto& controller = Move();
    Heard("move", controller, [] { return "OffUi()"; });
    controller.OffUi();
}

// Shows the remaining passes of the player whose turn ended and takes that player out once none
// are left. `own` comes separately because `sender` has already had a missing name replaced by "".
// With turnPass 2 only the display changes; with 0 the labels, the way back to the start and,
// except for a plain kick, the rank entry follow.
void NakamaManager::PassTurn(const std::string& sender, bool own, int turnPass, TurnKind kind) {
    const bool removed = turnPass < 1;
    if (!own) {
        auto& client = ClientOf(sender);
        Heard("ClientMove", client, [] { return "ScaleDown()"; });
        client.ScaleDown();
        Heard("ClientMove", client, [&] { return "TurnPass(" + Int(turnPass) + ")"; });
        client.TurnPass(turnPass);
        if (!removed) return;
        auto& pawn = PawnOf(sender);
        // With bots the pawn starts home before its labels show.
        if (kind == TurnKind::TurnWithBots)
            ports_->GoToStart(engine::Ref<engine::GameObject>(&pawn));
        KickLabels(pawn);
        if (kind != TurnKind::TurnWithBots)
            ports_->GoToStart(engine::Ref<engine::GameObject>(&pawn));
        // For TurnKind::Kicked the rank list is left alone, both here and for the own player
        // below.
        if (kind != TurnKind::Kicked) KickFromRank(sender);
        return;
    }
    auto& controller = Move();
    OwnTurnPass(controller, turnPass);
    if (!removed) return;
    // The own player is labelled through the turn controller's face and panel, since KickLabels
    // needs a pawn from the tables.
    if (auto* face = controller.playerFace.TryGet()) SetCharacterText(*face, kKickedLabel);
    if (auto* panel = controller.profileManager.TryGet()) SetTextInfo(*panel, kKickedLabel);
    if (kind != TurnKind::Kicked) KickFromRank(sender);
    // The second argument is false for a plain kick and true when the passes ran out in a turn.
    if (auto* panel = loser.TryGet()) panel->Rewarded(0, kind != TurnKind::Kicked);
    // Set even when there is no loss panel, so MatchDecided() reports true from here on.
    loserMan = true;
    OwnGoToStart(controller);
}

void NakamaManager::StartTurn(const std::string& turn, int dice1, int dice2, bool botPlayer,
                              std::vector<int> memories) {
    MatchFieldsPatch fields;
    fields.turn = turn;
    // Stored before the controller is looked up, so the shared fields name the new turn even if
    // Move() then throws.
    ApplyFields(fields);
    auto& controller = Move();
    if (turn == Own()) {
        Heard("move", controller,
              [&] { return "CallBackDice(" + Int(dice1) + "," + Int(dice2) + ")"; });
        // The own player gets the dice before the turn is switched over; the other players' dice
        // go into one coroutine instead.
        controller.CallBackDice(dice1, dice2);
        Heard("move", controller, [] { return "ChangeYourTurn()"; });
        controller.ChangeYourTurn();
    } else {
        // The log text reads `memories`, so it has to be made before the vector is moved into the
        // coroutine call; afterwards the list could be empty.
        Heard("move", controller, [&] {
            return "OtherClientRolling(" + Int(dice1) + "," + Int(dice2) + "," +
                   (botPlayer ? "true" : "false") + "," + calltext::Ints(memories) + "," + turn +
                   ")";
        });
        StartCoroutine(
            controller.OtherClientRolling(dice1, dice2, botPlayer, std::move(memories), turn));
    }
}

void NakamaManager::OnTurn(const std::string& body) {
    OffUi();
    const auto record = MatchMessageTurn::Parse(body);
    // The server's turn counter is the one consistency test: a gap asks for the whole state.
    if (record.allTurnNumber - Fields().allTurnNumber >= 2) {
        // With 7 stored, an incoming 8 is applied, while 9 has skipped one and asks for a resync.
        // The return leaves the counter at 7 and the turn untouched. An equal or lower number is
        // no gap and is applied.
        Send(MatchOpCode::Resync);
        return;
    }
    MatchFieldsPatch number;
    number.allTurnNumber = record.allTurnNumber;
    ApplyFields(number);
    // The finished turn is settled before the next one starts. If the sender has no seat, PassTurn
    // throws and StartTurn is not reached, though the counter is already stored.
    PassTurn(record.Sender.value_or(""), IsOwn(record.Sender), record.TurnPass, TurnKind::Turn);
    StartTurn(record.Turn.value_or(""), record.Dice1, record.Dice2, false, {});
}

void NakamaManager::OnTurnWithBots(const std::string& body) {
    OffUi();
    const auto record = MatchMessageTurnBot::Parse(body);
    // Unlike OnTurn there is no gap test here: the counter is taken as it comes and no resync is
    // requested.
    MatchFieldsPatch number;
    number.allTurnNumber = record.allTurnNumber;
    ApplyFields(number);
    PassTurn(record.Sender.value_or(""), IsOwn(record.Sender), record.TurnPass,
             TurnKind::TurnWithBots);
    // botPlayer is true on the client whose own name is in BotUserHandle, and the memories go
    // along for that roll.
    StartTurn(record.Turn.value_or(""), record.Dice1, record.Dice2, IsOwn(record.BotUserHandle),
              record.Memories.value_or(std::vector<int>{}));
}

void NakamaManager::OnKicked(const std::string& body) {
    OffUi();
    const auto record = MatchMessageTurn::Parse(body);
    // A kick writes no turn or counter and starts no new turn; it only settles the sender.
    PassTurn(record.Sender.value_or(""), IsOwn(record.Sender), record.TurnPass, TurnKind::Kicked);
}

void NakamaManager::OnBotTurn(const std::string& body) {
    const auto record = MatchMessageTurnBot::Parse(body);
    MatchFieldsPatch fields;
    fields.turn = record.Turn.value_or("");
    fields.allTurnNumber = record.allTurnNumber;
    ApplyFields(fields);
    // The turn and counter are stored whoever the handle names, but the roll starts only on the
    // client it names.
    if (IsOwn(record.BotUserHandle))
        StartSeatRoll(record.Dice1, record.Dice2, true,
                      record.Memories.value_or(std::vector<int>{}), record.Turn.value_or(""));
}

void NakamaManager::StartSeatRoll(int dice1, int dice2, bool botPlayer, std::vector<int> memories,
                                  const std::string& turn) {
    // The same order as in StartTurn holds: the log line reads the memories first, then they are
    // moved into the coroutine.
    auto& controller = Move();
    Heard("move", controller, [&] {
        return "OtherClientRolling10(" + Int(dice1) + "," + Int(dice2) + "," +
               (botPlayer ? "true" : "false") + "," + calltext::Ints(memories) + "," + turn + ")";
    });
    StartCoroutine(
        controller.OtherClientRolling10(dice1, dice2, botPlayer, std::move(memories), turn));
}

// ---- guesses, chat, departures, bots ---------------------------------------------------------

void NakamaManager::OnGuess(const std::string& body, bool mayBeBot) {
    const auto record = MatchMessagekeyHandler::Parse(body);
    auto* key = keyOnline.TryGet();
    if (!key) throw std::runtime_error("no key handler");
    // The split is by sender: the own guess goes to GuessMy and returns, so the bot step below
    // concerns other seats only.
    if (IsOwn(record.Sender)) {
        Heard("Key", *key, [&] { return "GuessMy(" + Json(record) + ")"; });
        key->GuessMy(ResultOf(record));
        return;
    }
    Heard("Key", *key, [&] { return "GuessOpponent(" + Json(record) + ")"; });
    key->GuessOpponent(ResultOf(record));
    // Only a correct guess on the bot op gets this far. The pawn is looked up after the key
    // handler has had the result, so a sender without a pawn still has the guess shown.
    if (mayBeBot && record.Guess) {
        ports_->CheckForCurrentSee(
            engine::Ref<engine::GameObject>(&PawnOf(record.Sender.value_or(""))));
    }
}

void NakamaManager::OnChat(std::int64_t opCode, const std::string& body) {
    if (opCode == MatchOpCode::Text) {
        const auto record = MatchMessageText::Parse(body);
        // An own text goes to the chat history only; no bubble is looked up, as the own seat has
        // none.
        if (IsOwn(record.Sender)) {
            ports_->HistoryMessageReceivedTextInputMy(Json(record));
            return;
        }
        const auto seat = static_cast<std::size_t>(SeatOf(record.Sender.value_or("")));
        engine::Ref<engine::GameObject> bubble =
            seat < allPlayerChat.size() ? allPlayerChat[seat] : engine::Ref<engine::GameObject>();
        // Thrown before either port is called, so a message without a bubble does not reach the
        // history.
        if (!bubble) throw std::runtime_error("no chat bubble at that seat");
        ports_->ReceivedTextInput(bubble, Json(record));
        ports_->HistoryMessageReceivedTextInput(Json(record));
        return;
    }
    const auto record = MatchMessageEmoji::Parse(body);
    const std::string text = Json(record);
    // Own quick texts and stickers go to the history, while an own emoji matches neither test and
    // leaves no trace.
    if (IsOwn(record.Sender)) {
        if (opCode == MatchOpCode::QuickText) ports_->HistoryMessageReceivedTextMy(text);
        if (opCode == MatchOpCode::Sticker) ports_->HistoryMessageReceivedStickerMy(text);
        return;
    }
    const auto seat = static_cast<std::size_t>(SeatOf(record.Sender.value_or("")));
    engine::Ref<engine::GameObject> bubble =
        seat < allPlayerChat.size() ? allPlayerChat[seat] : engine::Ref<engine::GameObject>();
    if (!bubble) throw std::runtime_error("no chat bubble at that seat");
    if (opCode == MatchOpCode::Emoji) {
        ports_->ReceivedEmoji(bubble, text);
    } else if (opCode == MatchOpCode::QuickText) {
        ports_->ReceivedText(bubble, text);
        ports_->HistoryMessageReceivedText(text);
    } else {
        // The dispatcher sends four ops here. Text returned above, and emoji and quick text are
        // taken, so this branch is the sticker.
        ports_->ReceivedSticker(bubble, text);
        ports_->HistoryMessageReceivedSticker(text);
    }
}

void NakamaManager::OnPlayerLeft(const std::string& body) {
    const std::vector<std::string> seats = Fields().Pos;  // a removal may rewrite the fields
    for (std::size_t i = 0; i < seats.size(); ++i) {
        // The body is the bare user name, not JSON, and is compared as it came. The index in the
        // stored seat list is the seat number; a name that is not listed removes nobody.
        if (seats[i] == body) RemovePlayer(static_cast<int>(i));
    }
}

void NakamaManager::RemovePlayer(int seat) {
    // The posted action holds the weak handle and the seat number, not `this`, so a hub destroyed
    // before it runs is left alone. The pawn is looked up when the action runs.
    engine::MainThread::Post(self_, [hub = self_, seat] {
        if (NakamaManager* live = hub.TryGet()) engine::Forget(live->remove(seat));
    });
}

// Labels the seat as left and sends its pawn to the start. In contrast to a kick, the rank list is
// not told. The own seat has no pawn in the table, so it ends in the logged error.
engine::Task<void> NakamaManager::remove(int seat) {
    try {
        const auto index = static_cast<std::size_t>(seat);
        engine::GameObject* pawn = index < allPlayer.size() ? allPlayer[index].TryGet() : nullptr;
        if (!pawn) throw std::runtime_error("no pawn at seat " + std::to_string(seat));
        if (auto* client = pawn->GetComponent<ClientMove>())
            if (auto* panel = client->profile.TryGet()) SetTextInfo(*panel, kLeftLabel);
        if (auto* face = pawn->GetComponent<PlayerFace>()) SetCharacterText(*face, kLeftLabel);
        ports_->GoToStart(engine::Ref<engine::GameObject>(pawn));
    } catch (const std::exception& e) {
        engine::log().error("Player at seat {} not marked as left: {}", seat, e.what());
    }
    // Nothing is awaited; this is what makes the method a coroutine that returns a finished task.
    co_return;
}

void NakamaManager::OnBotInfo(const std::string& body) {
    const auto record = MatchMessageBotInfo::Parse(body);
    // Runs before the bots are looked at, so the back button is locked even when the record names
    // none.
    ports_->DeActiveBack();
    // The loop goes over pointers, so the optional names are not copied. Empty ones are skipped,
    // and opponentReady is set only if at least one bot is named.
    for (const auto* bot : {&record.bot1, &record.bot2, &record.bot3, &record.bot4, &record.bot5}) {
        if (!*bot) continue;
        ConnectedOpponents.emplace_back();  // a bot seat holds no presence
        ports_->AddPlayerPlayer(**bot);
        opponentReady = true;
    }
}

// With five ticks in the row, a count of 3 lights the first three and shows "3", while 7 lights
// all five and shows "7". Ticks are only switched on here, so a lower count later leaves the
// earlier ones lit.
void NakamaManager::TrueAnswer(int seat, int count) {
    // A negative seat turns into a huge unsigned index, so the bounds test below refuses it along
    // with seats past the end.
    const auto index = static_cast<std::size_t>(seat);
    objectTrue* row = index < playerTikInGame.size() ? playerTikInGame[index].TryGet() : nullptr;
    if (!row) throw std::runtime_error("no tick row at seat " + std::to_string(seat));
    // Zero and below are handled before the cast, because a negative count would become a huge one
    // and light the whole row. The label still shows the count as given.
    const std::size_t shown =
        count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), row->imageTrueAnswer.size());
    for (std::size_t k = 0; k < shown; ++k) {
        if (auto* tick = row->imageTrueAnswer[k].TryGet()) tick->SetActive(true);
    }
    if (auto* label = row->sum.TryGet()) label->SetText(std::to_string(count));
}

}  // namespace forest
