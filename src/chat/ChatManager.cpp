/*
 * Turns socket traffic into events on per-channel objects and sends the player's chat actions the
 * other way. Start either runs Init at once or waits for the connection; Init subscribes, and its
 * handlers pass messages and presences on to ReceiveMessage and ReceiveChannelPresence, which find
 * or create the channel and raise its events. History pages go through the same ReceiveMessage,
 * flagged historical. Server calls first await Ready, which throws when no usable link exists; the
 * calling coroutines catch that, log it and, where they return a value, report the failure through
 * it.
 */
#include "chat/ChatManager.h"

#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/NakamaSessionManager.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Ref.h"
#include "ui/PlayerText.h"

namespace forest {

// ---- ChatChannel ---------------------------------------------------------------------------

std::vector<std::string> ChatChannel::ActiveUsersUsernames() const {
    std::vector<std::string> names;
    names.reserve(_users.size());
    for (const auto& u : _users) names.push_back(u.Username);
    return names;
}

void ChatChannel::ChatMessage(const std::string& messageId, const std::string& userId,
                              const std::string& username, const std::string& content,
                              const std::string& createTime, bool historical) {
    OnChatMessage.Raise(messageId, userId, username, content, createTime, historical);
}

void ChatChannel::ChatUpdate(const std::string& messageId, const std::string& content,
                             const std::string&) {
    // The create time is dropped here: listeners get just the id and the new content.
    OnChatUpdate.Raise(messageId, content);
}

void ChatChannel::ChatRemove(const std::string& messageId) {
    OnChatRemove.Raise(messageId);
}

// Shared by the five group notices below, which differ in their suffix alone. Each suffix starts
// with a space because it is appended directly: "Ann" plus " has left" gives "Ann has left". The
// limit applies to the name before joining, so the suffix is never cut. These notices don't touch
// _users; presence is tracked by JoinedChannel and LeftChannel.
void ChatChannel::System(const std::string& messageId, const std::string& username,
                         const char* suffix, bool historical) {
    // The name is another player's text: cleaned and cut before it becomes part of a line.
    OnServerMessage.Raise(messageId, PlayerText::Clean(username, PlayerText::kNameLimit) + suffix,
                          historical);
}

void ChatChannel::JoinedGroup(const std::string& id, const std::string& username, bool h) {
    System(id, username, " has joined", h);
}
void ChatChannel::AddedToGroup(const std::string& id, const std::string& username, bool h) {
    System(id, username, " was added", h);
}
void ChatChannel::LeftGroup(const std::string& id, const std::string& username, bool h) {
    System(id, username, " has left", h);
}
void ChatChannel::KickedFromGroup(const std::string& id, const std::string& username, bool h) {
    System(id, username, " was kicked", h);
}
void ChatChannel::PromotedInGroup(const std::string& id, const std::string& username, bool h) {
    System(id, username, " was promoted", h);
}

void ChatChannel::JoinedChannel(const std::string& userId, const std::string& username) {
    engine::log().info("User joined: {}", username);
    ChatUser user{userId, username};
    // A second join of a present id (a second connection) replaces the record, announced once.
    for (auto& u : _users) {
        if (u.UserId == userId) {
            // Replaced in place, so the user keeps their position in the name list and a changed
            // username is taken over without an event.
            u = user;
            return;
        }
    }
    // Stored before the event is raised, so a listener that calls ActiveUsersUsernames already
    // sees the newcomer.
    _users.push_back(user);
    OnJoinedChannel.Raise(user);
}

void ChatChannel::LeftChannel(const std::string& userId) {
    for (auto it = _users.begin(); it != _users.end(); ++it) {
        if (it->UserId != userId) continue;
        // A copy, because the erase below destroys the element while the event still needs its id
        // and name.
        const ChatUser user = *it;
        engine::log().info("User left: {}", user.Username);
        _users.erase(it);
        OnLeftChannel.Raise(user);
        // Leaving the loop here is required: the erase invalidated the iterator. One match is
        // enough, since JoinedChannel keeps ids unique.
        return;
    }
    // A leave of a user who is not present has nothing to announce.
}

// ---- ChatManager ---------------------------------------------------------------------------

void ChatManager::Start() {
    auto* session = NakamaSessionManager::Instance();
    if (session && session->IsConnected()) {
        Init();
    } else if (session) {
        // The callback holds a bare this, so the token is kept in connected_ for Init or OnDestroy
        // to remove it. The token is set only while waiting for the connection.
        connected_ = session->OnConnectionSuccess.Add(this, [this] { Init(); });
    }
}

void ChatManager::OnDestroy() {
    if (connected_) {
        // The session manager may already be gone at teardown; the token is then simply dropped.
        if (auto* session = NakamaSessionManager::Instance())
            session->OnConnectionSuccess.Remove(*connected_);
        connected_.reset();
    }
    // Uses the stored socket, not CurrentLink, so the tokens go back to the same object that
    // issued them.
    if (subscribed_) {
        subscribed_->ReceivedChannelMessage.Remove(messageToken_);
        subscribed_->ReceivedChannelPresence.Remove(presenceToken_);
        subscribed_.reset();
    }
}

void ChatManager::Init() {
    // The wait for a connection is one-shot: the first Init that runs ends it.
    if (connected_) {
        if (auto* session = NakamaSessionManager::Instance())
            session->OnConnectionSuccess.Remove(*connected_);
        connected_.reset();
    }
    // Makes repeated calls harmless; a second subscription would deliver each message twice.
    if (subscribed_) return;
    // The socket object lives for the whole run, so one subscription holds across reconnects.
    subscribed_ = CurrentLink().socket;
    if (!subscribed_) {
        engine::log().error("Chat: no socket to listen on");
        return;
    }
    // The handlers carry this Ref, not a bare pointer, because a posted closure can run after the
    // manager is destroyed. TryGet then yields null and the event is dropped.
    const engine::Ref<ChatManager> self(this);
    messageToken_ =
        subscribed_->ReceivedChannelMessage.Add([self](const backend::ChannelMessage& message) {
            // The message is captured by value, as the closure runs after the socket's callback
            // has returned.
            engine::MainThread::Post(self, [self, message] {
                if (auto* m = self.TryGet()) m->ReceiveMessage(message, false);
            });
        });
    presenceToken_ = subscribed_->ReceivedChannelPresence.Add(
        [self](const backend::ChannelPresenceEvent& event) {
            engine::MainThread::Post(self, [self, event] {
                if (auto* m = self.TryGet())
                    m->ReceiveChannelPresence(event.channelId, event.joins, event.leaves);
            });
        });
}

// Built afresh on each call, so a replaced session or socket is picked up. Without a session
// manager each part stays empty, and callers must check before use.
ChatManager::Link ChatManager::CurrentLink() {
    Link link;
    auto* session = NakamaSessionManager::Instance();
    if (!session) return link;
    link.client = &session->Client();
    link.session = session->Session;
    link.socket = session->SocketNakama();
    // The account's id is preferred; until the account is loaded, the id comes from the session
    // itself.
    if (session->Account)
        link.ownUserId = session->Account->user.id;
    else if (session->Session)
        link.ownUserId = session->Session->UserId();
    return link;
}

engine::Task<void> ChatManager::Relogin() {
    auto* session = NakamaSessionManager::Instance();
    // Acts only when a session exists but is not connected. With no session at all it does nothing
    // and leaves the refusal to Ready.
    if (session && session->Session && !session->IsConnected())
        co_await session->AuthenticateAsyncAgain();
}

std::string ChatManager::OwnUserId() {
    return CurrentLink().ownUserId;
}

engine::Task<ChatManager::Link> ChatManager::Ready() {
    co_await Relogin();
    // Taken after the re-login, which may have changed the session; a link read earlier could be
    // stale.
    Link link = CurrentLink();
    if (!link.socket) throw std::runtime_error("no socket");
    if (!link.client || !link.session) throw std::runtime_error("no session");
    co_return link;
}

std::shared_ptr<ChatChannel> ChatManager::Find(const std::string& channelId) const {
    const auto it = _chatChannels.find(channelId);
    return it == _chatChannels.end() ? nullptr : it->second;
}

std::shared_ptr<ChatChannel> ChatManager::CreateChannel(const std::string& channelId) {
    auto channel = std::make_shared<ChatChannel>(channelId);
    // Overwrites an existing entry, so Channel calls this only after Find has missed. Replacing a
    // live entry would cut its listeners off from later events.
    _chatChannels[channelId] = channel;
    return channel;
}

std::shared_ptr<ChatChannel> ChatManager::Channel(const std::string& channelId) {
    if (auto found = Find(channelId)) return found;
    return CreateChannel(channelId);
}

engine::Task<std::shared_ptr<ChatChannel>> ChatManager::JoinChatWithUserAsync(std::string userId) {
    std::string error;
    try {
        const Link link = co_await Ready();
        const auto joined =
            co_await link.socket->JoinChatAsync(userId, kDirectMessage, true, false);
        // Channel, not CreateChannel: the id may already be in the table from an earlier join, or
        // from a message handled during the await, and its listeners must be kept.
        auto channel = Channel(joined.id);
        engine::log().info("Joined direct chat: {}", joined.id);
        co_return channel;
    } catch (const std::exception& e) {
        error = e.what();
    }
    engine::log().error("Joining chat with user error: {}", error);
    co_return nullptr;
}

engine::Task<std::shared_ptr<ChatChannel>> ChatManager::JoinChatWithGroupAsync(
    std::string groupId) {
    std::string error;
    try {
        const Link link = co_await Ready();
        const auto joined = co_await link.socket->JoinChatAsync(groupId, kGroup, true, false);
        auto channel = Channel(joined.id);
        // Feeds the members already present at the join through the normal presence path; repeats
        // are harmless because JoinedChannel replaces known ids. Whoever binds to the channel
        // after this returns has missed these events and reads the names from
        // ActiveUsersUsernames.
        ReceiveChannelPresence(joined.id, joined.presences, {});
        engine::log().info("Joined group chat: {}", joined.id);
        co_return channel;
    } catch (const std::exception& e) {
        error = e.what();
    }
    engine::log().error("Joining chat with group error: {}", error);
    co_return nullptr;
}

engine::Task<bool> ChatManager::LeaveChatChannelAsync(std::string channelId) {
    std::string error;
    try {
        const Link link = co_await Ready();
        co_await link.socket->LeaveChatAsync(channelId);
        // Erased only once the server call has succeeded, so a failed leave keeps the channel
        // working. Holders of the pointer keep the object alive, but a later event for this id
        // creates a new ChatChannel.
        _chatChannels.erase(channelId);
        engine::log().info("Leaved chat: {}", channelId);
        co_return true;
    } catch (const std::exception& e) {
        error = e.what();
    }
    engine::log().error("Couldn't leave chat: {}", error);
    co_return false;
}

std::string ChatManager::Outgoing(const std::string& text) {
    // The cap keeps every chat frame far below the server's frame limit.
    return PlayerText::Clean(text, PlayerText::kLineLimit);
}

std::string ChatManager::WriteContent(const std::string& text) {
    // Compact output with non-ASCII text left as it is. The replace handler substitutes invalid
    // UTF-8, where the default would throw. The text hi becomes {"message":"hi"}.
    return nlohmann::json{{"message", text}}.dump(-1, ' ', false,
                                                  nlohmann::json::error_handler_t::replace);
}

std::optional<std::string> ChatManager::ReadContent(const std::string& content) {
    if (content.empty() || content == "{}") return std::string();
    // Parsing with exceptions off gives a discarded value for malformed text, which then fails the
    // object test. So {"message":5} and plain hello both return nullopt, while an empty message
    // text is a valid result.
    const auto j = nlohmann::json::parse(content, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto it = j.find("message");
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

void ChatManager::SendNewMessage(const std::string& channelId, const std::string& text) {
    const std::string line = Outgoing(text);
    // Text that cleans down to nothing is silently not sent.
    if (line.empty()) return;
    // Fire and forget: the caller learns nothing of the outcome, and no channel event is raised
    // here. Failures end in Send's log line.
    engine::Forget(Send(channelId, WriteContent(line)));
}

// Parameters are taken by value because the coroutine outlives the caller's temporaries, such as
// the string WriteContent returned.
engine::Task<void> ChatManager::Send(std::string channelId, std::string content) {
    std::string error;
    try {
        const Link link = co_await Ready();
        const auto ack = co_await link.socket->WriteChatMessageAsync(channelId, content);
        engine::log().info("Message created by username {}, on channel {}, on date {}",
                           ack.username, ack.channelId, ack.createTime);
        co_return;
    } catch (const std::exception& e) {
        error = e.what();
    }
    engine::log().error("Message sending error: {}", error);
}

engine::Task<bool> ChatManager::EditMessageAsync(std::string channelId, std::string messageId,
                                                 std::string text) {
    std::string error;
    try {
        const std::string line = Outgoing(text);
        // Checked before Ready, so an empty edit costs no server call; throwing sends it down the
        // common failure path to false.
        if (line.empty()) throw std::invalid_argument("empty text");
        const Link link = co_await Ready();
        const auto ack =
            co_await link.socket->UpdateChatMessageAsync(channelId, messageId, WriteContent(line));
        engine::log().info("Message edited by username {}, on channel {}, on date {}", ack.username,
                           ack.channelId, ack.createTime);
        // True means the server call succeeded. OnChatUpdate is not raised here but by
        // ReceiveMessage, on a message with code 1.
        co_return true;
    } catch (const std::exception& e) {
        error = e.what();
    }
    engine::log().error("Message edit error: {}", error);
    co_return false;
}

engine::Task<bool> ChatManager::RemoveMessageAsync(std::string channelId, std::string messageId) {
    std::string error;
    try {
        const Link link = co_await Ready();
        const auto ack = co_await link.socket->RemoveChatMessageAsync(channelId, messageId);
        engine::log().info("Message removed by username {}, on channel {}, on date {}",
                           ack.username, ack.channelId, ack.createTime);
        // As with an edit, no row event is raised here; OnChatRemove comes from a message with
        // code 2.
        co_return true;
    } catch (const std::exception& e) {
        error = e.what();
    }
    engine::log().error("Message removing error: {}", error);
    co_return false;
}

engine::Task<bool> ChatManager::LoadChannelHistoryAsync(std::shared_ptr<ChatChannel> channel) {
    std::string error;
    try {
        if (!channel) throw std::invalid_argument("no channel");
        const Link link = co_await Ready();
        // NextCursor is empty before the first load, which requests the first page; later calls
        // continue from the stored cursor, up to kHistoryPage messages at a time.
        const auto page = co_await link.client->ListChannelMessagesAsync(
            *link.session, channel->Id, kHistoryPage, false, channel->NextCursor);
        // ReceiveMessage looks the channel up by the message's own channel id, so the events reach
        // the passed object only while it is the table's entry.
        for (const auto& message : page.messages) ReceiveMessage(message, true);
        // Advanced only after the page has been handed over, so a failed request leaves the cursor
        // alone and a retry asks for the same page.
        channel->NextCursor = page.nextCursor;
        // True while older messages remain: a page with a cursor gives true, the last one with an
        // empty cursor gives false.
        co_return !channel->NextCursor.empty();
    } catch (const std::exception& e) {
        error = e.what();
    }
    engine::log().error("Error while loading channel history: {}", error);
    // A failure also answers true, so the caller does not mistake an error for the end of the
    // history.
    co_return true;
}

void ChatManager::ReceiveMessage(const backend::ChannelMessage& m, bool historical) {
    engine::log().info("Received message: {}",
                       nlohmann::json{{"channel_id", m.channelId},
                                      {"message_id", m.messageId},
                                      {"code", m.code},
                                      {"sender_id", m.senderId},
                                      {"username", m.username},
                                      {"content", m.content},
                                      {"create_time", m.createTime}}
                           .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    // An id not seen before gets its entry here, even if the message is dropped below.
    auto channel = Channel(m.channelId);
    std::optional<std::string> content;
    // Only new messages (0) and edits (1) have their content read. Returning on unreadable content
    // is what lets those two cases dereference it below; the other codes ignore it.
    if (m.code == 0 || m.code == 1) {
        content = ReadContent(m.content);
        if (!content) {
            engine::log().warn("Dropped message {} on channel {}: unreadable content", m.messageId,
                               m.channelId);
            return;
        }
    }
    switch (m.code) {
        case 0:
            channel->ChatMessage(m.messageId, m.senderId, m.username, *content, m.createTime,
                                 historical);
            break;
        case 1:
            channel->ChatUpdate(m.messageId, *content, m.createTime);
            break;
        case 2:
            channel->ChatRemove(m.messageId);
            break;
        case 3:
            channel->JoinedGroup(m.messageId, m.username, historical);
            break;
        case 4:
            channel->AddedToGroup(m.messageId, m.username, historical);
            break;
        case 5:
            channel->LeftGroup(m.messageId, m.username, historical);
            break;
        case 6:
            channel->KickedFromGroup(m.messageId, m.username, historical);
            break;
        case 7:
            channel->PromotedInGroup(m.messageId, m.username, historical);
            break;
        // Other codes raise no event; the log line above is their only trace.
        default:
            break;
    }
}

void ChatManager::ReceiveChannelPresence(const std::string& channelId,
                                         const std::vector<backend::UserPresence>& joins,
                                         const std::vector<backend::UserPresence>& leaves) {
    auto channel = Channel(channelId);
    // Joins run before leaves, so an id in both lists ends up absent: a new user is added and
    // announced, then removed and announced.
    for (const auto& p : joins) channel->JoinedChannel(p.userId, p.username);
    for (const auto& p : leaves) channel->LeftChannel(p.userId);
}

}  // namespace forest
