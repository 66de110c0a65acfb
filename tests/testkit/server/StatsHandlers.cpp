#include "testkit/server/StatsHandlers.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "match/MatchSettings.h"

namespace testkit {
namespace {

using nlohmann::json;

constexpr const char* kCollection = "Randomize";
constexpr const char* kKey = "set";

// Metadata writes read, add and write back: one at a time over all accounts.
std::mutex& MetadataLock() {
    static std::mutex mu;
    return mu;
}

void Add(json& meta, const std::string& key, long long delta) {
    long long value = 0;
    if (auto it = meta.find(key); it != meta.end() && it->is_number_integer())
        value = it->get<long long>();
    meta[key] = value + delta;
}

}  // namespace

StatsHandlers::StatsHandlers(StandInServer& server) : server_(server) {
    server_.RegisterRpc("RandomizeCheck", [&server](const std::string& userId, const std::string&) {
        const bool set = server.ReadStorageObject(userId, kCollection, kKey).has_value();
        return RpcReply::Ok(json{{"status", set ? "done" : "ok"}}.dump());
    });
    server_.RegisterRpc("RandomizeSet", [&server](const std::string& userId, const std::string&) {
        server.WriteStorageObject(userId, kCollection, kKey, "{}", 0, 0);
        return RpcReply::Ok(json{{"status", "done"}}.dump());
    });
}

StatsHandlers::~StatsHandlers() {
    server_.UnregisterRpc("RandomizeCheck");
    server_.UnregisterRpc("RandomizeSet");
}

int StatsHandlers::CountedSize(const std::string& table) {
    return forest::MatchSettings::TableSize(table);
}

void StatsHandlers::RecordMatch(StandInServer& server, const std::vector<MatchEndSeat>& seats) {
    std::lock_guard lock(MetadataLock());
    for (const MatchEndSeat& s : seats) {
        if (s.userId.empty()) continue;
        json meta = json::parse(server.MetadataOf(s.userId), nullptr, false);
        if (!meta.is_object()) meta = json::object();
        if (const int size = s.event ? 0 : CountedSize(s.table); size > 0) {
            Add(meta, "GamesPlayed" + std::to_string(size), 1);
            if (s.place == 1) Add(meta, "GamesWin" + std::to_string(size), 1);
        }
        Add(meta, "TrueAnswer", s.trueAnswers);
        Add(meta, "FalseAnswer", s.falseAnswers);
        Add(meta, "KickPlayer", s.kicks);
        Add(meta, "DoubleDice", s.doubles);
        Add(meta, "MoneyWins", s.prize);
        server.SetMetadata(s.userId, meta.dump());
    }
}

}  // namespace testkit
