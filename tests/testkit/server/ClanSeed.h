#pragma once
// Open clans with members for local play, from a JSON file of
// [{"name", "founder", "members": [usernames]}]: each user gets a device account, each founder
// an open group that the members join through the server's own group API.
#include <cstddef>
#include <string>

namespace testkit {

class StandInServer;

// Returns the clans made; a missing or unreadable file makes none (logged).
std::size_t SeedClans(StandInServer& server, const std::string& file);

}  // namespace testkit
