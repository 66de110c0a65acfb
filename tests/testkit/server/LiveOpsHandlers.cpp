/*
 * Runs two timed events, a win ladder and an item collection, plus a rotating mission for each
 * account. Definitions are read once in the constructor; progress is kept in memory per user id
 * and is gone with this object, while winnings go into the server's wallet and storage.
 * RecordMatch advances the progress, the RPCs behind Handle show it and pay rewards out, and a
 * reward can also be a spin that Spin redeems in a later call. The public entry points that touch
 * runs take the mutex, and the private helpers rely on that.
 */
#include "testkit/server/LiveOpsHandlers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "testkit/server/ServerUtil.h"

namespace testkit {

namespace {

using json = nlohmann::json;

// Used for both registering and unregistering. A new name also needs a branch in Handle.
constexpr const char* kRpcs[] = {
    "getEventNew",         "getEventVer2",           "TryAgainEvent",
    "collectRewardEvent",  "collectRewardEventVer2", "getDailySpineEvent",
    "getMission",          "setNewMission",          "collectRewardMission",
    "getDailySpineMission"};

// A refusal is a successful RPC with an error body; RpcReply::Error is used only for a missing
// session or an unknown id.
RpcReply Refused() {
    return RpcReply::Ok(R"({"Error":"error"})");
}

// A file that cannot be opened gives null silently, while one with broken JSON gives null and a
// warning. Callers check for an object, so either way the feature is simply left undefined.
json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return json();
    std::stringstream body;
    body << in.rdbuf();
    const json value = json::parse(body.str(), nullptr, false);
    if (value.is_discarded()) engine::log().warn("live-ops keeper: {} is not JSON", file.string());
    return value.is_discarded() ? json() : value;
}

// Gives 0 for a missing or non-numeric field, and a fraction loses its decimals. Callers cannot
// tell an absent field from a real 0.
std::int64_t Int(const json& object, const char* key) {
    if (!object.is_object()) return 0;
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<std::int64_t>() : 0;
}

std::string Str(const json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Kind, value and item name of a reward code.
struct RewardParts {
    std::string kind, item;
    std::int64_t value = 0;
};
// Splits "kind-value-item", where the later parts are optional. "Gold-200" gives Gold and 200,
// "Pet-5-Cat" gives Pet, 5 and Cat, and "Spine" alone leaves the value at 0 and the item empty. A
// further dash ends the item name.
RewardParts Split(const std::string& text) {
    RewardParts code;
    const auto a = text.find('-');
    code.kind = text.substr(0, a);
    if (a == std::string::npos) return code;
    const auto b = text.find('-', a + 1);
    code.value = std::atoll(text.substr(a + 1, b == std::string::npos ? b : b - a - 1).c_str());
    if (b != std::string::npos) code.item = text.substr(b + 1, text.find('-', b + 1) - b - 1);
    return code;
}

}  // namespace

LiveOpsHandlers::LiveOpsHandlers(StandInServer& server, const std::string& dataDir)
    : server_(server) {
    const std::filesystem::path dir = dataDir.empty() ? server_.options().dataDir : dataDir;
    // One instant serves the whole file, so relative times in different events and missions are
    // resolved against the same moment.
    const std::int64_t start = NowMs();
    const json defs = standin::ResolveTimes(ReadJson(dir / "liveops.json"), start);
    // Leaves the event undefined when its key is missing or is not an object. The order of
    // "rewards" matters, because a slot's position becomes its key: the first is "rew1".
    auto read = [&defs](const char* key, Event& event) {
        const json& d = defs.is_object() && defs.contains(key) ? defs[key] : json();
        if (!d.is_object()) return;
        event.defined = true;
        event.name = Str(d, "EventName");
        event.table = Str(d, "Table");
        event.ticket = static_cast<int>(Int(d, "ticket"));
        event.start = Int(d, "StartTime");
        event.end = Int(d, "EndTime");
        for (const auto& r : d.value("rewards", json::array()))
            event.slots.push_back({Str(r, "reward"), static_cast<int>(Int(r, "at"))});
    };
    read("winLadder", ladder_);
    read("itemCollection", items_);
    for (const auto& m : defs.is_object() ? defs.value("missions", json::array()) : json::array()) {
        MissionDef def;
        def.miss = Str(m, "miss");
        // "miss" holds kind, mode and count separated by commas: "1,4,5" asks for five wins at
        // matches with four seats. An entry with fewer than two commas is skipped.
        const auto a = def.miss.find(','), b = def.miss.find(',', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        def.kind = std::atoi(def.miss.substr(0, a).c_str());
        def.mode = std::atoi(def.miss.substr(a + 1, b - a - 1).c_str());
        def.count = std::atoi(def.miss.substr(b + 1).c_str());
        for (int k = 0; k < 3; ++k)
            def.rewards[k] = Int(m, ("rew" + std::to_string(k + 1)).c_str());
        missions_.push_back(def);
    }
    const json config = ReadJson(dir / "rpc" / "config2.json");
    // A prize that is not a number is stored as 0 instead of being dropped, because Spin picks
    // prizes by position and the later ones must not shift.
    if (config.is_object())
        for (const auto& prize : config.value("spineRewardFree", json::array()))
            spinPrizes_.push_back(prize.is_number() ? prize.get<std::int64_t>() : 0);
    // Registered last, so that a call from another thread finds the events, missions and prizes
    // complete.
    for (const char* id : kRpcs) {
        const std::string rpc = id;
        server_.RegisterRpc(rpc, [this, rpc](const std::string& user, const std::string& payload) {
            return Handle(rpc, user, payload);
        });
    }
}

// The registered lambdas hold a bare `this`, so they must be off the server before the object is
// gone.
LiveOpsHandlers::~LiveOpsHandlers() {
    for (const char* id : kRpcs) server_.UnregisterRpc(id);
}

std::int64_t LiveOpsHandlers::NowMs() const {
    return server_.NowUnix() * 1000;
}

// The window includes its start and excludes its end. An undefined event is never running,
// whatever its times.
bool LiveOpsHandlers::Running(const Event& event) const {
    const std::int64_t now = NowMs();
    return event.defined && now >= event.start && now < event.end;
}

// Only adds keys and never removes them, so a milestone once reached stays collectable even after
// the value has dropped back to 0.
void LiveOpsHandlers::Reach(const Event& event, Run& run) {
    for (std::size_t k = 0; k < event.slots.size(); ++k)
        if (run.value >= event.slots[k].at) run.reached.insert("rew" + std::to_string(k + 1));
}

// Each slot is "c" when claimed, "r" when reached, "p" for the first one still open and "" for
// those after it. With thresholds 3, 5 and 10, a value of 5 and the first reward claimed, the
// slots read c, r, p.
json LiveOpsHandlers::Reply(const Event& event, const Run& run, bool ladder) const {
    // An undefined event has no "myData" at all. A defined one reports a true "Status" whatever
    // the time and leaves its window to "StartTime" and "EndTime".
    if (!event.defined) return {{"nowTime", NowMs()}, {"data", {{"Status", false}}}};
    json data{{"Status", true},
              {"StartTime", event.start},
              {"EndTime", event.end},
              {"EventName", event.name}};
    if (ladder) {
        data["Table"] = event.table;
        data["ticket"] = event.ticket;
    }
    json mine = json::object();
    if (ladder) {
        mine["v"] = run.value;
        mine["lose"] = run.losses;
    } else {
        mine["item"] = run.value;
    }
    bool current = false;
    for (std::size_t k = 0; k < event.slots.size(); ++k) {
        const std::string key = "rew" + std::to_string(k + 1);
        data[key] = event.slots[k].code;
        // Claimed must be tested first, since a claimed key also remains in `reached`.
        if (run.claimed.count(key)) {
            mine[key] = "c";
        } else if (run.reached.count(key)) {
            mine[key] = "r";
        } else if (!current) {
            mine[key] = "p";
            current = true;
        } else {
            mine[key] = "";
        }
    }
    return {{"nowTime", NowMs()}, {"data", data}, {"myData", mine}};
}

RpcReply LiveOpsHandlers::Handle(const std::string& id, const std::string& userId,
                                 const std::string& payload) {
    if (userId.empty()) return RpcReply::Error(16, "a session is required");
    std::lock_guard lock(mutex_);
    if (id == "getEventNew") return RpcReply::Ok(Reply(ladder_, ladderRuns_[userId], true).dump());
    if (id == "getEventVer2") return RpcReply::Ok(Reply(items_, itemRuns_[userId], false).dump());
    if (id == "TryAgainEvent") return TryAgain(userId, payload);
    if (id == "collectRewardEvent") return Collect(ladder_, ladderRuns_[userId], userId, payload);
    if (id == "collectRewardEventVer2") return Collect(items_, itemRuns_[userId], userId, payload);
    if (id == "getDailySpineEvent") return Spin(userId, payload);
    // Has to stay above the mission branches: they index missions_ and take a remainder by its
    // size, which an empty list does not allow.
    if (missions_.empty()) return Refused();
    if (id == "getMission") return RpcReply::Ok(MissionReply(MissionOf(userId)).dump());
    if (id == "setNewMission") {
        MissionRun& run = MissionOf(userId);
        // Until the current mission runs out, the call just returns it unchanged. After that the
        // next one begins with progress, claims and pending spins cleared, and the index wraps:
        // with three missions, 2 is followed by 0.
        if (NowMs() >= run.end) {
            const std::size_t next = (run.index + 1) % missions_.size();
            run = MissionRun{true, next, NowMs() + kMissionMs, 0, {}, {}};
        }
        return RpcReply::Ok(MissionReply(run).dump());
    }
    if (id == "collectRewardMission") return CollectMission(userId, payload);
    if (id == "getDailySpineMission") return Spin(userId, payload);
    return RpcReply::Error(5, "unknown RPC " + id);
}

// The offered price selects the kind of retry. With an entry ticket of 10 and 4 wins, 10 starts
// again from zero, 14 keeps the wins and other amounts are refused. Three losses are required
// first. Rewards already reached or claimed are untouched either way.
RpcReply LiveOpsHandlers::TryAgain(const std::string& userId, const std::string& payload) {
    const auto body = json::parse(payload, nullptr, false);
    Run& run = ladderRuns_[userId];
    if (!Running(ladder_) || run.losses < 3 || !body.is_object() || !body.contains("ticket") ||
        !body["ticket"].is_number_integer())
        return Refused();
    const std::int64_t price = body["ticket"].get<std::int64_t>();
    const bool restart = price == ladder_.ticket;
    const bool resume = price == ladder_.ticket + run.value;
    if (!restart && !resume) return Refused();
    auto wallet = json::parse(server_.WalletOf(userId), nullptr, false);
    // The balance must be checked here, because Credit subtracts without looking at it.
    if (!wallet.is_object() || Int(wallet, "ticket") < price) return Refused();
    Credit(userId, "ticket", -price);
    run.losses = 0;
    // At 0 wins both prices are equal and both flags are true; the value is 0 already, so there is
    // nothing to reset.
    if (restart && !resume) run.value = 0;
    return RpcReply::Ok(json{{"status", price}}.dump());
}

// Looks only at what was reached and claimed, not at the window, so a reward can still be
// collected after the event has ended.
RpcReply LiveOpsHandlers::Collect(const Event& event, Run& run, const std::string& userId,
                                  const std::string& payload) {
    const auto body = json::parse(payload, nullptr, false);
    const std::string key = Str(body, "MisNumber");
    // Reached keys are made by Reach in the form "rewN", so this check also ensures that the key
    // is long enough for the offset of 3 below. "rew2" then gives index 1.
    if (!run.reached.count(key) || run.claimed.count(key)) return Refused();
    const auto k = static_cast<std::size_t>(std::atoi(key.c_str() + 3)) - 1;
    if (key.rfind("rew", 0) != 0 || k >= event.slots.size()) return Refused();
    const RewardParts code = Split(event.slots[k].code);
    json item = json::object();
    if (code.kind == "Gold") {
        Credit(userId, "gold", code.value);
        item["Gold"] = code.value;
    } else if (code.kind == "Spine") {
        // Nothing is paid yet: the key is noted as a pending spin, which Spin later consumes.
        run.spins.insert(key);
        item["Spiner"] = true;
    } else if (code.kind == "Pet" || code.kind == "Dice" || code.kind == "Suit") {
        const char* collection = code.kind == "Pet"    ? "PetInv"
                                 : code.kind == "Dice" ? "DiceInv"
                                                       : "SuitInv";
        // A value of 0 in the code means owned for good and becomes -1, which is how counts in
        // storage express it. "Pet-5-Cat" gives five games.
        const int games = code.value == 0 ? -1 : static_cast<int>(code.value);
        AddItem(userId, collection, code.item, games);
        item[code.kind] = code.item;
        item["Sum"] = games;
    } else {
        // Leaves before the claim is recorded, so a code of unknown kind stays unclaimed.
        return Refused();
    }
    run.claimed.insert(key);
    return RpcReply::Ok(json{{"item", item}}.dump());
}

// Redeems one pending spin. "reward" is a single digit from 1 to 8, a position counted from one in
// spinPrizes_, and "MisNumber" is the key under which the spin was earned.
RpcReply LiveOpsHandlers::Spin(const std::string& userId, const std::string& payload) {
    const auto body = json::parse(payload, nullptr, false);
    const std::string reward = Str(body, "reward");
    const std::string key = Str(body, "MisNumber");
    if (reward.size() != 1 || reward[0] < '1' || reward[0] > '8') return Refused();
    const auto n = static_cast<std::size_t>(reward[0] - '0');
    // The configured list may hold fewer than eight prizes, or none.
    if (n > spinPrizes_.size()) return Refused();
    std::set<std::string>* spins = nullptr;
    // Both events use "rewN" keys, so the same key can be pending in both. The ladder is searched
    // first and gives up its spin first; a second call then takes the one from the item event.
    for (auto* runs : {&ladderRuns_, &itemRuns_}) {
        auto& r = (*runs)[userId];
        if (r.spins.count(key)) {
            spins = &r.spins;
            break;
        }
    }
    if (spins == nullptr && key.rfind("mis", 0) == 0 && missionRuns_[userId].spins.count(key))
        spins = &missionRuns_[userId].spins;
    if (spins == nullptr) return Refused();
    // Erased before the payout, so each earned spin pays once.
    spins->erase(key);
    const std::int64_t gold = spinPrizes_[n - 1];
    Credit(userId, "gold", gold);
    return RpcReply::Ok(json{{"Gold", gold}}.dump());
}

// Adds a signed amount: TryAgain passes a negative one to charge. An unreadable wallet is replaced
// by an empty one, and the other fields of a readable wallet are kept.
void LiveOpsHandlers::Credit(const std::string& userId, const char* currency, std::int64_t amount) {
    auto wallet = json::parse(server_.WalletOf(userId), nullptr, false);
    if (!wallet.is_object()) wallet = json::object();
    wallet[currency] = Int(wallet, currency) + amount;
    server_.SetWallet(userId, wallet.dump());
}

// A `games` of -1 makes the item permanent whatever was left; otherwise the games are added, so 4
// left plus 5 gives 9. Other fields of the stored entry survive.
void LiveOpsHandlers::AddItem(const std::string& userId, const char* collection,
                              const std::string& item, int games) {
    json value = json::object();
    if (auto stored = server_.ReadStorageObject(userId, collection, item))
        value = json::parse(*stored, nullptr, false);
    if (!value.is_object()) value = json::object();
    const std::int64_t sum = Int(value, "sum");
    if (sum == -1) return;  // owned for good
    value["sum"] = games == -1 ? -1 : sum + games;
    server_.WriteStorageObject(userId, collection, item, value.dump());
}

void LiveOpsHandlers::RecordMatch(const std::vector<MatchEndSeat>& seats) {
    std::lock_guard lock(mutex_);
    // Evaluated once, so all seats of a match are treated alike even if a window closes meanwhile.
    const bool ladder = Running(ladder_), items = Running(items_);
    for (const auto& seat : seats) {
        if (seat.userId.empty()) continue;
        if (ladder && seat.table == ladder_.table) {
            Run& run = ladderRuns_[seat.userId];
            // A finished run or ladder counts no more until a retry.
            if (run.losses < 3 && run.value < kWins) {
                // Any place but the first counts as a loss, so a ladder run ends either at kWins
                // wins or at three losses.
                if (seat.place == 1)
                    run.value = std::min(run.value + 1, kWins);
                else
                    ++run.losses;
                Reach(ladder_, run);
            }
        }
        // Items count at every table, unlike the ladder, which accepts only matches at its own
        // table.
        if (items && seat.items > 0) {
            Run& run = itemRuns_[seat.userId];
            run.value += seat.items;
            Reach(items_, run);
        }
        // Uses find so that a match does not issue a mission: progress starts only once the player
        // has asked for one, and stops when its time is up.
        auto found = missionRuns_.find(seat.userId);
        if (found == missionRuns_.end() || NowMs() >= found->second.end) continue;
        MissionRun& mission = found->second;
        const MissionDef& def = missions_[mission.index];
        // Mode 0 accepts any match; other values must equal the number of seats.
        if (def.mode != 0 && def.mode != seat.seats) continue;
        // The kinds count, in order, wins, matches played, all guesses, right guesses and kicks.
        // Other kinds never progress.
        switch (def.kind) {
            case 1:
                mission.progress += seat.place == 1 ? 1 : 0;
                break;
            case 2:
                mission.progress += 1;
                break;
            case 3:
                mission.progress += seat.trueAnswers + seat.falseAnswers;
                break;
            case 4:
                mission.progress += seat.trueAnswers;
                break;
            case 5:
                mission.progress += seat.kicks;
                break;
            default:
                break;
        }
    }
}

// Issues the first mission on first use and otherwise returns the run as it is, even an expired
// one; only "setNewMission" moves on. missions_ must not be empty.
LiveOpsHandlers::MissionRun& LiveOpsHandlers::MissionOf(const std::string& userId) {
    MissionRun& run = missionRuns_[userId];
    if (!run.issued) run = MissionRun{true, 0, NowMs() + kMissionMs, 0, {}, {}};
    return run;
}

json LiveOpsHandlers::MissionReply(const MissionRun& run) const {
    const MissionDef& def = missions_[run.index];
    json mission{{"time", run.end}, {"miss", def.miss}};
    for (int k = 1; k <= 3; ++k) {
        const std::string key = "mis" + std::to_string(k);
        mission["rew" + std::to_string(k)] = def.rewards[k - 1];
        // The three steps lie at thirds of the count, rounded up: a count of 5 gives 2, 4 and 5,
        // and a count of 1 gives 1 for all three.
        const int at = (k * def.count + 2) / 3;
        mission["status" + std::to_string(k)] = run.claimed.count(key) ? "c"
                                                : run.progress >= at   ? "r"
                                                                       : "";
    }
    return {{"time", NowMs()}, {"mission", mission}, {"mis", {{"v", run.progress}}}};
}

RpcReply LiveOpsHandlers::CollectMission(const std::string& userId, const std::string& payload) {
    const auto body = json::parse(payload, nullptr, false);
    const std::string key = Str(body, "MisNumber");
    MissionRun& run = MissionOf(userId);
    // Rendering the reply first lets the check below use the very status the client is shown, so
    // the thresholds are worked out in one place.
    const json reply = MissionReply(run);
    // Accepts exactly "mis1" to "mis3", which keeps the reward index below within 0 to 2.
    if (key.size() != 4 || key.rfind("mis", 0) != 0 || key[3] < '1' || key[3] > '3')
        return Refused();
    if (reply["mission"]["status" + key.substr(3)] != "r") return Refused();
    const std::int64_t coins = missions_[run.index].rewards[key[3] - '1'];
    run.claimed.insert(key);
    // A configured reward of 0 stands for a spin rather than for no reward; it waits under the
    // same key until Spin redeems it.
    if (coins == 0) {
        run.spins.insert(key);
        return RpcReply::Ok(json{{"item", {{"Spiner", true}}}}.dump());
    }
    Credit(userId, "gold", coins);
    return RpcReply::Ok(json{{"item", {{"Gold", coins}}}}.dump());
}

LiveOpsHandlers::Progress LiveOpsHandlers::ProgressOf(const std::string& userId) {
    std::lock_guard lock(mutex_);
    return {ladderRuns_[userId].value, ladderRuns_[userId].losses, itemRuns_[userId].value};
}

// Sets the values directly, without regard to the windows or the kWins limit. Lowering a value
// does not take back milestones reached earlier.
void LiveOpsHandlers::SetProgress(const std::string& userId, Progress progress) {
    std::lock_guard lock(mutex_);
    Run& ladder = ladderRuns_[userId];
    ladder.value = progress.wins;
    ladder.losses = progress.losses;
    Reach(ladder_, ladder);
    Run& items = itemRuns_[userId];
    items.value = progress.items;
    Reach(items_, items);
}

// Moves only the times. An event that was not defined stays so and does not start running.
void LiveOpsHandlers::SetWindow(bool itemCollection, std::int64_t startMs, std::int64_t endMs) {
    std::lock_guard lock(mutex_);
    Event& event = itemCollection ? items_ : ladder_;
    event.start = startMs;
    event.end = endMs;
}

}  // namespace testkit
