#pragma once
// The stand-in server's player statistics: the match-end writes of the account metadata keys the
// statistics panel reads, and the random-avatar RPCs. Per human seat of a finished match:
// "GamesPlayed<n>" + 1 and, for the winner, "GamesWin<n>" + 1, where n is the table size the
// client's own win counters use ("city1"/"city2" 2, "city3".."city5" 4, "city6".."city8" 6;
// event, friends and other tables count no games, so the counters a client raises after a win
// agree with its next fill); "TrueAnswer", "FalseAnswer", "KickPlayer", "DoubleDice" and
// "MoneyWins" (the prize) grow by the seat's figures on every table. "RandomizeCheck" answers
// {"status": "ok"} until the account has sent "RandomizeSet", then {"status": "done"}.
// Thread-safe: RPCs arrive on the server's IO threads, match ends on the game master's.
#include <string>
#include <vector>

#include "testkit/server/GameMasterMatch.h"
#include "testkit/server/StandInServer.h"

namespace testkit {

class StatsHandlers {
  public:
    explicit StatsHandlers(StandInServer& server);
    ~StatsHandlers();
    StatsHandlers(const StatsHandlers&) = delete;
    StatsHandlers& operator=(const StatsHandlers&) = delete;

    // The table size a table's games and wins count under (the client's own table sizes), 0 for
    // a table that counts none.
    static int CountedSize(const std::string& table);
    // The game master's match-end hook.
    static void RecordMatch(StandInServer& server, const std::vector<MatchEndSeat>& seats);

  private:
    StandInServer& server_;
};

}  // namespace testkit
