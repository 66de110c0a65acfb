/*
 * Runs a board match from the server side for tests: it seats players, fills empty seats with
 * bots, rolls dice, checks incoming moves and guesses and queues the states to send out. Control
 * enters through Join, Presence, Tick and State, which are given the time in milliseconds, so a
 * test decides when a turn expires. State hands a message to a handler that either rejects it or
 * changes the shared seats, dice and deal and queues the answer; the caller then collects results
 * with the Take methods. GameBoard supplies reach and route tables computed once up front, which
 * move checking and move listing look up. A match goes from Waiting to Running to Ended, and seat
 * indexes stay fixed only after it has left Waiting.
 */
#include "testkit/server/GameMasterMatch.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>
#include <numeric>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "board/BoardFile.h"
#include "board/BoardSearch.h"
#include "board/PathFining.h"
#include "engine/Log.h"
#include "match/MatchMessageBackToGame.h"
#include "match/MatchMessageBackToGamePing.h"
#include "match/MatchMessageBotInfo.h"
#include "match/MatchMessageEmoji.h"
#include "match/MatchMessageEmpty.h"
#include "match/MatchMessageGuess.h"
#include "match/MatchMessageMoveBack.h"
#include "match/MatchMessageRank.h"
#include "match/MatchMessageStartGame.h"
#include "match/MatchMessageText.h"
#include "match/MatchMessageTurn.h"
#include "match/MatchMessageTurnBot.h"
#include "match/MatchMessageWining.h"
#include "match/MatchMessagekeyHandler.h"
#include "match/MatchOpCode.h"

namespace testkit {

using forest::MatchOpCode;
using Text = std::optional<std::string>;

namespace {

constexpr int kImages = forest::kTreeCount;
constexpr int kEventItems = 12;

// The message records number their fields 1 to 6 instead of using arrays. A list of member
// pointers lets a loop reach the field for seat i as rec.*list[i], with seat 0 going to the field
// ending in 1.
template <class R, class M>
using Six = std::array<M R::*, 6>;

template <class R>
Six<R, Text> Users() {
    return {&R::User1, &R::User2, &R::User3, &R::User4, &R::User5, &R::User6};
}
template <class R>
Six<R, Text> Skins() {
    return {&R::Skin1, &R::Skin2, &R::Skin3, &R::Skin4, &R::Skin5, &R::Skin6};
}
template <class R>
Six<R, int> TurnPasses() {
    return {&R::TurnPass1, &R::TurnPass2, &R::TurnPass3,
            &R::TurnPass4, &R::TurnPass5, &R::TurnPass6};
}
template <class R>
Six<R, int> TrueAnswers() {
    return {&R::TrueAnswer1, &R::TrueAnswer2, &R::TrueAnswer3,
            &R::TrueAnswer4, &R::TrueAnswer5, &R::TrueAnswer6};
}
template <class R>
Six<R, int> Positions() {
    return {&R::PlayerPosition1, &R::PlayerPosition2, &R::PlayerPosition3,
            &R::PlayerPosition4, &R::PlayerPosition5, &R::PlayerPosition6};
}
template <class R>
Six<R, int> Exits() {
    return {&R::ExitPlayer1, &R::ExitPlayer2, &R::ExitPlayer3,
            &R::ExitPlayer4, &R::ExitPlayer5, &R::ExitPlayer6};
}

bool Contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

std::string Lower(std::string s) {
    // The cast matters because tolower has undefined behaviour for negative values, which a plain
    // char can hold for non-ASCII bytes.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Board

GameBoard::GameBoard(forest::BoardModel board) : board_(std::move(board)) {
    // Works out all single-die moves and the needed route lengths in advance, so that later
    // queries are plain lookups. Tables are indexed by tile index, while the ids seen by callers
    // are one higher, which is why t + 1 appears as the key.
    const int n = board_.size();
    // Seven slots let the die value 1 to 6 serve directly as the index; slot 0 stays empty.
    reach_.assign(size_t(n), std::vector<std::map<int, std::vector<int>>>(7));
    forest::BoardState work(board_);
    for (int from = 0; from < n; ++from) {
        for (int die = 1; die <= 6; ++die) {
            // Only the first die is marked as available, so each search covers exactly one die
            // value.
            forest::TurnDice dice{die, 0, true, false};
            forest::BoardSearch search(work, dice, {}, {false, false});
            search.currentPosition = from;
            search.MarkReachable();
            auto& out = reach_[size_t(from)][size_t(die)];
            // The search files its results by step count, so entry die holds the tiles reached
            // with exactly that many steps. The size check covers a search that produced fewer
            // entries.
            if (search.pathActivated1.size() > size_t(die)) {
                for (int t : search.pathActivated1[size_t(die)].path) {
                    out[t + 1] = search.RouteIds(t);
                }
            }
            // All searches share the one work board, so the marks of this one have to be cleared
            // before the next begins.
            search.ResetObj();
        }
    }
    forest::BoardModel routeBoard = board_;
    // The value -1 stands both for pairs that have no route and for pairs skipped below.
    routeLength_.assign(size_t(n), std::vector<int>(size_t(n), -1));
    for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
            if (!board_[a].homeLocation && !board_[b].homeLocation && board_[b].tree < 0 &&
                !board_[b].keyLocation && a != b) {
                continue;  // jumps only end on trees and key tiles
            }
            const auto route = forest::FindRoute(routeBoard, a, b);
            if (route) routeLength_[size_t(a)][size_t(b)] = int(route->size());
        }
    }
}

std::shared_ptr<const GameBoard> GameBoard::Online() {
    // A function-local static is built on first use and then shared by all matches, so the costly
    // tables are computed once. If loading throws, the static stays uninitialised and the next
    // call tries again.
    static const std::shared_ptr<const GameBoard> board = [] {
        auto model = forest::LoadBoard("online");
        if (!model) throw std::runtime_error("game master: the online board does not load");
        return std::make_shared<const GameBoard>(std::move(*model));
    }();
    return board;
}

int GameBoard::IndexOf(int id) const {
    // Every id up to kHomePositionMax is folded onto the one start tile, so seats waiting at home
    // share the same reach and route rows.
    return id <= forest::kHomePositionMax ? board_.StartTile() : board_.IndexOfId(id);
}

const std::map<int, std::vector<int>>& GameBoard::Reach(int fromId, int die) const {
    // The result is a reference, so bad input needs an empty map that outlives the call. Callers
    // can loop over it without a separate check.
    static const std::map<int, std::vector<int>> none;
    const int i = IndexOf(fromId);
    if (i < 0 || die < 1 || die > 6) return none;
    return reach_[size_t(i)][size_t(die)];
}

bool GameBoard::IsTree(int id) const {
    return TreeAt(id) >= 0;
}
bool GameBoard::IsKey(int id) const {
    // This lookup uses the board's own id search and not IndexOf, so a home id is not folded onto
    // the start tile here. TreeAt does the same.
    const int i = board_.IndexOfId(id);
    return i >= 0 && board_[i].keyLocation;
}
bool GameBoard::IsHome(int id) const {
    const int i = IndexOf(id);
    return i >= 0 && board_[i].homeLocation;
}
int GameBoard::TreeAt(int id) const {
    const int i = board_.IndexOfId(id);
    return i >= 0 ? board_[i].tree : -1;
}
int GameBoard::TreeTileId(int tree) const {
    // treeTiles stores tile indexes, so an entry of 20 gives id 21. A tree number outside the list
    // gives -1, which ValidMoves relies on to skip it.
    return tree >= 0 && tree < int(board_.treeTiles.size()) ? board_.treeTiles[size_t(tree)] + 1
                                                            : -1;
}

// Follows the route one link at a time from the starting tile. Each id must exist, must not be a
// home tile and must be directly linked to the tile before it. An empty route passes, so the
// length is for the caller to check, as OnMove does against the die.
bool GameBoard::IsLinkedWalk(int fromId, const std::vector<int>& route) const {
    int at = IndexOf(fromId);
    if (at < 0) return false;
    for (int id : route) {
        const int next = board_.IndexOfId(id);
        if (next < 0 || board_[next].homeLocation) return false;
        const auto& links = board_[at].links;
        if (std::find(links.begin(), links.end(), next) == links.end()) return false;
        at = next;
    }
    return true;
}

// The start goes through IndexOf and may be a home id, but the target must be a real tile id.
// Unknown tiles and pairs without a stored route both give -1.
int GameBoard::RouteLength(int fromId, int toId) const {
    const int a = IndexOf(fromId);
    const int b = board_.IndexOfId(toId);
    if (a < 0 || b < 0) return -1;
    return routeLength_[size_t(a)][size_t(b)];
}

// Plain means neither home, key tile nor tree. Start draws the item tiles from this list, so items
// do not land on tiles that already have a role.
std::vector<int> GameBoard::PlainTileIds() const {
    std::vector<int> ids;
    for (const auto& t : board_.tiles) {
        if (!t.homeLocation && !t.keyLocation && t.tree < 0) ids.push_back(t.idPosition);
    }
    return ids;
}

// ---------------------------------------------------------------------------------------------
// Match

GameMasterMatch::GameMasterMatch(MatchTableSpec spec, GameMasterRules rules,
                                 std::shared_ptr<const GameBoard> board,
                                 std::vector<BotProfile> bots, std::uint64_t seed)
    : spec_(std::move(spec)),
      rules_(rules),
      board_(std::move(board)),
      botPool_(std::move(bots)),
      rng_(seed) {
    // The numbered message fields hold six seats at most, and a match needs two, so a request for
    // 1 becomes 2 and a request for 9 becomes 6.
    spec_.seats = std::clamp(spec_.seats, 2, 6);
}

std::string GameMasterMatch::SeatLabel(const MatchUser& who) const {
    return who.username.empty() ? "?" : who.username;
}

// Queues one state for delivery. An empty target list means everyone, and that meaning has to be
// kept in mind wherever targets are removed. The log line is written before withholding is
// applied, so it shows the intended receivers, not the reduced list.
void GameMasterMatch::Send(std::int64_t op, std::string data, std::vector<std::string> targets,
                           std::string senderUserId) {
    std::string names;
    for (const auto& t : targets) {
        const int s = SeatOf(t);
        names += (names.empty() ? "" : ",") + (s >= 0 ? seats_[size_t(s)].name : t);
    }
    log_.push_back("out op=" + std::to_string(op) + " to=" + (names.empty() ? "*" : names) + " " +
                   data);
    // Withheld members are left out of this one state.
    std::vector<std::string> skipped;
    // Each state that would reach a withheld user uses up one count, whether it is a broadcast or
    // addressed. With a count of 2, the next two such states skip that user and the third arrives.
    for (auto& [user, count] : withheld_) {
        if (count <= 0) continue;
        const bool reaches =
            targets.empty() || std::find(targets.begin(), targets.end(), user) != targets.end();
        if (!reaches) continue;
        --count;
        skipped.push_back(user);
    }
    if (!skipped.empty()) {
        // A broadcast has no list to remove names from, so it is first turned into an explicit
        // list of the human seats that have not left, minus the skipped ones.
        if (targets.empty()) {
            for (const auto& s : seats_) {
                if (!s.bot && !s.left &&
                    std::find(skipped.begin(), skipped.end(), s.userId) == skipped.end())
                    targets.push_back(s.userId);
            }
            if (targets.empty()) return;
        } else {
            std::erase_if(targets, [&](const std::string& t) {
                return std::find(skipped.begin(), skipped.end(), t) != skipped.end();
            });
            // An emptied list must not be queued, because it would be read as a broadcast and
            // reach the very users being withheld.
            if (targets.empty()) return;
        }
    }
    out_.push_back(MatchOut{op, std::move(data), std::move(targets), std::move(senderUserId)});
}

// Records a refused message in the counter, the reason list and the log, without sending anything
// back. Handlers call it before they change any match state, so a rejected message leaves the game
// as it was.
void GameMasterMatch::Reject(const MatchUser& who, std::int64_t op, const std::string& reason) {
    ++rejections_;
    const std::string line =
        "reject op=" + std::to_string(op) + " user=" + SeatLabel(who) + " reason=" + reason;
    reasons_.push_back(reason);
    log_.push_back(line);
    engine::log().info("game master: dropped op {} from {}: {}", op, SeatLabel(who), reason);
}

// States the client sends that have no effect here (ready, a late cancel, test messages).
void GameMasterMatch::Ignore(const MatchUser& who, std::int64_t op) {
    log_.push_back("ignore op=" + std::to_string(op) + " user=" + SeatLabel(who));
    engine::log().info("game master: ignored op {} from {}", op, SeatLabel(who));
}

std::vector<MatchOut> GameMasterMatch::TakeOutgoing() {
    // The exchange hands over the queue and leaves an empty one behind, so each state is delivered
    // to the caller once and in the order it was queued.
    return std::exchange(out_, {});
}

int GameMasterMatch::SeatOf(const std::string& userId) const {
    // Bot seats keep an empty user id, so without this check an empty id would match the first
    // bot.
    if (userId.empty()) return -1;
    for (size_t i = 0; i < seats_.size(); ++i) {
        if (seats_[i].userId == userId) return int(i);
    }
    return -1;
}

bool GameMasterMatch::AllPresent() const {
    // An empty table also counts as all present, since all_of is true for an empty range. Tick
    // therefore tests for seats separately.
    return std::all_of(seats_.begin(), seats_.end(), [](const Seat& x) { return x.connected; });
}

int GameMasterMatch::HumanCount() const {
    return int(std::count_if(seats_.begin(), seats_.end(), [](const Seat& s) { return !s.bot; }));
}

std::string GameMasterMatch::handler() const {
    const int s = SeatOf(handlerUserId_);
    return s >= 0 ? seats_[size_t(s)].name : std::string{};
}

// --- joins and presence ------------------------------------------------------------------------

std::optional<std::string> GameMasterMatch::Join(const MatchUser& who, std::int64_t nowMs) {
    // Returns nothing when the user is accepted and a refusal text otherwise. The order of the
    // checks matters: a user who already has a seat is accepted before the phase and capacity
    // checks, so a returning player can rejoin a running or full match, but not an ended one.
    log_.push_back("t=" + std::to_string(nowMs) + " join " + SeatLabel(who));
    if (phase_ == Phase::Ended) return std::string("Match not found");
    if (SeatOf(who.userId) >= 0) return std::nullopt;
    if (phase_ != Phase::Waiting) return std::string("match started");
    if (int(seats_.size()) >= spec_.seats) return std::string("table full");
    // The test ignores case and looks anywhere in the name, so "Robot7" is refused too. Names of
    // the form bot1 are what Start gives to bots once its pool runs out.
    if (Lower(who.username).find("bot") != std::string::npos) {
        return std::string("user name not allowed");
    }
    Seat seat;
    seat.userId = who.userId;
    seat.name = who.username;
    seat.skinJson = who.skinJson;
    seat.turnPass = rules_.turnPasses;
    // Present only once the presence arrives: the joiner is no member before that, and op 0
    // must reach it.
    seat.connected = false;
    seats_.push_back(std::move(seat));
    // The fill timer starts with the first player and is not restarted by later ones. The value -1
    // means nobody is waiting, and it is restored when the last waiting seat is removed.
    if (firstJoin_ < 0) firstJoin_ = nowMs;
    return std::nullopt;
}

// Before the start, a departure frees the seat and an arrival may start the match. Once the match
// runs, a departure only marks the seat as disconnected: it keeps its place, its turn and its
// score, and may come back.
void GameMasterMatch::Presence(const MatchUser& who, bool joined, std::int64_t nowMs) {
    log_.push_back("t=" + std::to_string(nowMs) + (joined ? " here " : " gone ") + SeatLabel(who));
    const int s = SeatOf(who.userId);
    if (s < 0 || phase_ == Phase::Ended) return;
    if (phase_ == Phase::Waiting) {
        if (!joined) {
            seats_.erase(seats_.begin() + s);
            if (seats_.empty()) firstJoin_ = -1;
            return;
        }
        seats_[size_t(s)].connected = true;
        // The match is due when the table is full or the fill time has passed. A full table still
        // waits for AllPresent, so the last arrival is what starts it.
        const bool due = int(seats_.size()) == spec_.seats || nowMs >= firstJoin_ + rules_.fillMs;
        if (due && AllPresent()) Start(nowMs);
        return;
    }
    seats_[size_t(s)].connected = joined;
    if (!joined && who.userId == handlerUserId_) PickHandler(nowMs);
    // This covers a bot match that had no connected player left to act for the bots: the next one
    // to arrive takes over.
    if (joined && handlerUserId_.empty()) PickHandler(nowMs);
}

// Chooses the player whose client acts for the bots: the first human in seat order who is
// connected and in play. Without bots, or without such a player, the id becomes empty. An existing
// handler can be replaced by an earlier seat when this runs again.
void GameMasterMatch::PickHandler(std::int64_t nowMs) {
    (void)nowMs;
    const bool anyBot =
        std::any_of(seats_.begin(), seats_.end(), [](const Seat& s) { return s.bot; });
    std::string next;
    if (anyBot) {
        for (const auto& s : seats_) {
            if (!s.bot && s.InPlay() && s.connected) {
                next = s.userId;
                break;
            }
        }
    }
    // Stopping when nothing changed prevents the current handler from being told to play the same
    // bot turn twice.
    if (next == handlerUserId_) return;
    handlerUserId_ = next;
    // A new handler only needs a message of its own when a bot is on turn right now. It then gets
    // the running turn with the bot's dice and memories, so that it can carry on; otherwise the
    // next bot turn names the handler anyway.
    if (next.empty() || phase_ != Phase::Running || turn_ < 0 || !seats_[size_t(turn_)].bot) {
        return;
    }
    const Seat& bot = seats_[size_t(turn_)];
    forest::MatchMessageTurnBot rec;
    rec.Turn = bot.name;
    rec.Dice1 = dice1();
    rec.Dice2 = dice2();
    rec.Memories = bot.seen;
    rec.BotUserHandle = handler();
    rec.Sender = bot.name;
    rec.TurnPass = bot.turnPass;
    rec.allTurnNumber = allTurnNumber_;
    Send(MatchOpCode::BotTurn, forest::MatchMessageTurnBot::ToJson(rec), {next});
}

// --- start and turns ---------------------------------------------------------------------------

void GameMasterMatch::Tick(std::int64_t nowMs) {
    // Drives everything that depends on time: the delayed start while waiting and the turn timeout
    // while running. At most one turn is ended per call, because the next turn gets a fresh
    // deadline counted from nowMs.
    if (phase_ == Phase::Waiting) {
        // A joiner whose presence is still on the way starts the match on arrival instead:
        // it is no member yet and would miss op 0.
        if (firstJoin_ >= 0 && nowMs >= firstJoin_ + rules_.fillMs && !seats_.empty() &&
            AllPresent()) {
            Start(nowMs);
        }
        return;
    }
    if (phase_ == Phase::Running && nowMs >= deadline_) {
        log_.push_back("t=" + std::to_string(nowMs) + " timeout " + seats_[size_t(turn_)].name);
        EndTurn(nowMs, true);
    }
}

// Fills the seats, deals, charges the fees and announces the first turn. The bot names go out
// before the start state. The first turn is set up here and not in BeginTurn, because the start
// state already carries its dice and turn number.
void GameMasterMatch::Start(std::int64_t nowMs) {
    // Bots take the empty seats.
    std::vector<BotProfile> pool = botPool_;
    // Works on a shuffled copy, so botPool_ keeps its order. Given the same seed and the same
    // calls, the generator yields the same bots, deal and dice.
    std::shuffle(pool.begin(), pool.end(), rng_);
    std::vector<std::string> botNames;
    int extra = 1;
    while (int(seats_.size()) < spec_.seats) {
        BotProfile p;
        // Names must be unique at the table, since messages identify seats by name. Pool entries
        // whose name is in use are dropped, and the numbered fallback counts on until it finds a
        // free one.
        const auto taken = [&](const std::string& name) {
            return std::any_of(seats_.begin(), seats_.end(),
                               [&](const Seat& s) { return s.name == name; });
        };
        while (!pool.empty() && taken(pool.back().name)) pool.pop_back();
        if (!pool.empty()) {
            p = pool.back();
            pool.pop_back();
        } else {
            do p.name = "bot" + std::to_string(extra++);
            while (taken(p.name));
        }
        // The user id stays empty for a bot. SeatOf, Send and the result code rely on that to keep
        // bots apart from players.
        Seat seat;
        seat.bot = true;
        seat.name = p.name;
        seat.turnPass = rules_.turnPasses;
        seat.skinJson = nlohmann::json{
            {"Dice", p.dice},
            {"Pet", p.pet},
            {"Skin", p.skin},
            {"Suit", p.suit},
            {"Avatar",
             p.avatar}}.dump();
        seats_.push_back(std::move(seat));
        botNames.push_back(p.name);
    }
    if (!botNames.empty()) {
        forest::MatchMessageBotInfo info;
        // Five slots are enough: at most six seats exist and at least one is taken by a human when
        // a match starts.
        const std::array<Text forest::MatchMessageBotInfo::*, 5> slots{
            &forest::MatchMessageBotInfo::bot1, &forest::MatchMessageBotInfo::bot2,
            &forest::MatchMessageBotInfo::bot3, &forest::MatchMessageBotInfo::bot4,
            &forest::MatchMessageBotInfo::bot5};
        for (size_t i = 0; i < botNames.size() && i < slots.size(); ++i) {
            info.*slots[i] = botNames[i];
        }
        Send(MatchOpCode::BotInfo, forest::MatchMessageBotInfo::ToJson(info));
    }

    // The deal.
    image_.resize(kImages);
    box_.resize(kImages);
    std::iota(image_.begin(), image_.end(), 0);
    std::iota(box_.begin(), box_.end(), 0);
    // image_ is the order in which images are sought, and currentImage_ points into it. box_ says
    // which image lies under each tree. If box_[3] is 8, a seat that lands on tree 3 sees image 8.
    std::shuffle(image_.begin(), image_.end(), rng_);
    std::shuffle(box_.begin(), box_.end(), rng_);
    // Each forced list replaces its shuffled one only if it has exactly kImages entries, so a test
    // can fix one and leave the other random. The values themselves are not checked. The shuffles
    // have already run, so the later random draws do not shift.
    if (forcedDeal_) {
        if (forcedDeal_->first.size() == size_t(kImages)) image_ = forcedDeal_->first;
        if (forcedDeal_->second.size() == size_t(kImages)) box_ = forcedDeal_->second;
        forcedDeal_.reset();
    }
    std::vector<int> plain = board_->PlainTileIds();
    std::shuffle(plain.begin(), plain.end(), rng_);
    // A board with fewer plain tiles than kEventItems simply gets fewer items.
    plain.resize(std::min(plain.size(), size_t(kEventItems)));
    items_ = plain;

    phase_ = Phase::Running;
    // Only human seats pay, and event tables charge nothing. The fee is queued as a negative
    // wallet change for the caller to collect.
    if (!spec_.event && spec_.fee > 0) {
        for (const auto& s : seats_) {
            if (!s.bot) wallet_.emplace_back(s.userId, -spec_.fee);
        }
    }
    PickHandler(nowMs);
    allTurnNumber_ = 1;
    turn_ = 0;
    const auto [d1, d2] = RollDice();
    dice1_ = d1;
    dice2_ = d2;
    dice1Left_ = dice2Left_ = true;
    moved_ = false;
    if (d1 == d2) ++seats_[0].doubles;
    // The opening turn gets the intro time on top. With 5000 ms of intro, 20000 ms of turn and
    // 2000 ms of grace, it expires 27000 ms after the start.
    deadline_ = nowMs + rules_.introMs + rules_.turnMs + rules_.graceMs;

    forest::MatchMessageStartGame rec;
    const auto skins = Skins<forest::MatchMessageStartGame>();
    std::vector<std::string> pos;
    for (size_t i = 0; i < seats_.size(); ++i) {
        const Seat& s = seats_[i];
        // Parsing is told not to throw. Malformed text gives a value that is no object, so the
        // loop below fills every key with an empty string and the match still starts.
        nlohmann::json look =
            nlohmann::json::parse(s.skinJson.empty() ? "{}" : s.skinJson, nullptr, false);
        nlohmann::json skin = nlohmann::json::object();
        for (const char* k : {"Dice", "Pet", "Skin", "Suit", "Avatar"}) {
            skin[k] = look.is_object() && look.contains(k) && look[k].is_string()
                          ? look[k].get<std::string>()
                          : std::string{};
        }
        // Each seat's field is itself JSON text placed in a string, so a receiver has to parse it
        // a second time.
        rec.*skins[i] = nlohmann::json{{"name", s.name}, {"skin", skin}}.dump();
        pos.push_back(s.name);
    }
    rec.Table = spec_.table;
    rec.Coin = spec_.event ? 0 : spec_.fee;
    rec.Image = image_;
    rec.Box = box_;
    rec.Items = items_;
    rec.Pos = pos;
    rec.Turn = seats_[0].name;
    rec.CurrentImageNumber = 0;
    rec.Dice1 = dice1_;
    rec.Dice2 = dice2_;
    rec.BotUserHandle = handler();
    rec.allTurnNumber = allTurnNumber_;
    log_.push_back("t=" + std::to_string(nowMs) + " start");
    Send(MatchOpCode::Start, forest::MatchMessageStartGame::ToJson(rec));
}

// Forced pairs are used up first, in the order given, and only then does the random generator take
// over. Every turn takes one pair, including the opening one.
std::pair<int, int> GameMasterMatch::RollDice() {
    if (!forcedDice_.empty()) {
        const auto d = forcedDice_.front();
        forcedDice_.erase(forcedDice_.begin());
        return d;
    }
    std::uniform_int_distribution<int> die(1, 6);
    const int a = die(rng_);
    const int b = die(rng_);
    return {a, b};
}

// Searches forward with wrap-around. With 4 seats and from = 3 it tries 0, 1, 2 and then 3 itself,
// so a lone remaining seat is returned again. The result is -1 only if nobody is in play.
int GameMasterMatch::NextSeat(int from) const {
    const int n = int(seats_.size());
    for (int k = 1; k <= n; ++k) {
        const int s = (from + k) % n;
        if (seats_[size_t(s)].InPlay()) return s;
    }
    return -1;
}

// Closes the current turn and passes it on. The missed flag is set by the timeout in Tick; a turn
// completed by a move or a guess leaves it false.
void GameMasterMatch::EndTurn(std::int64_t nowMs, bool missed) {
    const int ended = turn_;
    Seat& seat = seats_[size_t(ended)];
    bool removed = false;
    // A timeout costs a pass only if a human did nothing at all in the turn. Someone who used one
    // die and then ran out of time loses the rest of the turn but no pass. At zero passes the seat
    // is out of play, though its player still receives states.
    if (missed && !moved_ && !seat.bot && seat.InPlay()) {
        --seat.turnPass;
        if (seat.turnPass <= 0) {
            seat.turnPass = 0;
            seat.out = true;
            seat.position = 1;
            removed = true;
        }
    }
    if (removed) {
        // The handler has to be replaced before the next turn is announced, because a bot turn
        // message names the handler.
        if (seat.userId == handlerUserId_) PickHandler(nowMs);
        if (CheckLastStanding(nowMs, ended)) return;
    }
    // BeginTurn uses the index without checking it. It is valid here: either the ended seat is
    // still in play, or CheckLastStanding has just confirmed that more than one seat is.
    BeginTurn(NextSeat(ended), nowMs, false);
}

void GameMasterMatch::BeginTurn(int seatIndex, std::int64_t nowMs, bool first) {
    // The seat that just played must be remembered before turn_ is overwritten, since the message
    // reports its name and remaining passes as the sender's.
    const int ended = turn_;
    turn_ = seatIndex;
    const auto [d1, d2] = RollDice();
    dice1_ = d1;
    dice2_ = d2;
    dice1Left_ = dice2Left_ = true;
    moved_ = false;
    ++allTurnNumber_;
    Seat& seat = seats_[size_t(seatIndex)];
    if (d1 == d2) ++seat.doubles;
    deadline_ = nowMs + rules_.turnMs + rules_.graceMs + (first ? rules_.introMs : 0);
    const Seat& prev = seats_[size_t(ended)];
    // A bot's turn uses a different state that also carries the bot's memories and the handler's
    // name, so that the chosen client can play for it.
    if (seat.bot) {
        forest::MatchMessageTurnBot rec;
        rec.Turn = seat.name;
        rec.Dice1 = d1;
        rec.Dice2 = d2;
        rec.Memories = seat.seen;
        rec.BotUserHandle = handler();
        rec.Sender = prev.name;
        rec.TurnPass = prev.turnPass;
        rec.allTurnNumber = allTurnNumber_;
        Send(MatchOpCode::TurnWithBots, forest::MatchMessageTurnBot::ToJson(rec));
    } else {
        forest::MatchMessageTurn rec;
        rec.Turn = seat.name;
        rec.Dice1 = d1;
        rec.Dice2 = d2;
        rec.Sender = prev.name;
        rec.TurnPass = prev.turnPass;
        rec.allTurnNumber = allTurnNumber_;
        Send(MatchOpCode::Turn, forest::MatchMessageTurn::ToJson(rec));
    }
}

// A removal or departure may leave one seat, or only bots, in play.
bool GameMasterMatch::CheckLastStanding(std::int64_t nowMs, int removedSeat) {
    // Ends the match if too few seats remain, and returns true if it did, in which case the caller
    // must not begin another turn. Two bots and one human may play on; if that human goes, the
    // match ends without a result, whereas a single remaining human wins through Finish.
    int inPlay = 0, humansInPlay = 0;
    for (const auto& s : seats_) {
        if (!s.InPlay()) continue;
        ++inPlay;
        if (!s.bot) ++humansInPlay;
    }
    if (inPlay > 1 && humansInPlay > 0) return false;
    // A seat removed for missed turns is announced here, because no further turn message will
    // follow to show its passes at zero. Leaving players pass -1, as OnLeave has already told the
    // others.
    if (removedSeat >= 0) {
        const Seat& r = seats_[size_t(removedSeat)];
        forest::MatchMessageTurn rec;
        rec.Turn = seats_[size_t(turn_)].name;
        rec.Dice1 = dice1();
        rec.Dice2 = dice2();
        rec.Sender = r.name;
        rec.TurnPass = r.turnPass;
        rec.allTurnNumber = allTurnNumber_;
        Send(MatchOpCode::Kicked, forest::MatchMessageTurn::ToJson(rec));
    }
    if (humansInPlay == 0) {
        log_.push_back("t=" + std::to_string(nowMs) + " end without result");
        phase_ = Phase::Ended;
        return true;
    }
    Finish(nowMs);
    return true;
}

// --- received states ---------------------------------------------------------------------------

bool GameMasterMatch::IsTurnOwner(const MatchUser& who) const {
    if (phase_ != Phase::Running || turn_ < 0) return false;
    const Seat& seat = seats_[size_t(turn_)];
    // Bots have no connection of their own, so during a bot's turn only the handler may act. With
    // no handler, nobody can, and the turn runs until its deadline.
    if (seat.bot) return !handlerUserId_.empty() && who.userId == handlerUserId_;
    return who.userId == seat.userId;
}

void GameMasterMatch::State(const MatchUser& who, std::int64_t op, const std::string& data,
                            std::int64_t nowMs) {
    // Expired time is settled before the message is looked at. A move that arrives after the
    // deadline is therefore judged against the next turn and normally fails the owner check.
    Tick(nowMs);
    log_.push_back("t=" + std::to_string(nowMs) + " in " + SeatLabel(who) +
                   " op=" + std::to_string(op) + " " + data);
    if (phase_ == Phase::Ended) return Reject(who, op, "match ended");
    const int seat = SeatOf(who.userId);
    if (seat < 0) return Reject(who, op, "not seated");
    // The handlers parse their data before changing any state, so a parse error caught here can be
    // turned into a rejection with nothing to undo.
    try {
        switch (op) {
            case MatchOpCode::Move:
                return OnMove(who, data, nowMs);
            case MatchOpCode::Guess:
                return OnGuess(who, data, false, nowMs);
            case MatchOpCode::BotGuess:
                return OnGuess(who, data, true, nowMs);
            case MatchOpCode::Leave:
                return OnLeave(who, nowMs);
            case MatchOpCode::BackToGame:
                return Send(MatchOpCode::BackToGame, BackToGameFor(who.userId, nowMs),
                            {who.userId});
            case MatchOpCode::Resync:
                return Send(MatchOpCode::Resync, ResyncFor(nowMs), {who.userId});
            case MatchOpCode::Rank:
                return Send(MatchOpCode::Rank, RankJson(), {who.userId});
            case MatchOpCode::Emoji:
            case MatchOpCode::QuickText:
            case MatchOpCode::Text:
            case MatchOpCode::Sticker:
                return OnChat(who, op, data);
            case MatchOpCode::CancelMatchmaking:
                if (phase_ != Phase::Waiting) return Ignore(who, op);
                // The seat is gone before the confirmation is sent, so the user is addressed by id
                // and not through the seat list. Erasing shifts the later seats, which is harmless
                // only because no turn exists yet.
                seats_.erase(seats_.begin() + seat);
                if (seats_.empty()) firstJoin_ = -1;
                return Send(MatchOpCode::CancelMatchmaking, "", {who.userId});
            case MatchOpCode::Start:
            case MatchOpCode::Custom:
                return Ignore(who, op);
            default:
                return Reject(who, op, "unknown op");
        }
    } catch (const forest::MatchParseError& e) {
        Reject(who, op, std::string("unparsable: ") + e.what());
    }
}

// Checks a move completely, then applies it, echoes it to everyone and ends the turn if nothing is
// left to do. For a bot the sender is the handler, but the seat moved is the one on turn.
void GameMasterMatch::OnMove(const MatchUser& who, const std::string& data, std::int64_t nowMs) {
    const std::int64_t op = MatchOpCode::Move;
    if (phase_ != Phase::Running) return Reject(who, op, "not running");
    if (!IsTurnOwner(who)) return Reject(who, op, "not the turn owner");
    if (!dice1Left_ && !dice2Left_) return Reject(who, op, "no die left");
    const auto m = forest::MatchMessageMove::Parse(data);
    Seat& seat = seats_[size_t(turn_)];
    const int from = Id(seat.position);
    // A double counts only while both dice are unused. After one 4 of a 4-4 has been walked, the
    // other is an ordinary die.
    const bool doubleLeft = dice1Left_ && dice2Left_ && dice1_ == dice2_;
    // The message has no explicit type. A nonzero die is a walk with a route, die 0 without a
    // route is a jump to a tree, and die 0 with an empty route is a jump to a key tile.
    enum class Kind { Die, Jump, KeyDouble } kind;
    if (m.Dice != 0) {
        kind = Kind::Die;
        const bool usable = (dice1Left_ && m.Dice == dice1_) || (dice2Left_ && m.Dice == dice2_);
        if (!usable) return Reject(who, op, "die not available");
        // The length must equal a die from 1 to 6, so the route is known not to be empty when its
        // last entry is read below.
        if (!m.IdPos || int(m.IdPos->size()) != m.Dice) return Reject(who, op, "route length");
        if (m.Steps != m.Dice) return Reject(who, op, "steps");
        if (m.IdPos->back() != m.Position) return Reject(who, op, "route end");
        const auto& lit = board_->Reach(from, m.Dice);
        // A target in the precomputed table is enough. For other targets the route sent by the
        // client is checked step by step.
        if (!lit.contains(m.Position) && !board_->IsLinkedWalk(from, *m.IdPos)) {
            return Reject(who, op, "tile not reachable");
        }
    } else if (!m.IdPos) {
        kind = Kind::Jump;
        if (!doubleLeft) return Reject(who, op, "jump without a double");
        if (!board_->IsTree(m.Position)) return Reject(who, op, "jump off a tree");
    } else {
        kind = Kind::KeyDouble;
        if (!m.IdPos->empty()) return Reject(who, op, "route without a die");
        if (!doubleLeft) return Reject(who, op, "key tile without a double");
        if (!board_->IsKey(m.Position)) return Reject(who, op, "not a key tile");
    }

    // Apply.
    moved_ = true;
    if (kind == Kind::Die) {
        // With equal dice the first is spent first. On a 4-4 the first walk of 4 clears dice1Left_
        // and the second clears dice2Left_.
        if (dice1Left_ && m.Dice == dice1_) {
            dice1Left_ = false;
        } else {
            dice2Left_ = false;
        }
    }
    const bool onKey = board_->IsKey(m.Position);
    // Both jumps cost the whole double, and arriving on a key tile forfeits an unused die, since
    // the seat must now guess.
    if (kind != Kind::Die || onKey) dice1Left_ = dice2Left_ = false;
    seat.position = m.Position;
    std::optional<std::string> kickName;
    // At most one seat is sent home per move, the first match in seat order. The player on turn is
    // skipped because its own position has already been updated.
    for (size_t i = 0; i < seats_.size(); ++i) {
        Seat& other = seats_[i];
        if (int(i) == turn_ || !other.InPlay() || other.position != m.Position) continue;
        other.position = 1;
        ++seat.kicks;
        kickName = other.name;
        break;
    }
    if (const int tree = board_->TreeAt(m.Position); tree >= 0) {
        // Visiting the same tree again adds the image again. This does no harm, as the memories
        // are only searched for whether an image is present.
        seat.seen.push_back(box_[size_t(tree)]);
    }
    if (std::erase(items_, m.Position) > 0) ++seat.items;
    const bool dieLeft = dice1Left_ || dice2Left_;
    // The turn stays open for a second die or for a guess. With dice 3 and 5, walking 3 to a plain
    // tile leaves the 5; if the 3 ends on a key tile, no die is left but the turn still waits for
    // the guess. Either way the clock starts afresh.
    const bool more = dieLeft || onKey;
    if (more) deadline_ = nowMs + rules_.turnMs + rules_.graceMs;

    forest::MatchMessageMoveBack echo;
    echo.Position = m.Position;
    echo.Dice = m.Dice;
    echo.TurnTime = more ? rules_.turnMs / 1000 : 0;
    echo.Turn = seat.name;
    echo.Kick = kickName.has_value();
    echo.KickName = kickName;
    echo.Sender = seat.name;
    echo.Dice1 = dice1();
    echo.Dice2 = dice2();
    echo.IdPos = m.IdPos;
    echo.BotUserHandle = handler();
    echo.Steps = m.Steps;
    echo.allTurnNumber = allTurnNumber_;
    Send(MatchOpCode::Move, forest::MatchMessageMoveBack::ToJson(echo), {},
         seat.bot ? std::string{} : seat.userId);
    // The echo has to be queued before this, so that clients see the move before the next turn
    // begins.
    if (!more) EndTurn(nowMs, false);
}

void GameMasterMatch::OnGuess(const MatchUser& who, const std::string& data, bool bot,
                              std::int64_t nowMs) {
    const std::int64_t op = bot ? MatchOpCode::BotGuess : MatchOpCode::Guess;
    if (phase_ != Phase::Running) return Reject(who, op, "not running");
    if (!IsTurnOwner(who)) return Reject(who, op, "not the turn owner");
    Seat& seat = seats_[size_t(turn_)];
    // The two guess codes are not interchangeable: a handler must not answer for a bot with a
    // chosen image, nor let the server choose in its own turn.
    if (seat.bot != bot) return Reject(who, op, bot ? "not a bot's turn" : "a bot's turn");
    if (!board_->IsKey(seat.position)) return Reject(who, op, "not on a key tile");
    if (currentImage_ >= kImages) return Reject(who, op, "deck empty");
    const int sought = image_[size_t(currentImage_)];
    int guess = 0;
    if (bot) {
        (void)forest::MatchMessageEmpty::Parse(data.empty() ? "{}" : data);
        // The server decides a bot's guess. A bot that has seen the sought image is right;
        // otherwise it picks evenly among the images it has not seen. After 3 different wrong
        // images, its chance is 1 in kImages - 3.
        if (Contains(seat.seen, sought)) {
            guess = sought;
        } else {
            std::vector<int> unseen;
            for (int i = 0; i < kImages; ++i) {
                if (!Contains(seat.seen, i)) unseen.push_back(i);
            }
            // The list cannot be empty as long as the deal holds images 0 to kImages - 1, because
            // the sought one is itself unseen here. An empty list would make size() - 1 wrap
            // around.
            guess = unseen[std::uniform_int_distribution<size_t>(0, unseen.size() - 1)(rng_)];
        }
    } else {
        guess = forest::MatchMessageGuess::Parse(data).Guess;
        if (guess < 0 || guess >= kImages) return Reject(who, op, "no such image");
    }
    const bool right = guess == sought;
    moved_ = true;
    // A right answer moves the shared deck on for everyone and leaves the seat where it stands. A
    // wrong one sends the seat home and keeps the same image sought.
    if (right) {
        ++seat.trueAnswers;
        ++currentImage_;
    } else {
        ++seat.falseAnswers;
        seat.position = 1;
    }
    forest::MatchMessagekeyHandler rec;
    rec.CurrentImageNumber = currentImage_;
    rec.Guess = right;
    rec.ImageNumber = guess;
    rec.TrueAnswer = seat.trueAnswers;
    rec.Sender = seat.name;
    Send(op, forest::MatchMessagekeyHandler::ToJson(rec), {}, bot ? std::string{} : seat.userId);
    // The match ends when this seat has enough right answers or when the last image has been
    // found, even if nobody reached the target.
    if (seat.trueAnswers >= rules_.cardsToWin || currentImage_ >= kImages) return Finish(nowMs);
    EndTurn(nowMs, false);
}

void GameMasterMatch::OnLeave(const MatchUser& who, std::int64_t nowMs) {
    const std::int64_t op = MatchOpCode::Leave;
    const int s = SeatOf(who.userId);
    if (phase_ != Phase::Running) return Reject(who, op, "not running");
    Seat& seat = seats_[size_t(s)];
    if (seat.left) return Reject(who, op, "already left");
    Send(MatchOpCode::Leave, "", {who.userId});
    // This has to be read before left is set. A seat already out of play only says goodbye: its
    // going changes neither the number of seats in play nor the turn.
    const bool wasInPlay = seat.InPlay();
    seat.left = true;
    seat.position = 1;
    std::vector<std::string> rest;
    for (const auto& o : seats_) {
        if (!o.bot && o.userId != who.userId) rest.push_back(o.userId);
    }
    if (!rest.empty()) Send(MatchOpCode::PlayerLeft, seat.name, rest);
    // If the leaver was acting for a bot on turn, this gives the running turn to another client
    // straight away.
    if (who.userId == handlerUserId_) PickHandler(nowMs);
    if (!wasInPlay) return;
    if (CheckLastStanding(nowMs, -1)) return;
    // The turn only moves on if the leaver held it. It bypasses EndTurn, so no pass is deducted.
    if (turn_ == s) BeginTurn(NextSeat(s), nowMs, false);
}

void GameMasterMatch::OnChat(const MatchUser& who, std::int64_t op, const std::string& data) {
    // An optional hook set by the test may refuse a message by returning a reason; without it,
    // chat goes straight through.
    if (chatCheck)
        if (auto why = chatCheck(who, op, data)) return Reject(who, op, *why);
    std::string body;
    if (op == MatchOpCode::Text) {
        auto rec = forest::MatchMessageText::Parse(data);
        // The sender is overwritten with the name of the connected user, so a client cannot speak
        // under another name.
        rec.Sender = who.username;
        body = forest::MatchMessageText::ToJson(rec);
    } else {
        auto rec = forest::MatchMessageEmoji::Parse(data);
        rec.Sender = who.username;
        body = forest::MatchMessageEmoji::ToJson(rec);
    }
    Send(op, std::move(body), {}, who.userId);
}

// --- end ---------------------------------------------------------------------------------------

void GameMasterMatch::Finish(std::int64_t nowMs) {
    // Ranks the seats still in play, sends each remaining human a personal result and closes the
    // match. Seats removed for missed turns are not ranked but are still told that they lost;
    // players who left get nothing.
    std::vector<int> order;
    for (size_t i = 0; i < seats_.size(); ++i) {
        if (seats_[i].InPlay()) order.push_back(int(i));
    }
    // Score-board order: right guesses, captures, fewer wrong guesses, fewer doubles.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Seat& x = seats_[size_t(a)];
        const Seat& y = seats_[size_t(b)];
        if (x.trueAnswers != y.trueAnswers) return x.trueAnswers > y.trueAnswers;
        if (x.kicks != y.kicks) return x.kicks > y.kicks;
        if (x.falseAnswers != y.falseAnswers) return x.falseAnswers < y.falseAnswers;
        return x.doubles < y.doubles;
    });
    // Six seats give three winners, three to five seats give two, and two seats give one. An event
    // has a single winner. This also keeps the list within the three winner fields used below.
    int places = spec_.seats >= 6 ? 3 : spec_.seats >= 3 ? 2 : 1;
    if (spec_.event) places = 1;
    order.resize(std::min(order.size(), size_t(places)));
    const std::int64_t op = spec_.event        ? MatchOpCode::EventResult
                            : spec_.seats <= 2 ? MatchOpCode::Result
                                               : MatchOpCode::Places;
    const std::array<Text forest::MatchMessageWining::*, 3> winners{
        &forest::MatchMessageWining::WinerId1, &forest::MatchMessageWining::WinerId2,
        &forest::MatchMessageWining::WinerId3};
    for (const auto& s : seats_) {
        if (s.bot || s.left) continue;
        forest::MatchMessageWining rec;
        for (size_t k = 0; k < order.size(); ++k) rec.*winners[k] = seats_[size_t(order[k])].name;
        const auto placed = std::find_if(order.begin(), order.end(), [&](int i) {
            return seats_[size_t(i)].userId == s.userId;
        });
        if (placed == order.end()) {
            rec.LoserId1 = s.name;
            rec.Reward = 0;
        } else {
            const size_t place = size_t(placed - order.begin());
            // A prize list shorter than the number of places pays nothing for the places it does
            // not cover, and only a positive reward becomes a wallet change.
            rec.Reward = !spec_.event && place < spec_.prizes.size() ? spec_.prizes[place] : 0;
            if (rec.Reward > 0) wallet_.emplace_back(s.userId, rec.Reward);
        }
        MatchEndSeat end;
        end.userId = s.userId;
        end.table = spec_.table;
        end.seats = spec_.seats;
        end.event = spec_.event;
        // Places count from 1 here, and 0 means the player was not among the winners.
        end.place = placed == order.end() ? 0 : int(placed - order.begin()) + 1;
        end.trueAnswers = s.trueAnswers;
        end.falseAnswers = s.falseAnswers;
        end.kicks = s.kicks;
        end.doubles = s.doubles;
        end.items = s.items;
        end.prize = rec.Reward;
        ended_.push_back(std::move(end));
        Send(op, forest::MatchMessageWining::ToJson(rec), {s.userId});
    }
    log_.push_back("t=" + std::to_string(nowMs) + " end");
    phase_ = Phase::Ended;
}

// --- restore states ----------------------------------------------------------------------------

int GameMasterMatch::TurnTimeLeft(std::int64_t nowMs) const {
    if (phase_ != Phase::Running) return 0;
    // The grace time is hidden from clients, so they see zero while late messages are still
    // accepted. Partial seconds round up: 2001 ms left gives 3 and 1 ms gives 1. In the opening
    // turn the intro time is included.
    const std::int64_t left = deadline_ - rules_.graceMs - nowMs;
    return left <= 0 ? 0 : int((left + 999) / 1000);
}

// Builds the full restore state for one user, including the deal, the looks and that user's own
// memories. While the match is still waiting, only the seats and table data are filled, because
// there is no turn to index yet.
std::string GameMasterMatch::BackToGameFor(const std::string& userId, std::int64_t nowMs) const {
    using R = forest::MatchMessageBackToGame;
    R rec;
    std::vector<std::string> pos;
    for (size_t i = 0; i < seats_.size() && i < 6; ++i) {
        const Seat& s = seats_[i];
        rec.*Users<R>()[i] = s.name;
        rec.*TurnPasses<R>()[i] = s.turnPass;
        rec.*TrueAnswers<R>()[i] = s.trueAnswers;
        rec.*Positions<R>()[i] = s.position;
        rec.*Exits<R>()[i] = s.left ? 1 : 0;
        nlohmann::json look =
            nlohmann::json::parse(s.skinJson.empty() ? "{}" : s.skinJson, nullptr, false);
        nlohmann::json skin = nlohmann::json::object();
        for (const char* k : {"Dice", "Pet", "Skin", "Suit", "Avatar"}) {
            skin[k] = look.is_object() && look.contains(k) && look[k].is_string()
                          ? look[k].get<std::string>()
                          : std::string{};
        }
        rec.*Skins<R>()[i] = nlohmann::json{{"name", s.name}, {"skin", skin}}.dump();
        pos.push_back(s.name);
    }
    rec.Table = spec_.table;
    rec.Coin = spec_.event ? 0 : spec_.fee;
    rec.Pos = pos;
    if (phase_ == Phase::Running) {
        const Seat& t = seats_[size_t(turn_)];
        rec.Image = image_;
        rec.Box = box_;
        rec.Items = items_;
        rec.Turn = t.name;
        rec.TurnTime = TurnTimeLeft(nowMs);
        rec.CurrentImageNumber = currentImage_;
        rec.Dice1 = dice1();
        rec.Dice2 = dice2();
        // The bot's memories are included only during its turn, when the returning client may have
        // to act for it.
        if (t.bot) {
            rec.BotUserHandle = handler();
            rec.MemoriesBot = t.seen;
        }
        const int me = SeatOf(userId);
        if (me >= 0) rec.MemoriesMe = seats_[size_t(me)].seen;
    }
    rec.allTurnNumber = allTurnNumber_;
    return R::ToJson(rec);
}

// A lighter restore state than BackToGameFor: it leaves out the deal, the items, the looks and the
// personal memories. It therefore does not depend on who asks and needs no user id.
std::string GameMasterMatch::ResyncFor(std::int64_t nowMs) const {
    using R = forest::MatchMessageBackToGamePing;
    R rec;
    std::vector<std::string> pos;
    for (size_t i = 0; i < seats_.size() && i < 6; ++i) {
        const Seat& s = seats_[i];
        rec.*Users<R>()[i] = s.name;
        rec.*TurnPasses<R>()[i] = s.turnPass;
        rec.*TrueAnswers<R>()[i] = s.trueAnswers;
        rec.*Positions<R>()[i] = s.position;
        rec.*Exits<R>()[i] = s.left ? 1 : 0;
        pos.push_back(s.name);
    }
    rec.Pos = pos;
    if (phase_ == Phase::Running) {
        const Seat& t = seats_[size_t(turn_)];
        rec.Turn = t.name;
        rec.TurnTime = TurnTimeLeft(nowMs);
        rec.CurrentImageNumber = currentImage_;
        rec.Dice1 = dice1();
        rec.Dice2 = dice2();
        if (t.bot) {
            rec.BotUserHandle = handler();
            rec.MemoriesBot = t.seen;
        }
    }
    rec.allTurnNumber = allTurnNumber_;
    return R::ToJson(rec);
}

// Sends the counters that Finish ranks by, in seat order and unsorted, so ordering them is left to
// the receiver.
std::string GameMasterMatch::RankJson() const {
    using R = forest::MatchMessageRank;
    R rec;
    const Six<R, Text> users = Users<R>();
    const Six<R, int> kicks{&R::PlayerKick1, &R::PlayerKick2, &R::PlayerKick3,
                            &R::PlayerKick4, &R::PlayerKick5, &R::PlayerKick6};
    const Six<R, int> falses{&R::FalseAnswer1, &R::FalseAnswer2, &R::FalseAnswer3,
                             &R::FalseAnswer4, &R::FalseAnswer5, &R::FalseAnswer6};
    const Six<R, int> doubles{&R::DoubleDice1, &R::DoubleDice2, &R::DoubleDice3,
                              &R::DoubleDice4, &R::DoubleDice5, &R::DoubleDice6};
    for (size_t i = 0; i < seats_.size() && i < 6; ++i) {
        const Seat& s = seats_[i];
        rec.*users[i] = s.name;
        rec.*kicks[i] = s.kicks;
        rec.*TrueAnswers<R>()[i] = s.trueAnswers;
        rec.*falses[i] = s.falseAnswers;
        rec.*doubles[i] = s.doubles;
        rec.*Exits<R>()[i] = s.left ? 1 : 0;
    }
    return R::ToJson(rec);
}

// --- test hooks --------------------------------------------------------------------------------

void GameMasterMatch::ForceDice(std::vector<std::pair<int, int>> dice) {
    // Repeated calls append to the queue. Giving {3, 5} and then {2, 2} sets the next two turns in
    // that order.
    forcedDice_.insert(forcedDice_.end(), dice.begin(), dice.end());
}

void GameMasterMatch::ForceDeal(std::vector<int> image, std::vector<int> box) {
    // Has an effect only if called before Start, which uses the deal once and clears it. A second
    // call replaces the first.
    forcedDeal_.emplace(std::move(image), std::move(box));
}

void GameMasterMatch::Withhold(const std::string& userId, int count) {
    // Counts add up across calls: 1 and then 2 withholds the next three states that would reach
    // the user.
    withheld_[userId] += count;
}

// Lists the moves open to the seat on turn, in the three forms that OnMove tells apart. The list
// is empty when no die is left, even if a guess on a key tile is still due.
std::vector<forest::MatchMessageMove> GameMasterMatch::ValidMoves() const {
    std::vector<forest::MatchMessageMove> moves;
    if (phase_ != Phase::Running || turn_ < 0) return moves;
    const Seat& seat = seats_[size_t(turn_)];
    const int from = Id(seat.position);
    // The set merges equal dice, so a 4-4 lists each walk of 4 once and not twice.
    std::set<int> dice;
    if (dice1Left_) dice.insert(dice1_);
    if (dice2Left_) dice.insert(dice2_);
    for (int d : dice) {
        for (const auto& [target, route] : board_->Reach(from, d)) {
            const int tree = board_->TreeAt(target);
            moves.emplace_back(target, d, route, tree >= 0 ? box_[size_t(tree)] : -1, d);
        }
    }
    if (dice1Left_ && dice2Left_ && dice1_ == dice2_) {
        for (int tree = 0; tree < kImages; ++tree) {
            const int id = board_->TreeTileId(tree);
            if (id < 0) continue;
            // No route is given, which marks a jump to a tree. A missing route length of -1 is
            // raised to 0.
            moves.emplace_back(id, 0, std::nullopt, box_[size_t(tree)],
                               std::max(0, board_->RouteLength(from, id)));
        }
        for (int k : board_->model().keyTiles) {
            // The empty but present route marks a jump to a key tile. keyTiles holds indexes, so
            // one is added to get the id.
            moves.emplace_back(k + 1, 0, std::vector<int>{}, -1, 0);
        }
    }
    return moves;
}

std::vector<std::pair<std::string, int>> GameMasterMatch::TakeWalletChanges() {
    return std::exchange(wallet_, {});
}

std::vector<MatchEndSeat> GameMasterMatch::TakeEndedSeats() {
    return std::exchange(ended_, {});
}

}  // namespace testkit
