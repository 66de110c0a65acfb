#include "testkit/server/GiftHandlers.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "testkit/server/ServerUtil.h"

namespace testkit {

namespace {

using json = nlohmann::json;

// Registration and removal both walk this list, and each name needs its own branch in Handle,
// otherwise the call ends in the unknown-RPC error.
constexpr const char* kRpcs[] = {
    "getDailyGift", "getDailyCoinReward", "getDailyVideo",  "getDailySpine",
    "GetGift",      "get7DailyGift",      "get7DailyReward"};
constexpr const char* kCollection = "gift";

// For a payload that is malformed or out of range; NotOpen is for a well-formed claim made too
// early.
RpcReply Refused(const std::string& why) {
    return RpcReply::Error(3, why);
}
RpcReply NotOpen(const std::string& why) {
    return RpcReply::Error(9, why);
}

// A missing file and a broken one both give a null value, so callers test is_object() before using
// it; only the broken one is logged.
json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return json();
    std::stringstream body;
    body << in.rdbuf();
    const json value = json::parse(body.str(), nullptr, false);
    if (value.is_discarded()) engine::log().warn("gift handlers: {} is not JSON", file.string());
    return value.is_discarded() ? json() : value;
}

// A missing key, a non-number or a non-object reads as 0. For an opening time that means long
// past, so the reward counts as open.
std::int64_t Int(const json& object, const char* key) {
    if (!object.is_object()) return 0;
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<std::int64_t>() : 0;
}

// The calendar's gifts by day, as the client mirrors them.
struct DayGift {
    std::int64_t coins = 0;
    std::vector<const char*> suits, pets;
};
// Indexed by the number of gifts already taken, 0 to 6, so the length must agree with the day < 7
// test in SevenDayReward.
const DayGift kDays[] = {{200, {}, {}},     {0, {"BoyKing", "GirlShirt"}, {}},
                         {0, {}, {"Pet2"}}, {500, {}, {}},
                         {1000, {}, {}},    {0, {}, {"petBall1"}},
                         {5000, {}, {}}};

}  // namespace

GiftHandlers::GiftHandlers(StandInServer& server, const std::string& dataDir) : server_(server) {
    const std::filesystem::path dir = dataDir.empty() ? server_.options().dataDir : dataDir;
    // Taken once and used for every ResolveTimes call, so subtracting it later gives back the
    // exact offset a seed time had from now.
    seedNow_ = NowMs();
    if (!dir.empty()) {
        const json timers =
            standin::ResolveTimes(ReadJson(dir / "rpc" / "getDailyGift.json"), seedNow_);
        if (timers.is_object() && timers.contains("value")) seedTimers_ = timers["value"];
        const json calendar =
            standin::ResolveTimes(ReadJson(dir / "rpc" / "get7DailyGift.json"), seedNow_);
        if (calendar.is_object() && calendar.contains("value")) seedCalendar_ = calendar["value"];
        const json config = ReadJson(dir / "rpc" / "config2.json");
        if (config.is_object()) {
            const json daily = config.value("DialyReward", json::object());
            dailyReward_ = Int(daily, "dailyReward");
            videoReward_ = Int(daily, "videoReward");
            for (const auto& prize : config.value("spineRewardFree", json::array()))
                spinPrizes_.push_back(prize.is_number() ? prize.get<std::int64_t>() : 0);
        }
        // The video opens again after the data set's wait.
        const std::int64_t wait = Int(seedTimers_, "dailyCoinVideo") - seedNow_;
        // With no video time in the data set the difference is negative, and the one-day default
        // stays.
        if (wait > 0) videoWaitMs_ = wait;
        const json codes = standin::ResolveTimes(ReadJson(dir / "giftCodes.json"), seedNow_);
        if (codes.is_object())
            for (const auto& [code, v] : codes.items())
                codes_[code] = Code{Int(v, "gold"), Int(v, "from"), Int(v, "until")};
    }
    // Registered last because requests can arrive on IO threads, which need the seeds and codes in
    // place. The lambda copies the name, since the loop's string is gone by the time it runs.
    for (const char* id : kRpcs) {
        const std::string rpc = id;
        server_.RegisterRpc(rpc, [this, rpc](const std::string& user, const std::string& payload) {
            return Handle(rpc, user, payload);
        });
    }
}

// The registered lambdas hold this object's pointer, so they must be removed before it goes.
GiftHandlers::~GiftHandlers() {
    for (const char* id : kRpcs) server_.UnregisterRpc(id);
}

// Adding an existing code replaces its amount and window, but players who already redeemed it stay
// marked as used, because the mark is the code's text.
void GiftHandlers::AddCode(const std::string& code, Code value) {
    std::lock_guard lock(mutex_);
    codes_[code] = value;
}

std::int64_t GiftHandlers::NowMs() const {
    return server_.NowUnix() * 1000;
}

RpcReply GiftHandlers::Handle(const std::string& id, const std::string& userId,
                              const std::string& payload) {
    if (userId.empty()) return RpcReply::Error(16, "a session is required");
    // Held for the whole request, so two simultaneous claims cannot both see an open timer. The
    // mutex is not recursive: nothing called from here may lock it again, AddCode included.
    std::lock_guard lock(mutex_);
    now_ = NowMs();  // one server time for the whole request
    if (id == "getDailyGift") return DailyGift(userId);
    if (id == "getDailyCoinReward") return ClaimCoins(userId, "dailyCoin", dailyReward_, kDayMs);
    if (id == "getDailyVideo")
        return ClaimCoins(userId, "dailyCoinVideo", videoReward_, videoWaitMs_);
    if (id == "getDailySpine") return DailySpine(userId, payload);
    if (id == "GetGift") return GetGift(userId, payload);
    if (id == "get7DailyGift") return SevenDay(userId);
    if (id == "get7DailyReward") return SevenDayReward(userId);
    return RpcReply::Error(5, "unknown RPC " + id);
}

json GiftHandlers::Timers(const std::string& userId) {
    if (auto stored = server_.ReadStorageObject(userId, kCollection, "timers")) {
        json value = json::parse(*stored, nullptr, false);
        if (value.is_object()) return value;
    }
    // A new account: the data set's times, as far from now as they were from the seed's now,
    // kept from its first request on.
    json value = json::object();
    // A seed one hour after the seed's now opens one hour after this player's first request,
    // whenever that comes. Without the store below, the time would be worked out afresh on each
    // request and keep moving ahead.
    for (const char* key : {"dailyCoin", "dailySpin", "dailyCoinVideo"})
        value[key] = seedTimers_.contains(key) ? Int(seedTimers_, key) - seedNow_ + now_ : 0;
    Store(userId, "timers", value);
    return value;
}

json GiftHandlers::Calendar(const std::string& userId) {
    if (auto stored = server_.ReadStorageObject(userId, kCollection, "calendar")) {
        json value = json::parse(*stored, nullptr, false);
        if (value.is_object()) return value;
    }
    const std::int64_t time =
        seedCalendar_.contains("time") ? Int(seedCalendar_, "time") - seedNow_ + now_ : 0;
    const json value = {{"day", Int(seedCalendar_, "day")}, {"time", time}};
    Store(userId, "calendar", value);
    return value;
}

// Replaces the whole object, so callers read it, change it and pass back the complete value.
void GiftHandlers::Store(const std::string& userId, const char* key, const json& value) {
    server_.WriteStorageObject(userId, kCollection, key, value.dump(), 1, 0);
}

void GiftHandlers::Credit(const std::string& userId, std::int64_t gold) {
    auto wallet = json::parse(server_.WalletOf(userId), nullptr, false);
    // An unreadable wallet starts again as an empty object; in a readable one the other entries
    // are kept.
    if (!wallet.is_object()) wallet = json::object();
    wallet["gold"] = Int(wallet, "gold") + gold;
    server_.SetWallet(userId, wallet.dump());
}

// Adds ten games to an item's "sum", starting from 0 for an item not yet held: 5 becomes 15. Other
// fields of the stored object are kept.
void GiftHandlers::AddGames(const std::string& userId, const char* collection,
                            const std::string& item) {
    json value = json::object();
    if (auto stored = server_.ReadStorageObject(userId, collection, item))
        value = json::parse(*stored, nullptr, false);
    if (!value.is_object()) value = json::object();
    const std::int64_t sum = Int(value, "sum");
    if (sum == -1) return;  // owned for good
    value["sum"] = sum + 10;
    server_.WriteStorageObject(userId, collection, item, value.dump());
}

RpcReply GiftHandlers::DailyGift(const std::string& userId) {
    const json timers = Timers(userId);
    return RpcReply::Ok(json{{"nowTime", now_}, {"value", timers}}.dump());
}

// Shared by the daily coins and the video reward, which differ in key, amount and wait.
RpcReply GiftHandlers::ClaimCoins(const std::string& userId, const char* key, std::int64_t gold,
                                  std::int64_t waitMs) {
    json timers = Timers(userId);
    const std::int64_t now = now_;
    // A timer equal to now is already open.
    if (Int(timers, key) > now) return NotOpen(std::string(key) + " is not open yet");
    // Counted from the claim, not from the old opening time, so late claims do not build up: coins
    // open since 10:00 and claimed at 15:00 open again at 15:00 the next day.
    timers[key] = now + waitMs;
    Store(userId, "timers", timers);
    Credit(userId, gold);
    return RpcReply::Ok(
        json{{"Gold", std::to_string(gold)},
             {"value",
              {{"dailyCoin", timers["dailyCoin"]}, {"dailyCoinVideo", timers["dailyCoinVideo"]}}}}
            .dump());
}

RpcReply GiftHandlers::DailySpine(const std::string& userId, const std::string& payload) {
    const auto body = json::parse(payload, nullptr, false);
    if (!body.is_object() || !body.contains("reward") || !body["reward"].is_number_integer())
        return Refused("a whole reward is required");
    const auto reward = body["reward"].get<std::int64_t>();
    // The second bound matters when the data set lists fewer than eight prizes: with six, reward 7
    // is refused too. Both checks come before the timer is touched, so a bad request does not use
    // up the turn.
    if (reward < 1 || reward > 8 || static_cast<std::size_t>(reward) > spinPrizes_.size())
        return Refused("reward must be 1 to 8");
    json timers = Timers(userId);
    const std::int64_t now = now_;
    if (Int(timers, "dailySpin") > now) return NotOpen("the free spin is not open yet");
    timers["dailySpin"] = now + kDayMs;
    Store(userId, "timers", timers);
    const std::int64_t gold = spinPrizes_[static_cast<std::size_t>(reward - 1)];
    Credit(userId, gold);
    return RpcReply::Ok(json{{"Gold", std::to_string(gold)}, {"endTime", kDayMs}}.dump());
}

// Failures here are successful replies carrying an "Error" text, unlike the timer claims, which
// return RPC errors.
RpcReply GiftHandlers::GetGift(const std::string& userId, const std::string& payload) {
    const auto body = json::parse(payload, nullptr, false);
    if (!body.is_object() || !body.contains("code") || !body["code"].is_string())
        return RpcReply::Ok(R"({"Error":"error"})");
    const auto code = body["code"].get<std::string>();
    const auto found = codes_.find(code);
    if (found == codes_.end()) return RpcReply::Ok(R"({"Error":"no Code"})");
    const std::int64_t now = now_;
    // Both ends of the window are valid. This runs before the used check, so a code that is both
    // redeemed and expired answers "no Time".
    if (now < found->second.from || now > found->second.until)
        return RpcReply::Ok(R"({"Error":"no Time"})");
    json used = json::array();
    if (auto stored = server_.ReadStorageObject(userId, kCollection, "codes"))
        used = json::parse(*stored, nullptr, false);
    if (!used.is_array()) used = json::array();
    for (const auto& u : used)
        if (u == code) return RpcReply::Ok(R"({"Error":"used"})");
    used.push_back(code);
    Store(userId, "codes", used);
    Credit(userId, found->second.gold);
    return RpcReply::Ok(json{{"Gold", std::to_string(found->second.gold)}}.dump());
}

RpcReply GiftHandlers::SevenDay(const std::string& userId) {
    const json calendar = Calendar(userId);
    return RpcReply::Ok(json{{"nowTime", now_}, {"value", calendar}}.dump());
}

// Grants the next calendar gift, where the stored "day" counts the gifts taken and so is also the
// index of the next one. With day 1, the player gets ten games of each of the two suits and day
// becomes 2.
RpcReply GiftHandlers::SevenDayReward(const std::string& userId) {
    json calendar = Calendar(userId);
    const std::int64_t day = Int(calendar, "day");
    const std::int64_t now = now_;
    // The first gift is due at once; later ones need more than 24 hours since the last claim.
    // Skipped days do not reset the count, and at 7 the calendar is finished. The range test also
    // keeps the index into kDays valid.
    const bool due = day == 0 || (day >= 1 && day < 7 && now > Int(calendar, "time") + kDayMs);
    if (!due) return RpcReply::Ok(R"({"Error":"notDue"})");
    const DayGift& gift = kDays[day];
    if (gift.coins > 0) Credit(userId, gift.coins);
    for (const char* suit : gift.suits) AddGames(userId, "SuitInv", suit);
    for (const char* pet : gift.pets) AddGames(userId, "PetInv", pet);
    calendar = {{"day", day + 1}, {"time", now}};
    Store(userId, "calendar", calendar);
    return RpcReply::Ok(json{{"day", day + 1}}.dump());
}

}  // namespace testkit
