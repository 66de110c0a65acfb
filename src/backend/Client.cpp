#include "backend/Client.h"

#include <nlohmann/json.hpp>

#include "backend/ApiError.h"
#include "backend/Encoding.h"
#include "backend/HttpTransport.h"
#include "backend/IoService.h"
#include "backend/JsonRead.h"
#include "backend/Socket.h"
#include "backend/TransportError.h"
#include "engine/Log.h"
#include "engine/Settings.h"

namespace backend {

using nlohmann::json;

namespace {

class Query {
  public:
    Query& Add(const char* key, const std::string& value) {
        text_ += text_.empty() ? '?' : '&';
        text_ += key;
        text_ += '=';
        text_ += PercentEncode(value);
        return *this;
    }
    Query& AddIf(const char* key, const std::string& value) {
        return value.empty() ? *this : Add(key, value);
    }
    Query& AddAll(const char* key, const std::vector<std::string>& values) {
        for (const auto& v : values) Add(key, v);
        return *this;
    }
    Query& Limit(int limit) { return limit > 0 ? Add("limit", std::to_string(limit)) : *this; }
    template <class T>
    Query& AddOpt(const char* key, const std::optional<T>& value) {
        if (!value) return *this;
        if constexpr (std::is_same_v<T, bool>)
            return Add(key, *value ? "true" : "false");
        else
            return Add(key, std::to_string(*value));
    }
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

json VarsJson(const Client::Vars& vars) {
    json out = json::object();
    for (const auto& [k, v] : vars) out[k] = v;
    return out;
}

ApiError MakeApiError(const detail::HttpResponse& response) {
    auto body = json::parse(response.body, nullptr, false);
    if (body.is_object() && body.contains("message")) {
        return ApiError(response.status, wire::Int(body, "code"), wire::Str(body, "message"));
    }
    std::string text = response.body;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return ApiError(response.status, 0, text);
}

std::string Bearer(const Session& session) {
    return "Bearer " + session.AuthToken();
}

}  // namespace

struct Client::Request {
    std::string method;
    std::string path;
    Query query;
    std::string authorization;
    std::optional<json> body;
};

const engine::SettingKey<std::string> ClientOptions::kSchemeSetting{"scheme", "http"};
const engine::SettingKey<std::string> ClientOptions::kHostSetting{"host", "127.0.0.1"};
const engine::SettingKey<int> ClientOptions::kPortSetting{"port", 7350, engine::PortRange};
const engine::SettingKey<std::string> ClientOptions::kServerKeySetting{"serverKey", "defaultkey"};
const engine::SettingKey<double> ClientOptions::kRequestTimeoutSetting{"requestTimeout", 15.0,
                                                                       engine::AboveZero};

ClientOptions ClientOptions::FromSettings(const engine::Settings& settings) {
    ClientOptions o;
    o.scheme = settings.Get(kSchemeSetting);
    o.host = settings.Get(kHostSetting);
    o.port = static_cast<std::uint16_t>(settings.Get(kPortSetting));
    o.serverKey = settings.Get(kServerKeySetting);
    o.timeout = std::chrono::milliseconds(
        static_cast<long long>(settings.Get(kRequestTimeoutSetting) * 1000));
    return o;
}

Client::Client(ClientOptions options)
    : options_(std::move(options)),
      io_(detail::IoService::Shared()),
      transport_(std::make_shared<detail::HttpTransport>(io_, options_.scheme, options_.host,
                                                         options_.port)) {}

Client::Client(std::string scheme, std::string host, std::uint16_t port, std::string serverKey)
    : Client(ClientOptions{std::move(scheme), std::move(host), port, std::move(serverKey)}) {}

Client::~Client() {
    // Idle connections belong to the IO thread; let it release them.
    io_->Post([transport = std::move(transport_)] {});
}

std::shared_ptr<Socket> Client::NewSocket(const SocketOptions& options) const {
    return Socket::Create(io_, options_.scheme, options_.host, options_.port, options);
}

std::shared_ptr<Socket> Client::NewSocket() const {
    return NewSocket(SocketOptions{});
}

template <class T, class Parse>
engine::Task<T> Client::Call(Request request, Parse parse) {
    detail::HttpRequest http;
    http.method = request.method;
    http.target = request.path + request.query.Text();
    http.authorization = std::move(request.authorization);
    if (request.body) {
        http.body = request.body->dump();
        http.hasBody = true;
    }
    if (engine::log().should_log(spdlog::level::debug)) {
        engine::log().debug("backend: {} {}", http.method, RedactTarget(http.target));
    }
    engine::TaskCompletionSource<T> source;
    transport_->Send(
        std::move(http), options_.timeout,
        [source, parse = std::move(parse)](std::exception_ptr error,
                                           detail::HttpResponse response) mutable {
            if (error) {
                source.SetException(error);
                return;
            }
            if (response.status >= 400) {
                source.SetException(std::make_exception_ptr(MakeApiError(response)));
                return;
            }
            try {
                auto body = json::parse(response.body);
                if constexpr (std::is_void_v<T>) {
                    parse(body);
                    source.SetResult();
                } else {
                    source.SetResult(parse(body));
                }
            } catch (const json::exception& e) {
                source.SetException(std::make_exception_ptr(TransportError(
                    TransportError::Kind::Protocol, std::string("Malformed reply: ") + e.what())));
            } catch (const wire::ParseError& e) {
                source.SetException(std::make_exception_ptr(TransportError(
                    TransportError::Kind::Protocol, std::string("Malformed reply: ") + e.what())));
            } catch (...) {
                source.SetException(std::current_exception());
            }
        });
    return source.GetTask();
}

engine::Task<void> Client::CallEmpty(Request request) {
    return Call<void>(std::move(request), [](const json&) {});
}

engine::Task<Session> Client::Authenticate(const char* kind, const std::string& id,
                                           const std::string& username, bool create,
                                           const Vars& vars) {
    Request r{"POST", std::string("/v2/account/authenticate/") + kind};
    r.query.Add("create", create ? "true" : "false").AddIf("username", username);
    r.authorization = "Basic " + Base64Encode(options_.serverKey + ":");
    json body{{"id", id}};
    if (!vars.empty()) body["vars"] = VarsJson(vars);
    r.body = std::move(body);
    return Call<Session>(std::move(r), [](const json& j) { return Session::FromJson(j); });
}

engine::Task<Session> Client::AuthenticateDeviceAsync(const std::string& id,
                                                      const std::string& username, bool create,
                                                      const Vars& vars) {
    return Authenticate("device", id, username, create, vars);
}

engine::Task<Session> Client::AuthenticateCustomAsync(const std::string& id,
                                                      const std::string& username, bool create,
                                                      const Vars& vars) {
    return Authenticate("custom", id, username, create, vars);
}

engine::Task<Session> Client::SessionRefreshAsync(const Session& session, const Vars& vars) {
    Request r{"POST", "/v2/account/session/refresh"};
    r.authorization = "Basic " + Base64Encode(options_.serverKey + ":");
    json body{{"token", session.RefreshToken()}};
    if (!vars.empty()) body["vars"] = VarsJson(vars);
    r.body = std::move(body);
    return Call<Session>(std::move(r), [refresh = session.RefreshToken()](const json& j) {
        std::string sent = wire::Str(j, "refresh_token");
        return Session(wire::Str(j, "token"), sent.empty() ? refresh : sent);
    });
}

engine::Task<Account> Client::GetAccountAsync(const Session& session) {
    return Call<Account>(Request{"GET", "/v2/account", {}, Bearer(session)},
                         [](const json& j) { return Account::FromJson(j); });
}

engine::Task<void> Client::UpdateAccountAsync(const Session& session, const AccountUpdate& update) {
    json body = json::object();
    auto put = [&](const char* key, const std::optional<std::string>& v) {
        if (v) body[key] = *v;
    };
    put("username", update.username);
    put("display_name", update.displayName);
    put("avatar_url", update.avatarUrl);
    put("lang_tag", update.langTag);
    put("location", update.location);
    put("timezone", update.timezone);
    return CallEmpty(Request{"PUT", "/v2/account", {}, Bearer(session), std::move(body)});
}

engine::Task<void> Client::LinkDeviceAsync(const Session& session, const std::string& id) {
    return CallEmpty(
        Request{"POST", "/v2/account/link/device", {}, Bearer(session), json{{"id", id}}});
}

engine::Task<void> Client::LinkCustomAsync(const Session& session, const std::string& id) {
    return CallEmpty(
        Request{"POST", "/v2/account/link/custom", {}, Bearer(session), json{{"id", id}}});
}

engine::Task<void> Client::UnlinkDeviceAsync(const Session& session, const std::string& id) {
    return CallEmpty(
        Request{"POST", "/v2/account/unlink/device", {}, Bearer(session), json{{"id", id}}});
}

engine::Task<void> Client::UnlinkCustomAsync(const Session& session, const std::string& id) {
    return CallEmpty(
        Request{"POST", "/v2/account/unlink/custom", {}, Bearer(session), json{{"id", id}}});
}

engine::Task<Users> Client::GetUsersAsync(const Session& session,
                                          const std::vector<std::string>& ids,
                                          const std::vector<std::string>& usernames) {
    Request r{"GET", "/v2/user", {}, Bearer(session)};
    r.query.AddAll("ids", ids).AddAll("usernames", usernames);
    return Call<Users>(std::move(r), [](const json& j) { return Users::FromJson(j); });
}

engine::Task<Rpc> Client::RpcAsync(const Session& session, const std::string& id,
                                   const std::string& payload) {
    Request r{"POST", "/v2/rpc/" + PercentEncode(id), {}, Bearer(session), json(payload)};
    return Call<Rpc>(std::move(r), [id](const json& j) {
        return Rpc{id, wire::Str(j, "payload")};
    });
}

engine::Task<Rpc> Client::RpcAsync(const std::string& httpKey, const std::string& id,
                                   const std::string& payload) {
    Request r{payload.empty() ? "GET" : "POST", "/v2/rpc/" + PercentEncode(id)};
    r.query.Add("http_key", httpKey);
    if (!payload.empty()) r.body = json(payload);
    return Call<Rpc>(std::move(r), [id](const json& j) {
        return Rpc{id, wire::Str(j, "payload")};
    });
}

engine::Task<StorageObjectList> Client::ListStorageObjectsAsync(const Session& session,
                                                                const std::string& collection,
                                                                const std::string& userId,
                                                                int limit,
                                                                const std::string& cursor) {
    Request r{"GET", "/v2/storage/" + PercentEncode(collection), {}, Bearer(session)};
    r.query.AddIf("user_id", userId).Limit(limit).AddIf("cursor", cursor);
    return Call<StorageObjectList>(std::move(r),
                                   [](const json& j) { return StorageObjectList::FromJson(j); });
}

engine::Task<FriendList> Client::ListFriendsAsync(const Session& session, std::optional<int> state,
                                                  int limit, const std::string& cursor) {
    Request r{"GET", "/v2/friend", {}, Bearer(session)};
    r.query.Limit(limit).AddOpt("state", state).AddIf("cursor", cursor);
    return Call<FriendList>(std::move(r), [](const json& j) { return FriendList::FromJson(j); });
}

engine::Task<void> Client::AddFriendsAsync(const Session& session,
                                           const std::vector<std::string>& ids,
                                           const std::vector<std::string>& usernames) {
    Request r{"POST", "/v2/friend", {}, Bearer(session)};
    r.query.AddAll("ids", ids).AddAll("usernames", usernames);
    return CallEmpty(std::move(r));
}

engine::Task<void> Client::DeleteFriendsAsync(const Session& session,
                                              const std::vector<std::string>& ids,
                                              const std::vector<std::string>& usernames) {
    Request r{"DELETE", "/v2/friend", {}, Bearer(session)};
    r.query.AddAll("ids", ids).AddAll("usernames", usernames);
    return CallEmpty(std::move(r));
}

engine::Task<void> Client::BlockFriendsAsync(const Session& session,
                                             const std::vector<std::string>& ids,
                                             const std::vector<std::string>& usernames) {
    Request r{"POST", "/v2/friend/block", {}, Bearer(session)};
    r.query.AddAll("ids", ids).AddAll("usernames", usernames);
    return CallEmpty(std::move(r));
}

engine::Task<Group> Client::CreateGroupAsync(const Session& session, const GroupCreate& group) {
    json body{{"open", group.open}};
    if (!group.name.empty()) body["name"] = group.name;
    if (group.maxCount) body["max_count"] = *group.maxCount;
    if (!group.description.empty()) body["description"] = group.description;
    if (!group.langTag.empty()) body["lang_tag"] = group.langTag;
    if (!group.avatarUrl.empty()) body["avatar_url"] = group.avatarUrl;
    return Call<Group>(Request{"POST", "/v2/group", {}, Bearer(session), std::move(body)},
                       [](const json& j) { return Group::FromJson(j); });
}

engine::Task<void> Client::DeleteGroupAsync(const Session& session, const std::string& groupId) {
    return CallEmpty(Request{"DELETE", "/v2/group/" + PercentEncode(groupId), {}, Bearer(session)});
}

engine::Task<void> Client::JoinGroupAsync(const Session& session, const std::string& groupId) {
    return CallEmpty(
        Request{"POST", "/v2/group/" + PercentEncode(groupId) + "/join", {}, Bearer(session)});
}

engine::Task<void> Client::LeaveGroupAsync(const Session& session, const std::string& groupId) {
    return CallEmpty(
        Request{"POST", "/v2/group/" + PercentEncode(groupId) + "/leave", {}, Bearer(session)});
}

engine::Task<void> Client::KickGroupUsersAsync(const Session& session, const std::string& groupId,
                                               const std::vector<std::string>& userIds) {
    Request r{"POST", "/v2/group/" + PercentEncode(groupId) + "/kick", {}, Bearer(session)};
    r.query.AddAll("user_ids", userIds);
    return CallEmpty(std::move(r));
}

engine::Task<void> Client::PromoteGroupUsersAsync(const Session& session,
                                                  const std::string& groupId,
                                                  const std::vector<std::string>& userIds) {
    Request r{"POST", "/v2/group/" + PercentEncode(groupId) + "/promote", {}, Bearer(session)};
    r.query.AddAll("user_ids", userIds);
    return CallEmpty(std::move(r));
}

engine::Task<GroupUserList> Client::ListGroupUsersAsync(const Session& session,
                                                        const std::string& groupId,
                                                        std::optional<int> state, int limit,
                                                        const std::string& cursor) {
    Request r{"GET", "/v2/group/" + PercentEncode(groupId) + "/user", {}, Bearer(session)};
    r.query.Limit(limit).AddOpt("state", state).AddIf("cursor", cursor);
    return Call<GroupUserList>(std::move(r),
                               [](const json& j) { return GroupUserList::FromJson(j); });
}

engine::Task<UserGroupList> Client::ListUserGroupsAsync(const Session& session,
                                                        const std::string& userId,
                                                        std::optional<int> state, int limit,
                                                        const std::string& cursor) {
    Request r{"GET", "/v2/user/" + PercentEncode(userId) + "/group", {}, Bearer(session)};
    r.query.Limit(limit).AddOpt("state", state).AddIf("cursor", cursor);
    return Call<UserGroupList>(std::move(r),
                               [](const json& j) { return UserGroupList::FromJson(j); });
}

engine::Task<GroupList> Client::ListGroupsAsync(const Session& session, const std::string& name,
                                                int limit, const std::string& cursor) {
    Request r{"GET", "/v2/group", {}, Bearer(session)};
    r.query.AddIf("name", name).Limit(limit).AddIf("cursor", cursor);
    return Call<GroupList>(std::move(r), [](const json& j) { return GroupList::FromJson(j); });
}

engine::Task<LeaderboardRecordList> Client::ListLeaderboardRecordsAsync(
    const Session& session, const std::string& leaderboardId,
    const std::vector<std::string>& ownerIds, std::optional<std::int64_t> expiry, int limit,
    const std::string& cursor) {
    Request r{"GET", "/v2/leaderboard/" + PercentEncode(leaderboardId), {}, Bearer(session)};
    r.query.AddAll("owner_ids", ownerIds)
        .Limit(limit)
        .AddIf("cursor", cursor)
        .AddOpt("expiry", expiry);
    return Call<LeaderboardRecordList>(
        std::move(r), [](const json& j) { return LeaderboardRecordList::FromJson(j); });
}

engine::Task<LeaderboardRecordList> Client::ListLeaderboardRecordsAroundOwnerAsync(
    const Session& session, const std::string& leaderboardId, const std::string& ownerId,
    std::optional<std::int64_t> expiry, int limit, const std::string& cursor) {
    Request r{
        "GET",
        "/v2/leaderboard/" + PercentEncode(leaderboardId) + "/owner/" + PercentEncode(ownerId),
        {},
        Bearer(session)};
    r.query.Limit(limit).AddOpt("expiry", expiry).AddIf("cursor", cursor);
    return Call<LeaderboardRecordList>(
        std::move(r), [](const json& j) { return LeaderboardRecordList::FromJson(j); });
}

engine::Task<NotificationList> Client::ListNotificationsAsync(const Session& session, int limit,
                                                              const std::string& cacheableCursor) {
    Request r{"GET", "/v2/notification", {}, Bearer(session)};
    r.query.Limit(limit).AddIf("cacheable_cursor", cacheableCursor);
    return Call<NotificationList>(std::move(r),
                                  [](const json& j) { return NotificationList::FromJson(j); });
}

engine::Task<void> Client::DeleteNotificationsAsync(const Session& session,
                                                    const std::vector<std::string>& ids) {
    Request r{"DELETE", "/v2/notification", {}, Bearer(session)};
    r.query.AddAll("ids", ids);
    return CallEmpty(std::move(r));
}

engine::Task<ChannelMessageList> Client::ListChannelMessagesAsync(const Session& session,
                                                                  const std::string& channelId,
                                                                  int limit,
                                                                  std::optional<bool> forward,
                                                                  const std::string& cursor) {
    Request r{"GET", "/v2/channel/" + PercentEncode(channelId), {}, Bearer(session)};
    r.query.Limit(limit).AddOpt("forward", forward).AddIf("cursor", cursor);
    return Call<ChannelMessageList>(std::move(r),
                                    [](const json& j) { return ChannelMessageList::FromJson(j); });
}

engine::Task<TournamentList> Client::ListTournamentsAsync(const Session& session,
                                                          std::optional<int> categoryStart,
                                                          std::optional<int> categoryEnd,
                                                          std::optional<std::int64_t> startTime,
                                                          std::optional<std::int64_t> endTime,
                                                          int limit, const std::string& cursor) {
    Request r{"GET", "/v2/tournament", {}, Bearer(session)};
    r.query.AddOpt("category_start", categoryStart)
        .AddOpt("category_end", categoryEnd)
        .AddOpt("start_time", startTime)
        .AddOpt("end_time", endTime)
        .Limit(limit)
        .AddIf("cursor", cursor);
    return Call<TournamentList>(std::move(r),
                                [](const json& j) { return TournamentList::FromJson(j); });
}

engine::Task<void> Client::JoinTournamentAsync(const Session& session,
                                               const std::string& tournamentId) {
    return CallEmpty(Request{
        "POST", "/v2/tournament/" + PercentEncode(tournamentId) + "/join", {}, Bearer(session)});
}

engine::Task<LeaderboardRecord> Client::WriteTournamentRecordAsync(
    const Session& session, const std::string& tournamentId, std::int64_t score,
    std::int64_t subscore, const std::string& metadata, std::optional<int> operatorCode) {
    json body{{"score", std::to_string(score)}, {"subscore", std::to_string(subscore)}};
    if (!metadata.empty()) body["metadata"] = metadata;
    if (operatorCode) body["operator"] = *operatorCode;
    return Call<LeaderboardRecord>(Request{"POST",
                                           "/v2/tournament/" + PercentEncode(tournamentId),
                                           {},
                                           Bearer(session),
                                           std::move(body)},
                                   [](const json& j) { return LeaderboardRecord::FromJson(j); });
}

engine::Task<LeaderboardRecordList> Client::ListTournamentRecordsAsync(
    const Session& session, const std::string& tournamentId,
    const std::vector<std::string>& ownerIds, std::optional<std::int64_t> expiry, int limit,
    const std::string& cursor) {
    Request r{"GET", "/v2/tournament/" + PercentEncode(tournamentId), {}, Bearer(session)};
    r.query.AddAll("owner_ids", ownerIds)
        .Limit(limit)
        .AddIf("cursor", cursor)
        .AddOpt("expiry", expiry);
    return Call<LeaderboardRecordList>(
        std::move(r), [](const json& j) { return LeaderboardRecordList::FromJson(j); });
}

}  // namespace backend
