#pragma once
// The REST client of the game server. Every call returns an engine::Task that completes from the
// IO thread; awaiting it resumes on the main thread. A call that the server refuses fails with
// ApiError (HTTP status, server code, server message verbatim); a server that cannot be reached
// or does not answer in time fails with TransportError.
// Thread-safe: calls may be made from any thread. A Client may be destroyed while its calls are
// pending (they complete); Sockets made from it do not need it to stay alive.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/ApiTypes.h"
#include "backend/Session.h"
#include "engine/Settings.h"
#include "engine/Task.h"

namespace backend {

namespace detail {
class IoService;
class HttpTransport;
}  // namespace detail

class Socket;
struct SocketOptions;

struct ClientOptions {
    std::string scheme = "http";  // "https" for TLS
    std::string host = "127.0.0.1";
    std::uint16_t port = 7350;
    std::string serverKey;
    std::chrono::milliseconds timeout{10000};  // per call

    // The settings keys read here; their defaults are those of the local server.
    static const engine::SettingKey<std::string> kSchemeSetting;
    static const engine::SettingKey<std::string> kHostSetting;
    static const engine::SettingKey<int> kPortSetting;
    static const engine::SettingKey<std::string> kServerKeySetting;  // the server's login key
    static const engine::SettingKey<double> kRequestTimeoutSetting;  // seconds

    // Scheme, host, port, server key and request time-out of the settings.
    static ClientOptions FromSettings(const engine::Settings& settings);
};

// The fields of an account update; an absent field is left unchanged on the server.
struct AccountUpdate {
    std::optional<std::string> username, displayName, avatarUrl, langTag, location, timezone;
};

struct GroupCreate {
    std::string name;
    std::string description, avatarUrl, langTag;
    bool open = false;
    std::optional<int> maxCount;  // absent: the server's default (100)
};

class Client {
  public:
    using Vars = std::map<std::string, std::string>;

    explicit Client(ClientOptions options);
    Client(std::string scheme, std::string host, std::uint16_t port, std::string serverKey);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    const ClientOptions& Options() const { return options_; }

    // A realtime socket to the same server, sharing this client's IO thread.
    std::shared_ptr<Socket> NewSocket(const SocketOptions& options) const;
    std::shared_ptr<Socket> NewSocket() const;

    // --- session ----------------------------------------------------------------------------
    engine::Task<Session> AuthenticateDeviceAsync(const std::string& id,
                                                  const std::string& username = "",
                                                  bool create = true, const Vars& vars = {});
    engine::Task<Session> AuthenticateCustomAsync(const std::string& id,
                                                  const std::string& username = "",
                                                  bool create = true, const Vars& vars = {});
    // A new session token; the refresh token stays the same.
    engine::Task<Session> SessionRefreshAsync(const Session& session, const Vars& vars = {});

    // --- account and users ------------------------------------------------------------------
    engine::Task<Account> GetAccountAsync(const Session& session);
    engine::Task<void> UpdateAccountAsync(const Session& session, const AccountUpdate& update);
    engine::Task<void> LinkDeviceAsync(const Session& session, const std::string& id);
    engine::Task<void> LinkCustomAsync(const Session& session, const std::string& id);
    engine::Task<void> UnlinkDeviceAsync(const Session& session, const std::string& id);
    engine::Task<void> UnlinkCustomAsync(const Session& session, const std::string& id);
    engine::Task<Users> GetUsersAsync(const Session& session, const std::vector<std::string>& ids,
                                      const std::vector<std::string>& usernames = {});

    // --- RPC: the payload is JSON text (or any text), sent as a JSON string ------------------
    engine::Task<Rpc> RpcAsync(const Session& session, const std::string& id,
                               const std::string& payload = "");
    // With the server's HTTP key and no user: a GET without a body when the payload is empty.
    engine::Task<Rpc> RpcAsync(const std::string& httpKey, const std::string& id,
                               const std::string& payload = "");

    // --- storage ----------------------------------------------------------------------------
    // limit 0 leaves it to the server (which then returns one object).
    engine::Task<StorageObjectList> ListStorageObjectsAsync(const Session& session,
                                                            const std::string& collection,
                                                            const std::string& userId = "",
                                                            int limit = 0,
                                                            const std::string& cursor = "");

    // --- friends ----------------------------------------------------------------------------
    engine::Task<FriendList> ListFriendsAsync(const Session& session,
                                              std::optional<int> state = std::nullopt,
                                              int limit = 0, const std::string& cursor = "");
    // Adds, or accepts an invite from, the given users.
    engine::Task<void> AddFriendsAsync(const Session& session, const std::vector<std::string>& ids,
                                       const std::vector<std::string>& usernames = {});
    engine::Task<void> DeleteFriendsAsync(const Session& session,
                                          const std::vector<std::string>& ids,
                                          const std::vector<std::string>& usernames = {});
    engine::Task<void> BlockFriendsAsync(const Session& session,
                                         const std::vector<std::string>& ids,
                                         const std::vector<std::string>& usernames = {});

    // --- groups -----------------------------------------------------------------------------
    engine::Task<Group> CreateGroupAsync(const Session& session, const GroupCreate& group);
    engine::Task<void> DeleteGroupAsync(const Session& session, const std::string& groupId);
    engine::Task<void> JoinGroupAsync(const Session& session, const std::string& groupId);
    engine::Task<void> LeaveGroupAsync(const Session& session, const std::string& groupId);
    engine::Task<void> KickGroupUsersAsync(const Session& session, const std::string& groupId,
                                           const std::vector<std::string>& userIds);
    engine::Task<void> PromoteGroupUsersAsync(const Session& session, const std::string& groupId,
                                              const std::vector<std::string>& userIds);
    engine::Task<GroupUserList> ListGroupUsersAsync(const Session& session,
                                                    const std::string& groupId,
                                                    std::optional<int> state = std::nullopt,
                                                    int limit = 0, const std::string& cursor = "");
    engine::Task<UserGroupList> ListUserGroupsAsync(const Session& session,
                                                    const std::string& userId,
                                                    std::optional<int> state = std::nullopt,
                                                    int limit = 0, const std::string& cursor = "");
    // `name` is the server's LIKE pattern ("Clan%" is a prefix search).
    engine::Task<GroupList> ListGroupsAsync(const Session& session, const std::string& name,
                                            int limit = 0, const std::string& cursor = "");

    // --- leaderboards -----------------------------------------------------------------------
    engine::Task<LeaderboardRecordList> ListLeaderboardRecordsAsync(
        const Session& session, const std::string& leaderboardId,
        const std::vector<std::string>& ownerIds = {}, std::optional<std::int64_t> expiry = {},
        int limit = 0, const std::string& cursor = "");
    engine::Task<LeaderboardRecordList> ListLeaderboardRecordsAroundOwnerAsync(
        const Session& session, const std::string& leaderboardId, const std::string& ownerId,
        std::optional<std::int64_t> expiry = {}, int limit = 0, const std::string& cursor = "");

    // --- notifications ----------------------------------------------------------------------
    engine::Task<NotificationList> ListNotificationsAsync(const Session& session, int limit = 0,
                                                          const std::string& cacheableCursor = "");
    engine::Task<void> DeleteNotificationsAsync(const Session& session,
                                                const std::vector<std::string>& ids);

    // --- chat history -----------------------------------------------------------------------
    engine::Task<ChannelMessageList> ListChannelMessagesAsync(
        const Session& session, const std::string& channelId, int limit = 0,
        std::optional<bool> forward = std::nullopt, const std::string& cursor = "");

    // --- tournaments ------------------------------------------------------------------------
    engine::Task<TournamentList> ListTournamentsAsync(
        const Session& session, std::optional<int> categoryStart = {},
        std::optional<int> categoryEnd = {}, std::optional<std::int64_t> startTime = {},
        std::optional<std::int64_t> endTime = {}, int limit = 0, const std::string& cursor = "");
    engine::Task<void> JoinTournamentAsync(const Session& session, const std::string& tournamentId);
    // operatorCode: 0 the board's default, 1 best, 2 set, 3 increment, 4 decrement.
    engine::Task<LeaderboardRecord> WriteTournamentRecordAsync(
        const Session& session, const std::string& tournamentId, std::int64_t score,
        std::int64_t subscore = 0, const std::string& metadata = "",
        std::optional<int> operatorCode = std::nullopt);
    engine::Task<LeaderboardRecordList> ListTournamentRecordsAsync(
        const Session& session, const std::string& tournamentId,
        const std::vector<std::string>& ownerIds = {}, std::optional<std::int64_t> expiry = {},
        int limit = 0, const std::string& cursor = "");

  private:
    struct Request;
    template <class T, class Parse>
    engine::Task<T> Call(Request request, Parse parse);
    engine::Task<void> CallEmpty(Request request);
    engine::Task<Session> Authenticate(const char* kind, const std::string& id,
                                       const std::string& username, bool create, const Vars& vars);

    ClientOptions options_;
    std::shared_ptr<detail::IoService> io_;
    std::shared_ptr<detail::HttpTransport> transport_;
};

}  // namespace backend
