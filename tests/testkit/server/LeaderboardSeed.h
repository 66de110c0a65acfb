#pragma once
// The stand-in server's game leaderboards as assets/devserver/leaderboards.json describes them:
// each board descending with increments, "allWinWeekly" resetting Monday 00:00 UTC and
// "allWinDaily" at 00:00 UTC; and seeded players (accounts with display names, metadata whose
// "$now" times are read at seeding, and their scores). Construction seeds once; a player that
// exists already keeps its account and gets its scores again.
#include <string>

#include "testkit/server/StandInServer.h"

namespace testkit {

class LeaderboardSeed {
  public:
    // Throws std::runtime_error on a malformed file.
    explicit LeaderboardSeed(StandInServer& server, const std::string& path = "");

    std::size_t players() const { return players_; }

  private:
    std::size_t players_ = 0;
};

}  // namespace testkit
