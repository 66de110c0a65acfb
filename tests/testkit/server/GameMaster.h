#pragma once
// The stand-in server's match handler: answers the matchmaking RPCs with the id of a table's
// waiting match, seats players and bots, and plays whole matches by the rules of
// GameMasterMatch. It takes the server's single match-state and match-presence hooks.
//
// Its clock is its own: tests move it with Advance (ten ticks a second of virtual time), the
// devserver runs it on a real timer. Every member is thread-safe; the server's IO thread calls
// in through the hooks under the master's own lock and never waits on the test.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testkit/server/GameMasterMatch.h"
#include "testkit/server/StandInServer.h"

namespace testkit {

struct GameMasterSettings {
    struct Table {
        int seats = 2;
        int fee = 0;
        std::vector<int> prizes;  // by place
    };
    std::map<std::string, Table> tables;
    GameMasterRules rules;
    std::uint64_t seed = 1;

    // Throws std::runtime_error on a malformed file.
    static GameMasterSettings FromJson(const std::string& text);
    static GameMasterSettings Load(const std::string& path);
    // assets/devserver/gamemaster.json
    static GameMasterSettings Default();
};

// assets/devserver/bots.json (or the given file): the bots' names and equipped items.
std::vector<BotProfile> LoadBotProfiles(const std::string& path = "");

class GameMaster {
  public:
    explicit GameMaster(StandInServer& server,
                        GameMasterSettings settings = GameMasterSettings::Default(),
                        std::vector<BotProfile> bots = LoadBotProfiles());
    ~GameMaster();
    GameMaster(const GameMaster&) = delete;
    GameMaster& operator=(const GameMaster&) = delete;

    // --- clock --------------------------------------------------------------------------------
    // Moves the master's clock forward in ticks of 100 ms, running each match's timers.
    void Advance(std::chrono::milliseconds by);
    std::int64_t NowMs() const;
    // Ticks on a real timer until destroyed (the devserver's clock).
    void RunRealTimer();

    // --- matches ------------------------------------------------------------------------------
    // A new waiting match of the table; `seats` 0 takes the table's.
    std::string CreateMatch(const std::string& table, int seats = 0);
    std::vector<std::string> MatchIds() const;
    // Runs `fn` on the match under the master's lock, then sends what it produced. False when
    // there is no such match.
    bool WithMatch(const std::string& matchId, const std::function<void(GameMasterMatch&)>& fn);
    // Copies of the match's state log and phase, or empty ones for an unknown match.
    std::vector<std::string> StateLog(const std::string& matchId) const;
    GameMasterMatch::Phase PhaseOf(const std::string& matchId) const;
    // Inputs dropped as bad, over every match.
    std::size_t Rejections() const;
    // Called under the lock right after a match is created (tests force dice and deals here).
    void OnMatchCreated(std::function<void(const std::string&, GameMasterMatch&)> hook);
    // Called under the lock when a match reaches its result, with its human seats, after the
    // wallets are settled and before the result goes out, so a client that fetches on the
    // result reads the records the hooks wrote. Hooks run in the order they were added.
    using MatchEndHook = std::function<void(const std::vector<MatchEndSeat>&)>;
    void AddMatchEndHook(MatchEndHook hook);

    const GameMasterSettings& settings() const { return settings_; }

  private:
    struct Entry {
        std::string table;
        std::unique_ptr<GameMasterMatch> match;
        bool closed = false;
    };
    RpcReply StartRpc(const std::string& rpc, const std::string& userId,
                      const std::string& payload);
    std::string CreateLocked(const std::string& table, int seats);
    void Flush(const std::string& id, Entry& e);
    MatchUser UserOf(const StandInPresence& p) const;
    void ApplyDataSetFees();

    // Shared with the hooks: the server may call one that it copied just before the master
    // went away, which then finds `alive` false under the lock and does nothing.
    struct Life {
        std::recursive_mutex mu;
        bool alive = true;
    };

    StandInServer& server_;
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
    std::recursive_mutex& mu_ = life_->mu;
    GameMasterSettings settings_;
    std::vector<BotProfile> bots_;
    std::shared_ptr<const GameBoard> board_;
    std::map<std::string, Entry> matches_;
    std::function<void(const std::string&, GameMasterMatch&)> created_;
    std::vector<MatchEndHook> endHooks_;
    std::int64_t now_ = 0;
    std::uint64_t matchCount_ = 0;
    std::mutex timerMu_;
    std::condition_variable timerCv_;
    bool stopping_ = false;
    std::thread timer_;
};

}  // namespace testkit
