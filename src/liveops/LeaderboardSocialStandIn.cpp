/*
 * Answers the social port straight from the backend session: one call fetches the friend list, the
 * other picks a clan out of the player's groups. Both turn a failure into a logged warning and an
 * empty optional, so callers see no exception from the requests. The friend list signs in again
 * when the connection is down, while the clan lookup needs a session that is already there.
 */
#include "liveops/LeaderboardSocialStandIn.h"

#include <exception>

#include "core/NakamaSessionManager.h"
#include "engine/Log.h"

namespace forest {

engine::Task<std::optional<backend::FriendList>> LeaderboardSocialStandIn::LoadFriendsAsync(
    int state) {
    std::string error;
    try {
        auto* session = NakamaSessionManager::Instance();
        if (!session) throw std::runtime_error("no session manager");
        if (!session->IsConnected()) co_await session->AuthenticateAsyncAgain();
        // Checked after the sign-in, since the dereference below needs a session whichever way
        // this point was reached.
        if (!session->Session) throw std::runtime_error("no session");
        co_return co_await session->Client().ListFriendsAsync(*session->Session, state,
                                                              kFriendLimit);
    } catch (const std::exception& e) {
        error = e.what();
    }
    engine::log().warn("Loading friends failed ({})", error);
    co_return std::nullopt;
}

engine::Task<std::optional<backend::UserGroup>> LeaderboardSocialStandIn::GetUserClanAsync(
    int, int, std::string) {
    // The clan services' lookup: any role but a join request (3), whatever filter is asked.
    std::string error;
    try {
        auto* session = NakamaSessionManager::Instance();
        if (!session || !session->Session) throw std::runtime_error("no session");
        const auto groups = co_await session->Client().ListUserGroupsAsync(
            *session->Session, session->Session->UserId(), std::nullopt, 100);
        for (const auto& g : groups.userGroups)
            if (g.state != 3) co_return g;
        // Having no clan is a normal answer, so it returns none without the warning below.
        co_return std::nullopt;
    } catch (const std::exception& e) {
        error = e.what();
    }
    engine::log().warn("An exception has occured when listing user clans: {}", error);
    co_return std::nullopt;
}

}  // namespace forest
