/*
 * Turns the server's JSON, already parsed, into plain structs, one static FromJson per type.
 * Fields are read by their snake_case wire names through the helpers of backend::wire, and nested
 * types are built by calling one another's FromJson, directly or for a list of elements. The first
 * half covers the answers of HTTP calls, the second the realtime messages. No state is kept
 * between calls, and the only error raised explicitly here is for a binary payload that is not
 * valid base64.
 */
#include "backend/ApiTypes.h"

#include <stdexcept>

#include "backend/Encoding.h"
#include "backend/JsonRead.h"

namespace backend {

using namespace backend::wire;
using nlohmann::json;

// Times stay as the text the server sent; nothing here parses them, so callers that compare or
// show them must do so themselves.
User User::FromJson(const json& j) {
    User u;
    u.id = Str(j, "id");
    u.username = Str(j, "username");
    u.displayName = Str(j, "display_name");
    u.avatarUrl = Str(j, "avatar_url");
    u.langTag = Str(j, "lang_tag");
    u.location = Str(j, "location");
    u.timezone = Str(j, "timezone");
    // Metadata is JSON carried as text and is not parsed here. The "{}" fallback lets a reader
    // parse it as an empty object, where an empty string would be a parse error.
    u.metadata = Str(j, "metadata", "{}");
    u.facebookId = Str(j, "facebook_id");
    u.googleId = Str(j, "google_id");
    u.gamecenterId = Str(j, "gamecenter_id");
    u.steamId = Str(j, "steam_id");
    u.appleId = Str(j, "apple_id");
    u.facebookInstantGameId = Str(j, "facebook_instant_game_id");
    u.online = Bool(j, "online");
    u.edgeCount = Int(j, "edge_count");
    u.createTime = Str(j, "create_time");
    u.updateTime = Str(j, "update_time");
    return u;
}

Account Account::FromJson(const json& j) {
    Account a;
    // The profile sits in its own "user" object, while the wallet, email and devices are beside it
    // at the account's top level.
    a.user = User::FromJson(Member(j, "user"));
    // The wallet is JSON text as well, with the same "{}" fallback as metadata.
    a.wallet = Str(j, "wallet", "{}");
    a.email = Str(j, "email");
    const auto& devices = Member(j, "devices");
    // Anything but an array leaves the device list empty. Each entry is reduced to its id, so
    // [{"id":"a"},{"id":"b"}] gives two devices, a and b.
    if (devices.is_array()) {
        for (const auto& d : devices) a.devices.push_back(AccountDevice{Str(d, "id")});
    }
    a.customId = Str(j, "custom_id");
    a.verifyTime = Str(j, "verify_time");
    a.disableTime = Str(j, "disable_time");
    return a;
}

Users Users::FromJson(const json& j) {
    return Users{List<User>(j, "users")};
}

Rpc Rpc::FromJson(const json& j) {
    // Braced results like this one fill the members in their order of declaration. Both values are
    // strings, so swapping them, or the members in the header, would still compile and mix up id
    // and payload.
    return Rpc{Str(j, "id"), Str(j, "payload")};
}

StorageObject StorageObject::FromJson(const json& j) {
    StorageObject o;
    o.collection = Str(j, "collection");
    o.key = Str(j, "key");
    o.userId = Str(j, "user_id");
    // The stored value is handed on as text; whoever owns the collection parses it.
    o.value = Str(j, "value");
    o.version = Str(j, "version");
    o.permissionRead = Int(j, "permission_read");
    o.permissionWrite = Int(j, "permission_write");
    o.createTime = Str(j, "create_time");
    o.updateTime = Str(j, "update_time");
    return o;
}

StorageObjectList StorageObjectList::FromJson(const json& j) {
    // The cursor is passed on as received, for asking for the next page.
    return StorageObjectList{List<StorageObject>(j, "objects"), Str(j, "cursor")};
}

Friend Friend::FromJson(const json& j) {
    // The user is nested, but the state and update time belong to the friendship and are read from
    // the outer object. The state stays a bare number here.
    return Friend{User::FromJson(Member(j, "user")), Int(j, "state"), Str(j, "update_time")};
}

FriendList FriendList::FromJson(const json& j) {
    return FriendList{List<Friend>(j, "friends"), Str(j, "cursor")};
}

Group Group::FromJson(const json& j) {
    Group g;
    g.id = Str(j, "id");
    g.creatorId = Str(j, "creator_id");
    g.name = Str(j, "name");
    g.description = Str(j, "description");
    g.langTag = Str(j, "lang_tag");
    g.metadata = Str(j, "metadata", "{}");
    g.avatarUrl = Str(j, "avatar_url");
    g.open = Bool(j, "open");
    g.edgeCount = Int(j, "edge_count");
    g.maxCount = Int(j, "max_count");
    g.createTime = Str(j, "create_time");
    g.updateTime = Str(j, "update_time");
    return g;
}

GroupList GroupList::FromJson(const json& j) {
    return GroupList{List<Group>(j, "groups"), Str(j, "cursor")};
}

// Each entry pairs a nested "user" with a "state" beside it, and the pair is put together in the
// loop: {"user":{...},"state":2} becomes one GroupUser with state 2. If "group_users" is not an
// array the list is empty, but the cursor is still read.
GroupUserList GroupUserList::FromJson(const json& j) {
    GroupUserList list;
    const auto& items = Member(j, "group_users");
    if (items.is_array()) {
        for (const auto& item : items) {
            list.groupUsers.push_back(
                GroupUser{User::FromJson(Member(item, "user")), Int(item, "state")});
        }
    }
    list.cursor = Str(j, "cursor");
    return list;
}

// The mirror image of GroupUserList: the groups of one user, so the nested object is a "group" and
// the state is that user's standing in it.
UserGroupList UserGroupList::FromJson(const json& j) {
    UserGroupList list;
    const auto& items = Member(j, "user_groups");
    if (items.is_array()) {
        for (const auto& item : items) {
            list.userGroups.push_back(
                UserGroup{Group::FromJson(Member(item, "group")), Int(item, "state")});
        }
    }
    list.cursor = Str(j, "cursor");
    return list;
}

LeaderboardRecord LeaderboardRecord::FromJson(const json& j) {
    LeaderboardRecord r;
    r.leaderboardId = Str(j, "leaderboard_id");
    r.ownerId = Str(j, "owner_id");
    r.username = Str(j, "username");
    // Score, subscore and rank are read as 64-bit values, the submission counts as plain ints;
    // narrowing the first three would cut off large scores.
    r.score = Int64(j, "score");
    r.subscore = Int64(j, "subscore");
    r.numScore = Int(j, "num_score");
    r.metadata = Str(j, "metadata", "{}");
    r.createTime = Str(j, "create_time");
    r.updateTime = Str(j, "update_time");
    r.expiryTime = Str(j, "expiry_time");
    r.rank = Int64(j, "rank");
    r.maxNumScore = Int(j, "max_num_score");
    return r;
}

LeaderboardRecordList LeaderboardRecordList::FromJson(const json& j) {
    // Two record lists and then two cursors, each pair of the same type: the order here is all
    // that keeps the owner's records apart from the page's, and next apart from previous.
    return LeaderboardRecordList{List<LeaderboardRecord>(j, "records"),
                                 List<LeaderboardRecord>(j, "owner_records"), Str(j, "next_cursor"),
                                 Str(j, "prev_cursor")};
}

Tournament Tournament::FromJson(const json& j) {
    Tournament t;
    t.id = Str(j, "id");
    t.title = Str(j, "title");
    t.description = Str(j, "description");
    t.category = Int(j, "category");
    t.sortOrder = Int(j, "sort_order");
    t.size = Int(j, "size");
    t.maxSize = Int(j, "max_size");
    t.maxNumScore = Int(j, "max_num_score");
    t.canEnter = Bool(j, "can_enter");
    // The active and reset moments are 64-bit numbers, unlike create_time, start_time and end_time
    // below, which are text. The two kinds cannot be compared without converting one of them.
    t.endActive = Int64(j, "end_active");
    t.nextReset = Int64(j, "next_reset");
    t.startActive = Int64(j, "start_active");
    t.prevReset = Int64(j, "prev_reset");
    t.metadata = Str(j, "metadata", "{}");
    t.createTime = Str(j, "create_time");
    t.startTime = Str(j, "start_time");
    t.endTime = Str(j, "end_time");
    t.duration = Int(j, "duration");
    // The wire name "operator" is a reserved word in C++, so the member needs a different name.
    t.operatorCode = Int(j, "operator");
    t.authoritative = Bool(j, "authoritative");
    return t;
}

TournamentList TournamentList::FromJson(const json& j) {
    return TournamentList{List<Tournament>(j, "tournaments"), Str(j, "cursor")};
}

Notification Notification::FromJson(const json& j) {
    Notification n;
    n.id = Str(j, "id");
    n.subject = Str(j, "subject");
    n.content = Str(j, "content");
    n.code = Int(j, "code");
    n.senderId = Str(j, "sender_id");
    n.createTime = Str(j, "create_time");
    n.persistent = Bool(j, "persistent");
    return n;
}

NotificationList NotificationList::FromJson(const json& j) {
    // The cursor comes from "cacheable_cursor" here, not from "cursor" as in most lists above.
    return NotificationList{List<Notification>(j, "notifications"), Str(j, "cacheable_cursor")};
}

ChannelMessage ChannelMessage::FromJson(const json& j) {
    ChannelMessage m;
    m.channelId = Str(j, "channel_id");
    m.messageId = Str(j, "message_id");
    m.code = Int(j, "code");
    m.senderId = Str(j, "sender_id");
    m.username = Str(j, "username");
    // The content is kept as the text received and is not parsed here.
    m.content = Str(j, "content");
    m.createTime = Str(j, "create_time");
    m.updateTime = Str(j, "update_time");
    m.persistent = Bool(j, "persistent");
    m.roomName = Str(j, "room_name");
    m.groupId = Str(j, "group_id");
    m.userIdOne = Str(j, "user_id_one");
    m.userIdTwo = Str(j, "user_id_two");
    return m;
}

ChannelMessageList ChannelMessageList::FromJson(const json& j) {
    // Three string cursors in a row, in the order next, previous, cacheable; a swap would compile
    // without a warning.
    return ChannelMessageList{List<ChannelMessage>(j, "messages"), Str(j, "next_cursor"),
                              Str(j, "prev_cursor"), Str(j, "cacheable_cursor")};
}

// ---- realtime ---------------------------------------------------------------------------

namespace {
// Keeps "no sender given" apart from a sender whose fields are empty: anything but a JSON object
// gives nullopt. Used for match, party and stream data; the other messages read their presence as
// a plain value.
std::optional<UserPresence> OptionalPresence(const json& j, const char* key) {
    const auto& v = Member(j, key);
    if (!v.is_object()) return std::nullopt;
    return UserPresence::FromJson(v);
}

// Decodes a binary payload sent as base64 text: "aGk=" gives the two bytes "hi". A value that is
// not a string gives an empty result, while a string that fails to decode throws and names the
// key. The bytes may include zeros, so use the string's size and not a C string's end.
std::string DecodeData(const json& j, const char* key) {
    const auto& v = Member(j, key);
    if (!v.is_string()) return {};
    // The type check above must come first, since get_ref throws when the value is not a string.
    // It reads the text in place, which spares a copy of a possibly large payload.
    auto bytes = Base64Decode(v.get_ref<const std::string&>());
    if (!bytes) throw std::invalid_argument(std::string("invalid base64 in ") + key);
    return *bytes;
}
}  // namespace

UserPresence UserPresence::FromJson(const json& j) {
    return UserPresence{Str(j, "user_id"), Str(j, "session_id"), Str(j, "username"),
                        Bool(j, "persistence"), Str(j, "status")};
}

Match Match::FromJson(const json& j) {
    Match m;
    m.matchId = Str(j, "match_id");
    m.authoritative = Bool(j, "authoritative");
    m.label = Str(j, "label");
    m.size = Int(j, "size");
    m.presences = List<UserPresence>(j, "presences");
    // `self` is always filled, unlike the optional sender of MatchState, so an empty user id is
    // the only sign that it was not sent.
    m.self = UserPresence::FromJson(Member(j, "self"));
    return m;
}

// A payload with bad base64 makes the whole call throw, so no half-filled state is returned and
// the caller has to catch it.
MatchState MatchState::FromJson(const json& j) {
    MatchState s;
    s.matchId = Str(j, "match_id");
    s.userPresence = OptionalPresence(j, "presence");
    s.opCode = Int64(j, "op_code");
    s.state = DecodeData(j, "data");
    s.reliable = Bool(j, "reliable");
    return s;
}

MatchPresenceEvent MatchPresenceEvent::FromJson(const json& j) {
    // Joins come before leaves in this struct and in the other presence events; the two lists have
    // the same type, so the compiler would not notice a swap.
    return MatchPresenceEvent{Str(j, "match_id"), List<UserPresence>(j, "joins"),
                              List<UserPresence>(j, "leaves")};
}

// The room name, group id and two user ids are all read regardless of the kind of channel, so
// callers must check which of them are filled.
Channel Channel::FromJson(const json& j) {
    Channel c;
    c.id = Str(j, "id");
    c.presences = List<UserPresence>(j, "presences");
    c.self = UserPresence::FromJson(Member(j, "self"));
    c.roomName = Str(j, "room_name");
    c.groupId = Str(j, "group_id");
    c.userIdOne = Str(j, "user_id_one");
    c.userIdTwo = Str(j, "user_id_two");
    return c;
}

// Repeats the message's identity, times and channel fields, but has neither content nor sender id.
ChannelMessageAck ChannelMessageAck::FromJson(const json& j) {
    ChannelMessageAck a;
    a.channelId = Str(j, "channel_id");
    a.messageId = Str(j, "message_id");
    a.code = Int(j, "code");
    a.username = Str(j, "username");
    a.createTime = Str(j, "create_time");
    a.updateTime = Str(j, "update_time");
    a.persistent = Bool(j, "persistent");
    a.roomName = Str(j, "room_name");
    a.groupId = Str(j, "group_id");
    a.userIdOne = Str(j, "user_id_one");
    a.userIdTwo = Str(j, "user_id_two");
    return a;
}

ChannelPresenceEvent ChannelPresenceEvent::FromJson(const json& j) {
    ChannelPresenceEvent e;
    e.channelId = Str(j, "channel_id");
    e.joins = List<UserPresence>(j, "joins");
    e.leaves = List<UserPresence>(j, "leaves");
    e.roomName = Str(j, "room_name");
    e.groupId = Str(j, "group_id");
    e.userIdOne = Str(j, "user_id_one");
    e.userIdTwo = Str(j, "user_id_two");
    return e;
}

Party Party::FromJson(const json& j) {
    Party p;
    p.partyId = Str(j, "party_id");
    p.open = Bool(j, "open");
    p.maxSize = Int(j, "max_size");
    p.self = UserPresence::FromJson(Member(j, "self"));
    // The leader is a full presence of its own, read separately from the member list and not
    // looked up in it.
    p.leader = UserPresence::FromJson(Member(j, "leader"));
    p.presences = List<UserPresence>(j, "presences");
    return p;
}

PartyPresenceEvent PartyPresenceEvent::FromJson(const json& j) {
    return PartyPresenceEvent{Str(j, "party_id"), List<UserPresence>(j, "joins"),
                              List<UserPresence>(j, "leaves")};
}

// Built like MatchState, with an optional sender and a base64 payload that can make the call
// throw, but without a `reliable` flag.
PartyData PartyData::FromJson(const json& j) {
    PartyData d;
    d.partyId = Str(j, "party_id");
    d.presence = OptionalPresence(j, "presence");
    d.opCode = Int64(j, "op_code");
    d.data = DecodeData(j, "data");
    return d;
}

PartyClose PartyClose::FromJson(const json& j) {
    return PartyClose{Str(j, "party_id")};
}

PartyLeader PartyLeader::FromJson(const json& j) {
    // The new leader arrives under the key "presence", not "leader" as in Party.
    return PartyLeader{Str(j, "party_id"), UserPresence::FromJson(Member(j, "presence"))};
}

PartyJoinRequest PartyJoinRequest::FromJson(const json& j) {
    return PartyJoinRequest{Str(j, "party_id"), List<UserPresence>(j, "presences")};
}

MatchmakerTicket MatchmakerTicket::FromJson(const json& j) {
    return MatchmakerTicket{Str(j, "ticket")};
}

MatchmakerUser MatchmakerUser::FromJson(const json& j) {
    MatchmakerUser u;
    u.presence = UserPresence::FromJson(Member(j, "presence"));
    u.partyId = Str(j, "party_id");
    // Text and number properties arrive in two separate objects and stay in two separate maps, so
    // the same name can appear in both.
    u.stringProperties = StringMap(j, "string_properties");
    const auto& numeric = Member(j, "numeric_properties");
    if (numeric.is_object()) {
        for (auto it = numeric.begin(); it != numeric.end(); ++it) {
            // Only numbers are taken, and whole ones become doubles: {"level":5,"mode":"x"} gives
            // level = 5.0 and no entry for mode. Skipping the others avoids the exception
            // get<double> would throw on a string.
            if (it.value().is_number()) u.numericProperties[it.key()] = it.value().get<double>();
        }
    }
    return u;
}

MatchmakerMatched MatchmakerMatched::FromJson(const json& j) {
    MatchmakerMatched m;
    m.ticket = Str(j, "ticket");
    // The match id and the token are both read as they come; the caller has to see which one is
    // filled before joining.
    m.matchId = Str(j, "match_id");
    m.token = Str(j, "token");
    m.users = List<MatchmakerUser>(j, "users");
    // This `self` is a MatchmakerUser, not a bare presence as in Match, so it carries the player's
    // own properties and party id too.
    m.self = MatchmakerUser::FromJson(Member(j, "self"));
    return m;
}

Status Status::FromJson(const json& j) {
    return Status{List<UserPresence>(j, "presences")};
}

StatusPresenceEvent StatusPresenceEvent::FromJson(const json& j) {
    return StatusPresenceEvent{List<UserPresence>(j, "joins"), List<UserPresence>(j, "leaves")};
}

Stream Stream::FromJson(const json& j) {
    return Stream{Int(j, "mode"), Str(j, "subject"), Str(j, "subcontext"), Str(j, "label")};
}

StreamData StreamData::FromJson(const json& j) {
    return StreamData{Stream::FromJson(Member(j, "stream")), OptionalPresence(j, "sender"),
                      Str(j, "data"), Bool(j, "reliable")};
}

StreamPresenceEvent StreamPresenceEvent::FromJson(const json& j) {
    return StreamPresenceEvent{Stream::FromJson(Member(j, "stream")),
                               List<UserPresence>(j, "joins"), List<UserPresence>(j, "leaves")};
}

SocketErrorMessage SocketErrorMessage::FromJson(const json& j) {
    // The context is a set of text pairs with further detail on the error, kept next to the
    // numeric code and the message.
    return SocketErrorMessage{Int(j, "code"), Str(j, "message"), StringMap(j, "context")};
}

}  // namespace backend
