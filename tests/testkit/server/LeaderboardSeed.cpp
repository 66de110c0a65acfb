/*
 * Fills a server with leaderboards and players from a JSON file, and later turns finished matches
 * into score increments. The constructor creates the boards before it writes any player's scores
 * to them. A missing board list, a board without an id or a player without a username throws, and
 * whatever was seeded up to then stays on the server.
 */
#include "testkit/server/LeaderboardSeed.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "testkit/server/ServerUtil.h"

namespace testkit {

namespace {

using json = nlohmann::json;

// find returns end() for a value that is not an object, so a malformed list element ends up as ""
// and is caught by the callers' checks for an empty id or username.
std::string Text(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

LeaderboardSeed::LeaderboardSeed(StandInServer& server, const std::string& path) {
    const std::string file =
        path.empty() ? std::string(FOREST_ASSETS_DIR) + "/devserver/leaderboards.json" : path;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Parsing without exceptions turns a missing, empty or broken file into a value that is not an
    // object, so all of them end in the same error below.
    const auto doc = json::parse(text.str(), nullptr, false);
    if (!doc.is_object() || !doc.contains("boards") || !doc["boards"].is_array())
        throw std::runtime_error(file + ": no board list");
    for (const auto& b : doc["boards"]) {
        const std::string id = Text(b, "id");
        if (id.empty()) throw std::runtime_error(file + ": a board without an id");
        server.CreateLeaderboard(id, 1, 3);
        server.SetLeaderboardReset(id, Text(b, "reset"));
    }
    // Players are optional: a file with boards alone is valid.
    if (!doc.contains("players")) return;
    const std::int64_t nowMs = server.NowUnix() * 1000;
    for (const auto& p : doc["players"]) {
        const std::string username = Text(p, "username");
        if (username.empty()) throw std::runtime_error(file + ": a player without a username");
        // The device id is derived from the username, so it is the same on every seeding.
        const std::string id = server.CreateDeviceAccount("seed-device-" + username, username);
        server.SetDisplayName(id, Text(p, "displayName"));
        if (const auto md = p.find("metadata"); md != p.end() && md->is_object())
            server.SetMetadata(id, standin::ResolveTimes(*md, nowMs).dump());
        if (const auto scores = p.find("scores"); scores != p.end() && scores->is_object()) {
            for (const auto& [board, score] : scores->items()) {
                // Scores that are not whole numbers are skipped without an error, unlike a missing
                // username.
                if (score.is_number_integer())
                    server.WriteLeaderboardRecord(board, id, score.get<std::int64_t>());
            }
        }
        ++players_;
    }
}

void LeaderboardSeed::RecordMatch(StandInServer& server, const std::vector<MatchEndSeat>& seats) {
    for (const auto& s : seats) {
        // The win conditions are booleans converted to 0 or 1. First place with 3 right guesses,
        // no kicks and no prize in a normal match therefore adds 1 to each win board and 3 to
        // "truAnswer".
        const std::pair<const char*, int> adds[] = {
            {"allWin", s.place == 1 && !s.event},
            {"allWinWeekly", s.place == 1 && !s.event},
            {"allWinDaily", s.place == 1 && !s.event},
            {"truAnswer", s.trueAnswers},
            {"kickPlayer", s.kicks},
            {"global", s.prize},
        };
        // Nothing for nothing: a zero would list a player who did not score.
        for (const auto& [board, delta] : adds) {
            if (delta > 0) server.AddLeaderboardScore(board, s.userId, delta);
        }
    }
}

}  // namespace testkit
