#pragma once
// Clans are server groups. Each call wraps one group call of the backend client and turns every
// failure into one warning line and an empty result; nothing is retried or raised. Stateless;
// calls start and complete on the main thread.
#include <optional>
#include <string>
#include <vector>

#include "backend/ApiTypes.h"
#include "backend/Client.h"
#include "backend/Session.h"
#include "engine/Task.h"

namespace forest {

enum class ClanUserState : int {
    None = -1,
    Superadmin = 0,
    Admin = 1,
    Member = 2,
    JoinRequest = 3
};

class ClanManager {
  public:
    static constexpr int kMaxMembers = 100;

    static engine::Task<std::optional<backend::Group>> CreateClanAsync(backend::Client& client,
                                                                       backend::Session session,
                                                                       std::string name,
                                                                       std::string avatarUrl);
    static engine::Task<bool> DeleteClanAsync(backend::Client& client, backend::Session session,
                                              backend::Group group);
    // The very record passed in, on success.
    static engine::Task<std::optional<backend::Group>> JoinClanAsync(backend::Client& client,
                                                                     backend::Session session,
                                                                     backend::Group group);
    static engine::Task<bool> LeaveClanAsync(backend::Client& client, backend::Session session,
                                             backend::Group group);
    static engine::Task<bool> KickUserAsync(backend::Client& client, backend::Session session,
                                            backend::User user, backend::Group group);
    static engine::Task<bool> PromoteUserAsync(backend::Client& client, backend::Session session,
                                               backend::User user, backend::Group group);
    // The members in reply order. The server's state filter is exact, so callers that want every
    // role send none.
    static engine::Task<std::optional<std::vector<backend::GroupUser>>> GetClanUsersAsync(
        backend::Client& client, backend::Session session, std::optional<backend::Group> group,
        std::optional<int> state, int limit, std::string cursor);
    // The player's first membership (superadmin, admin or member) of the reply; a join request
    // is no membership.
    static engine::Task<std::optional<backend::UserGroup>> GetUserClanAsync(
        backend::Client& client, backend::Session session, std::optional<int> state, int limit,
        std::string cursor);
    static engine::Task<std::optional<backend::GroupList>> ListClansAsync(backend::Client& client,
                                                                          backend::Session session,
                                                                          std::string pattern,
                                                                          int pageSize,
                                                                          std::string cursor);

    // The own-clan lookup and the member list as the clan screens ask them: no state filter, the
    // clan's member maximum as the limit.
    static engine::Task<std::optional<backend::UserGroup>> OwnClanAsync(backend::Client& client,
                                                                        backend::Session session);
    static engine::Task<std::optional<std::vector<backend::GroupUser>>> MembersAsync(
        backend::Client& client, backend::Session session, backend::Group group);
};

}  // namespace forest
