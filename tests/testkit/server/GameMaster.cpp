/*
 * Connects the server's RPCs, match hooks and join handlers to the rule objects that play the
 * matches. Input reaches a match through a hook, a join or a clock tick; the match queues its
 * results, and Flush then carries them to wallets, end hooks and clients. One recursive mutex
 * guards the matches and the virtual clock, and it lives in a block shared with the callbacks so
 * that a late call still finds it. Settings and the data set's fees are in place before the first
 * RPC is registered. Finished matches are marked closed but kept for later queries.
 */
#include "testkit/server/GameMaster.h"

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "testkit/server/ChatHandlers.h"

namespace testkit {

using json = nlohmann::json;

namespace {

// One step of the virtual clock and also the period of the real timer, so both run at the same
// speed.
constexpr std::int64_t kTickMs = 100;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("game master: cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string AssetPath(const std::string& name) {
    return std::string(FOREST_ASSETS_DIR) + "/devserver/" + name;
}

// rfind from position 0 can match only at the start: "event5" is an event table, "myevent" is not.
bool IsEventTable(const std::string& table) {
    return table.rfind("event", 0) == 0;
}

// Anything unreadable counts as 0: broken JSON, a missing "gold" or one that is not a number.
int Coins(const std::string& walletJson) {
    const json w = json::parse(walletJson, nullptr, false);
    if (!w.is_object()) return 0;
    const auto it = w.find("gold");
    return it != w.end() && it->is_number() ? it->get<int>() : 0;
}

}  // namespace

// Absent optional keys keep the defaults, but "tables" is required. JSON type and lookup errors
// are rethrown as std::runtime_error, so callers have one exception type to handle.
GameMasterSettings GameMasterSettings::FromJson(const std::string& text) {
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object()) throw std::runtime_error("game master settings: not a JSON object");
    GameMasterSettings s;
    try {
        for (const auto& [name, t] : j.at("tables").items()) {
            Table table;
            table.seats = t.value("seats", 2);
            table.fee = t.value("fee", 0);
            table.prizes = t.value("prizes", std::vector<int>{});
            if (table.seats < 2 || table.seats > 6) {
                throw std::runtime_error("table " + name + ": seats must be 2 to 6");
            }
            s.tables[name] = table;
        }
        // Seconds may be fractional and are cut to whole milliseconds: 2.5 becomes 2500. A missing
        // key keeps the rule's default.
        const auto ms = [&](const char* key, int fallback) {
            return j.contains(key) ? int(j.at(key).get<double>() * 1000) : fallback;
        };
        s.rules.fillMs = ms("fillSeconds", s.rules.fillMs);
        s.rules.introMs = ms("introSeconds", s.rules.introMs);
        s.rules.turnMs = ms("turnSeconds", s.rules.turnMs);
        s.rules.graceMs = ms("graceSeconds", s.rules.graceMs);
        s.rules.cardsToWin = j.value("cardsToWin", s.rules.cardsToWin);
        s.rules.turnPasses = j.value("turnPasses", s.rules.turnPasses);
        s.seed = j.value("seed", s.seed);
    } catch (const json::exception& e) {
        throw std::runtime_error(std::string("game master settings: ") + e.what());
    }
    return s;
}

GameMasterSettings GameMasterSettings::Load(const std::string& path) {
    return FromJson(ReadFile(path));
}

GameMasterSettings GameMasterSettings::Default() {
    return Load(AssetPath("gamemaster.json"));
}

// An empty path selects the shipped list. Each name must contain "bot" in any letter case, because
// that is the mark the username policy set by GameMaster reserves; an empty name therefore throws
// as well.
std::vector<BotProfile> LoadBotProfiles(const std::string& path) {
    const json j =
        json::parse(ReadFile(path.empty() ? AssetPath("bots.json") : path), nullptr, false);
    std::vector<BotProfile> bots;
    if (!j.is_object() || !j.contains("bots") || !j["bots"].is_array()) {
        throw std::runtime_error("game master: bots file has no \"bots\" list");
    }
    for (const auto& b : j["bots"]) {
        BotProfile p;
        p.name = b.value("name", "");
        p.dice = b.value("Dice", "");
        p.pet = b.value("Pet", "");
        p.skin = b.value("Skin", "");
        p.suit = b.value("Suit", "");
        p.avatar = b.value("Avatar", "");
        std::string lower = p.name;
        // The cast matters: std::tolower is undefined for negative values, which a plain char can
        // hold for non-ASCII bytes.
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (lower.find("bot") == std::string::npos) {
            throw std::runtime_error("game master: bot name without \"bot\": " + p.name);
        }
        bots.push_back(std::move(p));
    }
    return bots;
}

GameMaster::GameMaster(StandInServer& server, GameMasterSettings settings,
                       std::vector<BotProfile> bots)
    : server_(server),
      settings_(std::move(settings)),
      bots_(std::move(bots)),
      board_(GameBoard::Online()) {
    // Runs before any RPC is registered, so no request sees the fees from before the data set was
    // applied.
    ApplyDataSetFees();
    // Bots are accounts too, so the clients can fetch their profiles by name.
    for (const auto& b : bots_) server_.CreateDeviceAccount("gamemaster-bot-" + b.name, b.name);
    // An empty string accepts the name, other text is the refusal. Installed after the bots'
    // accounts are created, since their own names would be refused by it.
    server_.SetUsernamePolicy([](const std::string& name) -> std::string {
        std::string lower = name;
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        return lower.find("bot") == std::string::npos ? "" : "Username is reserved.";
    });
    for (const char* rpc :
         {"startMatchMakeVer12", "startMatchMakeEventVer13", "startMatchMakeFriends"}) {
        const std::string id = rpc;
        server_.RegisterRpc(
            id, [this, id, life = life_](const std::string& userId, const std::string& payload) {
                // StartRpc locks the same mutex again, which works only because it is recursive.
                // The captured life_ keeps the mutex in existence even if the master is already
                // gone.
                std::lock_guard lock(life->mu);
                if (!life->alive) return RpcReply::Error(14, "server stopping");
                return StartRpc(id, userId, payload);
            });
    }
    server_.OnMatchState([this, life = life_](const MatchStateIn& in) {
        std::lock_guard lock(life->mu);
        if (!life->alive) return;
        const auto it = matches_.find(in.matchId);
        if (it == matches_.end() || it->second.closed) return;
        it->second.match->State(UserOf(in.sender), in.opCode, in.data, now_);
        // Flushed under the same lock, so the answers go out now instead of waiting for the next
        // tick.
        Flush(it->first, it->second);
    });
    server_.OnMatchPresence([this, life = life_](const MatchPresenceChange& change) {
        std::lock_guard lock(life->mu);
        if (!life->alive) return;
        const auto it = matches_.find(change.matchId);
        if (it == matches_.end() || it->second.closed) return;
        it->second.match->Presence(UserOf(change.presence), change.joined, now_);
        Flush(it->first, it->second);
    });
}

// The timer thread is stopped first and joined without holding mu_, because its Advance needs that
// mutex and joining under it would deadlock. Clearing `alive` under the lock then turns callbacks
// that are still on their way into no-ops.
GameMaster::~GameMaster() {
    {
        std::lock_guard lock(timerMu_);
        stopping_ = true;
    }
    timerCv_.notify_all();
    if (timer_.joinable()) timer_.join();
    server_.OnMatchState({});
    server_.OnMatchPresence({});
    for (const char* rpc :
         {"startMatchMakeVer12", "startMatchMakeEventVer13", "startMatchMakeFriends"}) {
        server_.UnregisterRpc(rpc);
    }
    server_.SetUsernamePolicy({});
    std::lock_guard lock(mu_);
    life_->alive = false;
    for (auto& [id, e] : matches_) {
        if (!e.closed) server_.SetMatchJoinHandler(id, {});
    }
}

// Fees and prizes of the data set's table configuration win over the settings.
void GameMaster::ApplyDataSetFees() {
    // The data set is optional: with no directory, no file or no JSON object, the settings stay as
    // they were. Tables the settings do not know are skipped, so none are added here.
    const std::string dir = server_.options().dataDir;
    if (dir.empty()) return;
    std::ifstream in(dir + "/rpc/config2.json");
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    const json j = json::parse(text.str(), nullptr, false);
    if (!j.is_object()) return;
    if (const auto fees = j.find("CoinFee"); fees != j.end() && fees->is_object()) {
        for (const auto& [table, entry] : fees->items()) {
            const auto t = settings_.tables.find(table);
            if (t == settings_.tables.end() || !entry.is_object()) continue;
            // A fee is taken over only when its entry has "status" true and a numeric "Fee";
            // otherwise the table keeps its own.
            if (entry.value("status", false) && entry.contains("Fee") && entry["Fee"].is_number()) {
                t->second.fee = entry["Fee"].get<int>();
            }
        }
    }
    if (const auto won = j.find("CoinErned"); won != j.end() && won->is_object()) {
        for (const auto& [table, entry] : won->items()) {
            const auto t = settings_.tables.find(table);
            if (t == settings_.tables.end() || !entry.is_object()) continue;
            std::vector<int> prizes;
            for (const char* k : {"Win1", "Win2", "Win3"}) {
                if (entry.contains(k) && entry[k].is_number())
                    prizes.push_back(entry[k].get<int>());
            }
            // The list is replaced as a whole: prizes {300, 100} with only "Win1": 500 become
            // {500}. Without a numeric entry the old list stays.
            if (!prizes.empty()) t->second.prizes = prizes;
        }
    }
}

MatchUser GameMaster::UserOf(const StandInPresence& p) const {
    return MatchUser{p.userId, p.username, {}};
}

// Checks run from session to payload, table, seat number and coins, and only then is a match
// looked for or made. The fee is compared with the wallet but not debited here; wallet changes
// come from the match through Flush.
RpcReply GameMaster::StartRpc(const std::string& rpc, const std::string& userId,
                              const std::string& payload) {
    if (userId.empty()) return RpcReply::Error(16, "a user session is required");
    const json j = json::parse(payload, nullptr, false);
    if (!j.is_object() || !j.contains("table") || !j["table"].is_string()) {
        return RpcReply::Error(3, "payload needs a \"table\"");
    }
    const std::string table = j["table"].get<std::string>();
    const auto t = settings_.tables.find(table);
    const bool friends = rpc == "startMatchMakeFriends";
    const bool event = IsEventTable(table);
    // Each RPC serves its own kind of table: "friends" only through the friends RPC, event tables
    // only through the event RPC, the rest through the plain one. For "event5" sent to
    // startMatchMakeVer12 the comparison is false == true, so it is refused.
    const bool fits =
        t != settings_.tables.end() &&
        (friends ? table == "friends"
                 : (rpc == "startMatchMakeEventVer13") == event && table != "friends");
    if (!fits) return RpcReply::Error(3, "unknown table: " + table);
    int seats = t->second.seats;
    if (friends) {
        int number = 0;
        const auto n = j.find("number");
        if (n != j.end() && n->is_string()) {
            const std::string s = n->get<std::string>();
            // At most two digits keep std::stoi from overflowing. "4" gives 4, "12" is parsed but
            // fails the range check, and "abc" leaves 0, which fails too.
            if (!s.empty() && s.size() <= 2 && std::all_of(s.begin(), s.end(), ::isdigit)) {
                number = std::stoi(s);
            }
        } else if (n != j.end() && n->is_number_integer()) {
            number = n->get<int>();
        }
        if (number < 2 || number > 6) return RpcReply::Error(3, "bad \"number\"");
        seats = number;
    }
    const int fee = event ? 0 : t->second.fee;
    if (fee > 0 && Coins(server_.WalletOf(userId)) < fee) {
        return RpcReply::Error(9, "not enough coins");
    }
    // Search and creation share one lock, so of two players asking at once the second can find the
    // match the first one made.
    std::lock_guard lock(mu_);
    // A friends request always makes a new match. Other tables reuse the first waiting match, in
    // id order, that has a free seat or already seats this user, so a full one is still returned
    // to its own player.
    if (!friends) {
        for (auto& [id, e] : matches_) {
            if (e.closed || e.table != table) continue;
            const auto& m = *e.match;
            if (m.phase() != GameMasterMatch::Phase::Waiting) continue;
            if (m.SeatOf(userId) >= 0 || int(m.seats().size()) < m.spec().seats) {
                return RpcReply::Ok(json{{"matchId", id}}.dump());
            }
        }
    }
    return RpcReply::Ok(json{{"matchId", CreateLocked(table, seats)}}.dump());
}

std::string GameMaster::CreateMatch(const std::string& table, int seats) {
    std::lock_guard lock(mu_);
    return CreateLocked(table, seats);
}

// The caller must hold mu_. An unknown table is not refused here but gets the default spec; a
// positive `seats` overrides the table's count, and event tables get no fee and no prizes.
std::string GameMaster::CreateLocked(const std::string& table, int seats) {
    MatchTableSpec spec;
    spec.table = table;
    spec.event = IsEventTable(table);
    if (const auto t = settings_.tables.find(table); t != settings_.tables.end()) {
        spec.seats = t->second.seats;
        spec.fee = spec.event ? 0 : t->second.fee;
        spec.prizes = spec.event ? std::vector<int>{} : t->second.prizes;
    }
    if (seats > 0) spec.seats = seats;
    const std::string id = server_.CreateAuthoritativeMatch(table);
    Entry e;
    e.table = table;
    // Gives every match its own repeatable seed: with seed 1 the matches get 1, 7920, 15839 and so
    // on, in order of creation.
    e.match = std::make_unique<GameMasterMatch>(spec, settings_.rules, board_, bots_,
                                                settings_.seed + 7919 * matchCount_++);
    e.match->chatCheck = [this](const MatchUser& who, std::int64_t op, const std::string& data) {
        return ChatRefusal(server_, who.userId, op, data);
    };
    // The match is not in matches_ yet, so the hook must use the reference it is given; WithMatch
    // with this id would return false.
    if (created_) created_(id, *e.match);
    // Entries are never erased, so logs and phases stay readable after the end, and references to
    // an entry stay valid while a hook adds another match.
    matches_[id] = std::move(e);
    server_.SetMatchJoinHandler(
        id,
        [this, id, life = life_](
            const StandInPresence& who,
            const std::map<std::string, std::string>&) -> std::optional<std::string> {
            std::lock_guard lock(life->mu);
            if (!life->alive) return std::string("Match not found");
            const auto it = matches_.find(id);
            if (it == matches_.end() || it->second.closed) return std::string("Match not found");
            // An empty result admits the player. It is kept until after Flush, so what the join
            // set off is sent before the server gets the answer.
            auto refusal = it->second.match->Join(UserOf(who), now_);
            Flush(id, it->second);
            return refusal;
        });
    return id;
}

// The caller must hold mu_. Empties the match's queues in a fixed order: wallets, end hooks,
// messages, then closing. The Take calls hand over what is pending.
void GameMaster::Flush(const std::string& id, Entry& e) {
    // Wallets first: a client that reads its account on op 0 or a result sees the change.
    for (const auto& [user, delta] : e.match->TakeWalletChanges()) {
        // Only "gold" changes and other wallet keys are kept; 100 with a delta of -50 becomes 50.
        // An unreadable wallet starts again as an empty object.
        json w = json::parse(server_.WalletOf(user), nullptr, false);
        if (!w.is_object()) w = json::object();
        w["gold"] = Coins(w.dump()) + delta;
        server_.SetWallet(user, w.dump());
    }
    if (auto ended = e.match->TakeEndedSeats(); !ended.empty()) {
        for (const auto& hook : endHooks_) hook(ended);
    }
    for (auto& out : e.match->TakeOutgoing()) {
        // "Everyone" is everyone still in the match: a player who cancelled its search or left
        // stays a member of the server's match until its own leave arrives, and must not see
        // the match go on.
        if (out.targets.empty()) {
            for (const auto& s : e.match->seats()) {
                if (!s.bot && !s.left) out.targets.push_back(s.userId);
            }
            // With no human left in the match the message is dropped.
            if (out.targets.empty()) continue;
        }
        if (out.senderUserId.empty()) {
            server_.SendMatchState(id, out.op, out.data, out.targets);
        } else {
            server_.SendMatchStateAs(id, out.senderUserId, out.op, out.data, out.targets);
        }
    }
    // Comes last so that the final messages leave before the server ends the match. `closed` is
    // set before EndMatch, so a hook that re-enters under the recursive lock ignores this match.
    if (e.match->phase() == GameMasterMatch::Phase::Ended && !e.closed) {
        e.closed = true;
        server_.EndMatch(id);
    }
}

// The last step is shortened to land exactly on the target: from 0, advancing 250 ms ticks at 100,
// 200 and 250. Zero or a negative time does nothing. The lock is held throughout, so input from
// other threads waits until all the steps are done.
void GameMaster::Advance(std::chrono::milliseconds by) {
    std::lock_guard lock(mu_);
    const std::int64_t until = now_ + by.count();
    while (now_ < until) {
        now_ = std::min(until, now_ + kTickMs);
        for (auto& [id, e] : matches_) {
            if (e.closed) continue;
            e.match->Tick(now_);
            Flush(id, e);
        }
    }
}

std::int64_t GameMaster::NowMs() const {
    std::lock_guard lock(mu_);
    return now_;
}

// A second call does nothing while the timer exists.
void GameMaster::RunRealTimer() {
    if (timer_.joinable()) return;
    timer_ = std::thread([this] {
        auto next = std::chrono::steady_clock::now();
        std::unique_lock lock(timerMu_);
        while (!stopping_) {
            // Deadlines are counted from the previous deadline, not from the current time, so slow
            // ticks do not add up to a drift; a late loop catches up without waiting.
            next += std::chrono::milliseconds(kTickMs);
            timerCv_.wait_until(lock, next, [this] { return stopping_; });
            if (stopping_) break;
            // Released during the tick so that the destructor can set stopping_ without waiting
            // for the matches to run.
            lock.unlock();
            Advance(std::chrono::milliseconds(kTickMs));
            lock.lock();
        }
    });
}

std::vector<std::string> GameMaster::MatchIds() const {
    std::lock_guard lock(mu_);
    std::vector<std::string> ids;
    for (const auto& [id, e] : matches_) ids.push_back(id);
    return ids;
}

bool GameMaster::WithMatch(const std::string& matchId,
                           const std::function<void(GameMasterMatch&)>& fn) {
    std::lock_guard lock(mu_);
    const auto it = matches_.find(matchId);
    if (it == matches_.end()) return false;
    fn(*it->second.match);
    // `fn` also runs on a closed match, but nothing is sent for it, since the server's match has
    // ended.
    if (!it->second.closed) Flush(matchId, it->second);
    return true;
}

std::vector<std::string> GameMaster::StateLog(const std::string& matchId) const {
    std::lock_guard lock(mu_);
    const auto it = matches_.find(matchId);
    return it == matches_.end() ? std::vector<std::string>{} : it->second.match->Log();
}

// An unknown id reads as Ended, just like a finished match; MatchIds tells the two apart.
GameMasterMatch::Phase GameMaster::PhaseOf(const std::string& matchId) const {
    std::lock_guard lock(mu_);
    const auto it = matches_.find(matchId);
    return it == matches_.end() ? GameMasterMatch::Phase::Ended : it->second.match->phase();
}

// Closed matches still count, so the total does not drop when a match ends.
std::size_t GameMaster::Rejections() const {
    std::lock_guard lock(mu_);
    std::size_t n = 0;
    for (const auto& [id, e] : matches_) n += e.match->Rejections();
    return n;
}

// Replaces the previous hook, and matches that already exist are not reported to it.
void GameMaster::OnMatchCreated(std::function<void(const std::string&, GameMasterMatch&)> hook) {
    std::lock_guard lock(mu_);
    created_ = std::move(hook);
}

// Adds to the earlier hooks instead of replacing them.
void GameMaster::AddMatchEndHook(MatchEndHook hook) {
    std::lock_guard lock(mu_);
    endHooks_.push_back(std::move(hook));
}

}  // namespace testkit
