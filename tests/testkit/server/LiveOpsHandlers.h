#pragma once
// The stand-in server's live-ops keeper: the win-ladder and item-collection events per player,
// defined in the data set's liveops.json. Event windows are offsets from the server's start
// ("$now±ms" resolved once), so AdvanceClock crosses them; every reply carries the server's
// "nowTime". Slot k reads "r" once its threshold is reached, "c" once claimed, and the first
// unreached slot "p".
// RPCs: "getEventNew", "getEventVer2"; "TryAgainEvent" {"ticket"} after the third loss (the
// event's ticket restarts the run, ticket + wins continues it; the tickets are taken from the
// wallet, {"status": taken}); "collectRewardEvent", "collectRewardEventVer2" {"MisNumber"} for a
// reached slot only (coins to the wallet, items to the inventories, a spin slot leaves a
// pending spin of its key); "getDailySpineEvent" {"reward": "1".."8" as text, "MisNumber"} for a
// pending spin of that key (the win-ladder event's first), paying entry reward - 1 of the
// configuration's "spineRewardFree". Refusals answer {"Error":"error"}.
// RecordMatch, for the game master's match-end hook: on the event's table while it runs a first
// place adds a win (to 12), another place a loss; items picked up count while the collection
// event runs.
// Missions, given in turn from the data set's list, each for 24 h from its issue: "getMission"
// and "setNewMission" (the next one only once the current one has ended) answer {"time",
// "mission": {"time": its end, "miss", "rew1".."rew3", "status1".."status3"}, "mis": {"v"}};
// reward k reads "r" once the progress reaches ceil(k x count / 3), "c" once claimed.
// "collectRewardMission" {"MisNumber": "mis"k} for an "r" reward (coins, or a pending spin for a
// 0 reward); "getDailySpineMission" pays a pending spin as the event wheel does. The match-end
// hook adds progress by kind (1 first places, 2 games, 3 guesses, 4 right guesses, 5 captures)
// when the seats match the mode (0 any). Thread-safe.
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "testkit/server/GameMasterMatch.h"
#include "testkit/server/StandInServer.h"

namespace testkit {

class LiveOpsHandlers {
  public:
    static constexpr int kWins = 12;

    explicit LiveOpsHandlers(StandInServer& server, const std::string& dataDir = "");
    ~LiveOpsHandlers();
    LiveOpsHandlers(const LiveOpsHandlers&) = delete;
    LiveOpsHandlers& operator=(const LiveOpsHandlers&) = delete;

    RpcReply Handle(const std::string& id, const std::string& userId, const std::string& payload);
    void RecordMatch(const std::vector<MatchEndSeat>& seats);

    // --- test hooks ---------------------------------------------------------------------------
    struct Progress {
        int wins = 0, losses = 0, items = 0;
    };
    Progress ProgressOf(const std::string& userId);
    void SetProgress(const std::string& userId, Progress progress);
    // An event's window in server ms; `itemCollection` picks the second event.
    void SetWindow(bool itemCollection, std::int64_t startMs, std::int64_t endMs);
    static constexpr std::int64_t kMissionMs = 86'400'000;

  private:
    struct Slot {
        std::string code;
        int at = 0;
    };
    struct Event {
        bool defined = false;
        std::string name, table;
        int ticket = 0;
        std::int64_t start = 0, end = 0;
        std::vector<Slot> slots;
    };
    struct Run {
        int value = 0, losses = 0;
        std::set<std::string> reached, claimed, spins;
    };

    struct MissionDef {
        std::string miss;
        int kind = 0, mode = 0, count = 0;
        std::int64_t rewards[3] = {0, 0, 0};
    };
    struct MissionRun {
        bool issued = false;
        std::size_t index = 0;
        std::int64_t end = 0;
        int progress = 0;
        std::set<std::string> claimed, spins;
    };

    std::int64_t NowMs() const;
    MissionRun& MissionOf(const std::string& userId);
    nlohmann::json MissionReply(const MissionRun& run) const;
    RpcReply CollectMission(const std::string& userId, const std::string& payload);
    bool Running(const Event& event) const;
    static void Reach(const Event& event, Run& run);
    nlohmann::json Reply(const Event& event, const Run& run, bool ladder) const;
    RpcReply TryAgain(const std::string& userId, const std::string& payload);
    RpcReply Collect(const Event& event, Run& run, const std::string& userId,
                     const std::string& payload);
    RpcReply Spin(const std::string& userId, const std::string& payload);
    void Credit(const std::string& userId, const char* currency, std::int64_t amount);
    void AddItem(const std::string& userId, const char* collection, const std::string& item,
                 int games);

    StandInServer& server_;
    Event ladder_, items_;
    std::vector<std::int64_t> spinPrizes_;
    std::map<std::string, Run> ladderRuns_, itemRuns_;
    std::vector<MissionDef> missions_;
    std::map<std::string, MissionRun> missionRuns_;
    std::mutex mutex_;
};

}  // namespace testkit
