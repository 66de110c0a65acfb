#pragma once
// The stand-in server's game leaderboards as assets/devserver/leaderboards.json describes them:
// each board descending with increments, "allWinWeekly" resetting Monday 00:00 UTC and
// "allWinDaily" at 00:00 UTC; and seeded players (accounts with display names, metadata whose
// "$now" times are read at seeding, and their scores). Construction seeds once; a player that
// exists already keeps its account and gets its scores again.
#include <string>
#include <vector>

#include "testkit/server/GameMasterMatch.h"
#include "testkit/server/StandInServer.h"

namespace testkit {

class LeaderboardSeed {
  public:
    // Throws std::runtime_error on a malformed file.
    explicit LeaderboardSeed(StandInServer& server, const std::string& path = "");

    std::size_t players() const { return players_; }

    // A finished match on the boards: first places on the three win boards (event matches
    // count no win), right guesses, captures, and the prize coins on "global".
    static void RecordMatch(StandInServer& server, const std::vector<MatchEndSeat>& seats);

  private:
    std::size_t players_ = 0;
};

}  // namespace testkit
