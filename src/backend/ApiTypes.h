#pragma once
// The server's records, as the REST API and the realtime socket send them. Missing fields read
// as their zero value (the server leaves zeros out). int64 fields arrive as JSON strings and are
// held as integers; metadata, wallet, content and payload fields hold JSON text, undecoded;
// match and party data hold raw bytes (base64 is undone). Timestamps stay RFC 3339 text.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace backend {

struct User {
    std::string id, username, displayName, avatarUrl, langTag, location, timezone;
    std::string metadata = "{}";
    std::string facebookId, googleId, gamecenterId, steamId, appleId, facebookInstantGameId;
    bool online = false;
    int edgeCount = 0;
    std::string createTime, updateTime;
    static User FromJson(const nlohmann::json& j);
};

struct AccountDevice {
    std::string id;
};

struct Account {
    User user;
    std::string wallet = "{}";
    std::string email;
    std::vector<AccountDevice> devices;
    std::string customId, verifyTime, disableTime;
    static Account FromJson(const nlohmann::json& j);
};

struct Users {
    std::vector<User> users;
    static Users FromJson(const nlohmann::json& j);
};

struct Rpc {
    std::string id;
    std::string payload;
    static Rpc FromJson(const nlohmann::json& j);
};

struct StorageObject {
    std::string collection, key, userId, value, version;
    int permissionRead = 0, permissionWrite = 0;
    std::string createTime, updateTime;
    static StorageObject FromJson(const nlohmann::json& j);
};

struct StorageObjectList {
    std::vector<StorageObject> objects;
    std::string cursor;  // empty on the last page
    static StorageObjectList FromJson(const nlohmann::json& j);
};

// Friend states: 0 friend, 1 invite sent, 2 invite received, 3 blocked.
struct Friend {
    User user;
    int state = 0;
    std::string updateTime;
    static Friend FromJson(const nlohmann::json& j);
};

struct FriendList {
    std::vector<Friend> friends;
    std::string cursor;
    static FriendList FromJson(const nlohmann::json& j);
};

struct Group {
    std::string id, creatorId, name, description, langTag;
    std::string metadata = "{}";
    std::string avatarUrl;
    bool open = false;
    int edgeCount = 0, maxCount = 0;
    std::string createTime, updateTime;
    static Group FromJson(const nlohmann::json& j);
};

struct GroupList {
    std::vector<Group> groups;
    std::string cursor;
    static GroupList FromJson(const nlohmann::json& j);
};

// Group member states: 0 superadmin, 1 admin, 2 member, 3 join request.
struct GroupUser {
    User user;
    int state = 0;
};

struct GroupUserList {
    std::vector<GroupUser> groupUsers;
    std::string cursor;
    static GroupUserList FromJson(const nlohmann::json& j);
};

struct UserGroup {
    Group group;
    int state = 0;
};

struct UserGroupList {
    std::vector<UserGroup> userGroups;
    std::string cursor;
    static UserGroupList FromJson(const nlohmann::json& j);
};

struct LeaderboardRecord {
    std::string leaderboardId, ownerId, username;
    std::int64_t score = 0, subscore = 0;
    int numScore = 0;
    std::string metadata = "{}";
    std::string createTime, updateTime, expiryTime;
    std::int64_t rank = 0;
    int maxNumScore = 0;
    static LeaderboardRecord FromJson(const nlohmann::json& j);
};

struct LeaderboardRecordList {
    std::vector<LeaderboardRecord> records, ownerRecords;
    std::string nextCursor, prevCursor;
    static LeaderboardRecordList FromJson(const nlohmann::json& j);
};

struct Tournament {
    std::string id, title, description;
    int category = 0, sortOrder = 0, size = 0, maxSize = 0, maxNumScore = 0;
    bool canEnter = false;
    std::int64_t endActive = 0, nextReset = 0, startActive = 0, prevReset = 0;
    std::string metadata = "{}";
    std::string createTime, startTime, endTime;
    int duration = 0, operatorCode = 0;
    bool authoritative = false;
    static Tournament FromJson(const nlohmann::json& j);
};

struct TournamentList {
    std::vector<Tournament> tournaments;
    std::string cursor;
    static TournamentList FromJson(const nlohmann::json& j);
};

struct Notification {
    std::string id, subject, content;
    int code = 0;
    std::string senderId, createTime;
    bool persistent = false;
    static Notification FromJson(const nlohmann::json& j);
};

struct NotificationList {
    std::vector<Notification> notifications;
    std::string cacheableCursor;
    static NotificationList FromJson(const nlohmann::json& j);
};

struct ChannelMessage {
    std::string channelId, messageId;
    int code = 0;
    std::string senderId, username, content, createTime, updateTime;
    bool persistent = false;
    std::string roomName, groupId, userIdOne, userIdTwo;
    static ChannelMessage FromJson(const nlohmann::json& j);
};

struct ChannelMessageList {
    std::vector<ChannelMessage> messages;
    std::string nextCursor, prevCursor, cacheableCursor;
    static ChannelMessageList FromJson(const nlohmann::json& j);
};

// ---- realtime records -------------------------------------------------------------------

// Identified by sessionId: one user can hold several sessions.
struct UserPresence {
    std::string userId, sessionId, username;
    bool persistence = false;
    std::string status;
    static UserPresence FromJson(const nlohmann::json& j);
    bool operator==(const UserPresence& o) const { return sessionId == o.sessionId; }
};

struct Match {
    std::string matchId;
    bool authoritative = false;
    std::string label;
    int size = 0;
    std::vector<UserPresence> presences;  // the others (a repeated join also lists self)
    UserPresence self;
    static Match FromJson(const nlohmann::json& j);
};

struct MatchState {
    std::string matchId;
    std::optional<UserPresence> userPresence;  // absent when the server itself sent it
    std::int64_t opCode = 0;                   // an absent op_code is 0
    std::string state;                         // raw bytes
    bool reliable = false;
    static MatchState FromJson(const nlohmann::json& j);  // throws on bad base64
};

struct MatchPresenceEvent {
    std::string matchId;
    std::vector<UserPresence> joins, leaves;
    static MatchPresenceEvent FromJson(const nlohmann::json& j);
};

struct Channel {
    std::string id;
    std::vector<UserPresence> presences;
    UserPresence self;
    std::string roomName, groupId, userIdOne, userIdTwo;
    static Channel FromJson(const nlohmann::json& j);
};

struct ChannelMessageAck {
    std::string channelId, messageId;
    int code = 0;
    std::string username, createTime, updateTime;
    bool persistent = false;
    std::string roomName, groupId, userIdOne, userIdTwo;
    static ChannelMessageAck FromJson(const nlohmann::json& j);
};

struct ChannelPresenceEvent {
    std::string channelId;
    std::vector<UserPresence> joins, leaves;
    std::string roomName, groupId, userIdOne, userIdTwo;
    static ChannelPresenceEvent FromJson(const nlohmann::json& j);
};

struct Party {
    std::string partyId;
    bool open = false;
    int maxSize = 0;
    UserPresence self, leader;
    std::vector<UserPresence> presences;
    static Party FromJson(const nlohmann::json& j);
};

struct PartyPresenceEvent {
    std::string partyId;
    std::vector<UserPresence> joins, leaves;
    static PartyPresenceEvent FromJson(const nlohmann::json& j);
};

struct PartyData {
    std::string partyId;
    std::optional<UserPresence> presence;
    std::int64_t opCode = 0;
    std::string data;  // raw bytes
    static PartyData FromJson(const nlohmann::json& j);
};

struct PartyClose {
    std::string partyId;
    static PartyClose FromJson(const nlohmann::json& j);
};

struct PartyLeader {
    std::string partyId;
    UserPresence presence;
    static PartyLeader FromJson(const nlohmann::json& j);
};

struct PartyJoinRequest {
    std::string partyId;
    std::vector<UserPresence> presences;
    static PartyJoinRequest FromJson(const nlohmann::json& j);
};

struct MatchmakerTicket {
    std::string ticket;
    static MatchmakerTicket FromJson(const nlohmann::json& j);
};

struct MatchmakerUser {
    UserPresence presence;
    std::string partyId;
    std::map<std::string, std::string> stringProperties;
    std::map<std::string, double> numericProperties;
    static MatchmakerUser FromJson(const nlohmann::json& j);
};

struct MatchmakerMatched {
    std::string ticket, matchId, token;  // either matchId or token is set
    std::vector<MatchmakerUser> users;
    MatchmakerUser self;
    static MatchmakerMatched FromJson(const nlohmann::json& j);
};

struct Status {
    std::vector<UserPresence> presences;
    static Status FromJson(const nlohmann::json& j);
};

struct StatusPresenceEvent {
    std::vector<UserPresence> joins, leaves;
    static StatusPresenceEvent FromJson(const nlohmann::json& j);
};

struct Stream {
    int mode = 0;
    std::string subject, subcontext, label;
    static Stream FromJson(const nlohmann::json& j);
};

struct StreamData {
    Stream stream;
    std::optional<UserPresence> sender;
    std::string data;  // plain text, not base64
    bool reliable = false;
    static StreamData FromJson(const nlohmann::json& j);
};

struct StreamPresenceEvent {
    Stream stream;
    std::vector<UserPresence> joins, leaves;
    static StreamPresenceEvent FromJson(const nlohmann::json& j);
};

// An error envelope the server pushed without a cid (or for a request nobody waits for).
struct SocketErrorMessage {
    int code = 0;
    std::string message;
    std::map<std::string, std::string> context;
    static SocketErrorMessage FromJson(const nlohmann::json& j);
};

}  // namespace backend
