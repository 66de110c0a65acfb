/*
 * Runs clan operations as coroutines on the backend client and reduces their outcome to a bool or
 * an optional. The calls that change a clan store the caught exception and let Caught split it
 * into status and text after the try block, because the wording of the warning depends on the
 * status. The reads need just the text and take it in their own handler. OwnClanAsync and
 * MembersAsync forward to the general reads with fixed arguments. Arguments other than the client
 * are taken by value and so live on in the coroutine; the client is a reference and must outlive
 * the task.
 */
#include "chat/ClanManager.h"

#include <exception>
#include <stdexcept>

#include "backend/ApiError.h"
#include "engine/Log.h"

namespace forest {
namespace {

// What a failed call ended with: a server error reply (status set) or anything else.
struct Failure {
    std::optional<int> status;
    std::string error;
};

// Rethrows the stored exception to recover its type. The pointer must hold one, since rethrowing a
// null pointer is undefined; the callers come here after their catch block has filled it.
Failure Caught(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const backend::ApiError& api) {
        return {api.StatusCode(), api.what()};
    } catch (const std::exception& other) {
        // The status stays empty here. An empty optional compares unequal to a number, so a
        // caller's test such as status == 500 fails and its last branch is taken.
        return {std::nullopt, other.what()};
    }
    return {};
}

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// The line goes in as an argument, not as the format string, so braces in a clan name or a server
// text are printed and not read as placeholders.
void Warn(const std::string& line) {
    engine::log().warn("{}", line);
}

}  // namespace

engine::Task<std::optional<backend::Group>> ClanManager::CreateClanAsync(backend::Client& client,
                                                                         backend::Session session,
                                                                         std::string name,
                                                                         std::string avatarUrl) {
    std::exception_ptr failed;
    try {
        backend::GroupCreate create;
        create.name = name;
        create.description = "";
        create.avatarUrl = avatarUrl;
        create.open = true;
        create.maxCount = kMaxMembers;
        // The await has to sit inside the try, so that an exception raised when the coroutine
        // resumes is caught here too. Returning the bare task would let it pass by.
        co_return co_await client.CreateGroupAsync(session, create);
    } catch (...) {
        failed = std::current_exception();
    }
    const auto f = Caught(failed);
    // The specific status is tested before the general case: 500 gives the name-in-use text, 409
    // would give the text with the code, and a failure without status the internal one.
    if (f.status == 500)
        Warn("Clan name " + Quoted(name) + " already in use");
    else if (f.status)
        Warn("An exception has occured when creating clan with code " + std::to_string(*f.status) +
             ": " + f.error);
    else
        Warn("An internal exception has occured when creating clan: " + f.error);
    co_return std::nullopt;
}

engine::Task<bool> ClanManager::DeleteClanAsync(backend::Client& client, backend::Session session,
                                                backend::Group group) {
    std::exception_ptr failed;
    try {
        co_await client.DeleteGroupAsync(session, group.id);
        // Reached when the await did not throw; the reply itself is not looked at.
        co_return true;
    } catch (...) {
        failed = std::current_exception();
    }
    const auto f = Caught(failed);
    if (f.status == 400)
        Warn("Unauthorized clan removal with code 400: " + f.error);
    else if (f.status)
        Warn("An exception has occured when deleting clan with code " + std::to_string(*f.status) +
             ": " + f.error);
    else
        Warn("An internal exception has occured when deleting clan: " + f.error);
    co_return false;
}

engine::Task<std::optional<backend::Group>> ClanManager::JoinClanAsync(backend::Client& client,
                                                                       backend::Session session,
                                                                       backend::Group group) {
    std::exception_ptr failed;
    try {
        co_await client.JoinGroupAsync(session, group.id);
        // The record's fields still hold what they held before the join, so a caller that needs
        // fresh numbers has to read the clan again.
        co_return group;
    } catch (...) {
        failed = std::current_exception();
    }
    const auto f = Caught(failed);
    if (f.status)
        Warn("An exception has occured when joining clan with code " + std::to_string(*f.status) +
             ": " + f.error);
    else
        Warn("An internal exception has occured when joining clan with name " + Quoted(group.name) +
             ": " + f.error);
    co_return std::nullopt;
}

engine::Task<bool> ClanManager::LeaveClanAsync(backend::Client& client, backend::Session session,
                                               backend::Group group) {
    std::exception_ptr failed;
    try {
        co_await client.LeaveGroupAsync(session, group.id);
        // The same rule as for deletion: no exception means success, and the caller decides what
        // to reload.
        co_return true;
    } catch (...) {
        failed = std::current_exception();
    }
    const auto f = Caught(failed);
    if (f.status)
        Warn("An exception has occured when leaving clan with code " + std::to_string(*f.status) +
             ": " + f.error);
    else
        Warn("An internal server exception has occured when leaving clan: " + f.error);
    co_return false;
}

engine::Task<bool> ClanManager::KickUserAsync(backend::Client& client, backend::Session session,
                                              backend::User user, backend::Group group) {
    std::exception_ptr failed;
    try {
        // The backend call takes a list of ids. As a named local it lives in the coroutine and
        // stays valid while the call is suspended.
        const std::vector<std::string> ids{user.id};  // exactly one
        co_await client.KickGroupUsersAsync(session, group.id, ids);
        co_return true;
    } catch (...) {
        failed = std::current_exception();
    }
    const auto f = Caught(failed);
    // Shared by the three warnings below; user "ann" and clan "Oaks" give "ann from clan Oaks".
    const std::string who = user.username + " from clan " + group.name;
    // Kicking tests for 404 where promoting tests for 400, so the two branches can't be merged
    // into one helper without passing the status along.
    if (f.status == 404)
        Warn("Insufficient permissions to kick " + who + " or clan not found: " + f.error);
    else if (f.status)
        Warn("An internal exception has occured when kicking user " + who + " with code " +
             std::to_string(*f.status) + ": " + f.error);
    else
        Warn("An exception has occured when kicking user " + who + ": " + f.error);
    co_return false;
}

engine::Task<bool> ClanManager::PromoteUserAsync(backend::Client& client, backend::Session session,
                                                 backend::User user, backend::Group group) {
    std::exception_ptr failed;
    try {
        const std::vector<std::string> ids{user.id};
        co_await client.PromoteGroupUsersAsync(session, group.id, ids);
        co_return true;
    } catch (...) {
        failed = std::current_exception();
    }
    const auto f = Caught(failed);
    const std::string who = user.username + " in clan " + group.name;
    if (f.status == 400)
        Warn("Insufficient permissions to promote user or clan not found");
    else if (f.status)
        Warn("An internal exception has occured when promoting user " + who + ": " + f.error);
    else
        Warn("An exception has occured when promoting user " + who + ": " + f.error);
    co_return false;
}

engine::Task<std::optional<std::vector<backend::GroupUser>>> ClanManager::GetClanUsersAsync(
    backend::Client& client, backend::Session session, std::optional<backend::Group> group,
    std::optional<int> state, int limit, std::string cursor) {
    std::string error;
    try {
        // Thrown inside the try on purpose: an absent clan then ends like a failed request, with a
        // warning and an empty result, and the dereference below is reached with a value.
        if (!group) throw std::invalid_argument("no clan");
        auto reply = co_await client.ListGroupUsersAsync(session, group->id, state, limit, cursor);
        // The reply is a local that ends here, so its member list is moved out and not copied.
        co_return std::move(reply.groupUsers);
    } catch (const std::exception& e) {
        error = e.what();
    }
    Warn("An error has occured when getting clan user list: " + error);
    co_return std::nullopt;
}

engine::Task<std::optional<backend::UserGroup>> ClanManager::GetUserClanAsync(
    backend::Client& client, backend::Session session, std::optional<int> state, int limit,
    std::string cursor) {
    std::string error;
    try {
        const auto reply =
            co_await client.ListUserGroupsAsync(session, session.UserId(), state, limit, cursor);
        for (const auto& g : reply.userGroups) {
            // The range test lets 0, 1 and 2 through and drops -1 and 3. With reply states 3, 2, 0
            // the second entry is returned. It relies on the enum keeping the three member roles
            // next to each other.
            if (g.state >= int(ClanUserState::Superadmin) && g.state <= int(ClanUserState::Member))
                co_return g;
        }
        // No membership is a normal answer and is not logged. The caller gets the same empty value
        // as after a failure, so it can't tell the two apart.
        co_return std::nullopt;
    } catch (const std::exception& e) {
        error = e.what();
    }
    Warn("An exception has occured when listing user clans: " + error);
    co_return std::nullopt;
}

engine::Task<std::optional<backend::GroupList>> ClanManager::ListClansAsync(
    backend::Client& client, backend::Session session, std::string pattern, int pageSize,
    std::string cursor) {
    std::string error;
    try {
        co_return co_await client.ListGroupsAsync(session, pattern, pageSize, cursor);
    } catch (const std::exception& e) {
        error = e.what();
    }
    Warn("An exception has occured when listing clans: " + error);
    co_return std::nullopt;
}

engine::Task<std::optional<backend::UserGroup>> ClanManager::OwnClanAsync(
    backend::Client& client, backend::Session session) {
    // Not a coroutine itself: it hands back the inner task. That is sound because the session is
    // moved into the inner call's own parameter and nothing refers to this function's locals. At
    // most 100 groups are asked for.
    return GetUserClanAsync(client, std::move(session), std::nullopt, kMaxMembers, {});
}

engine::Task<std::optional<std::vector<backend::GroupUser>>> ClanManager::MembersAsync(
    backend::Client& client, backend::Session session, backend::Group group) {
    // Forwards like OwnClanAsync. The clan becomes a filled optional, so the "no clan" branch
    // can't be reached this way.
    return GetClanUsersAsync(client, std::move(session), std::move(group), std::nullopt,
                             kMaxMembers, {});
}

}  // namespace forest
