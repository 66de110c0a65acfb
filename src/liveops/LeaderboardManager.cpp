/*
 * Fetches pages of one leaderboard for everyone, for a clan or for a player's friends. Each of the
 * three requests builds a list of owner ids and hands it to List, which makes the call and turns
 * an exception into a logged warning and an empty reply. Callers therefore test the reply instead
 * of catching errors.
 */
#include "liveops/LeaderboardManager.h"

#include <exception>

#include "engine/Log.h"

namespace forest {

// The function-local static is returned by reference, so an assignment through it is seen by every
// later caller. It is empty until assigned.
std::function<LeaderboardSocial*()>& LeaderboardSocial::Slot() {
    static std::function<LeaderboardSocial*()> slot;
    return slot;
}

namespace {

// The client is held by reference across the wait and must outlive the task; the other request
// data is taken by value.
engine::Task<LeaderboardManager::Reply> List(backend::Client& client, backend::Session session,
                                             std::vector<std::string> owners, int limit,
                                             std::string cursor, const char* warning) {
    std::string error;
    try {
        co_return co_await client.ListLeaderboardRecordsAsync(session, LeaderboardManager::kBoard,
                                                              owners, std::nullopt, limit, cursor);
    } catch (const std::exception& e) {
        error = e.what();
    }
    engine::log().warn("{}{}", warning, error);
    co_return std::nullopt;
}

}  // namespace

engine::Task<LeaderboardManager::Reply> LeaderboardManager::GetGlobalLeaderboarsAsync(
    backend::Client& client, backend::Session session, int limit, std::string cursor) {
    return List(client, std::move(session), {}, limit, std::move(cursor),
                "An error has occured while showing global leaderboards: ");
}

// Needs two calls in order, members first and then their records. If the first fails, the second
// is not made.
engine::Task<LeaderboardManager::Reply> LeaderboardManager::GetClanLeaderboarsAsync(
    backend::Client& client, backend::Session session, backend::Group clan, int limit,
    std::string cursor) {
    std::vector<std::string> owners;
    std::string error;
    bool failed = false;
    try {
        const auto members =
            co_await client.ListGroupUsersAsync(session, clan.id, std::nullopt, kClanMembers);
        for (const auto& m : members.groupUsers)
            if (m.state != 3) owners.push_back(m.user.id);  // 3: a join request, not a member
    } catch (const std::exception& e) {
        error = e.what();
        failed = true;
    }
    if (failed) {
        engine::log().warn("An error has occured while showing clan leaderboards: {}", error);
        co_return std::nullopt;
    }
    co_return co_await List(client, std::move(session), std::move(owners), limit, std::move(cursor),
                            "An error has occured while showing clan leaderboards: ");
}

engine::Task<LeaderboardManager::Reply> LeaderboardManager::GetFriendsLeaderboarsAsync(
    backend::Client& client, backend::Session session, std::vector<backend::Friend> friends,
    int limit, std::string cursor) {
    std::vector<std::string> owners;
    for (const auto& f : friends) owners.push_back(f.user.id);
    // The player's own id is added so that they appear among their friends. It must be read before
    // the next statement moves the session away.
    owners.push_back(session.UserId());
    return List(client, std::move(session), std::move(owners), limit, std::move(cursor),
                "An error has occured while showing friends leaderboards: ");
}

}  // namespace forest
