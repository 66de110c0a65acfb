#pragma once
// The chat-channel layer: joins direct-message and group channels on the realtime socket, keeps
// one ChatChannel per channel id and turns the socket's channel messages and presence changes
// into that channel's events. Socket events are only captured on the socket's thread and handled
// on the main thread, in arrival order; everything else is main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/ApiTypes.h"
#include "backend/Client.h"
#include "backend/Session.h"
#include "backend/Socket.h"
#include "engine/Event.h"
#include "engine/Singleton.h"
#include "engine/Task.h"

namespace forest {

struct ChatUser {
    std::string UserId;
    std::string Username;
};

class ChatChannel {
  public:
    explicit ChatChannel(std::string id) : Id(std::move(id)) {}
    ChatChannel(const ChatChannel&) = delete;
    ChatChannel& operator=(const ChatChannel&) = delete;

    const std::string Id;
    std::string ChannelName;
    std::string NextCursor;

    // (message id, user id, username, content, create time, historical)
    engine::Event<const std::string&, const std::string&, const std::string&, const std::string&,
                  const std::string&, bool>
        OnChatMessage;
    engine::Event<const std::string&, const std::string&> OnChatUpdate;  // (message id, content)
    engine::Event<const std::string&> OnChatRemove;                      // (message id)
    engine::Event<const std::string&, const std::string&, bool>
        OnServerMessage;  // (id, text, hist.)
    engine::Event<const ChatUser&> OnJoinedChannel;
    engine::Event<const ChatUser&> OnLeftChannel;

    // The present users' names, in the table's order.
    std::vector<std::string> ActiveUsersUsernames() const;

    void ChatMessage(const std::string& messageId, const std::string& userId,
                     const std::string& username, const std::string& content,
                     const std::string& createTime, bool historical);
    void ChatUpdate(const std::string& messageId, const std::string& content,
                    const std::string& createTime);
    void ChatRemove(const std::string& messageId);
    void JoinedGroup(const std::string& messageId, const std::string& username, bool historical);
    void AddedToGroup(const std::string& messageId, const std::string& username, bool historical);
    void LeftGroup(const std::string& messageId, const std::string& username, bool historical);
    void KickedFromGroup(const std::string& messageId, const std::string& username,
                         bool historical);
    void PromotedInGroup(const std::string& messageId, const std::string& username,
                         bool historical);
    void JoinedChannel(const std::string& userId, const std::string& username);
    void LeftChannel(const std::string& userId);

  private:
    void System(const std::string& messageId, const std::string& username, const char* suffix,
                bool historical);
    // Insertion order kept: the name list follows the order users came in.
    std::vector<ChatUser> _users;
};

class ChatManager : public engine::Singleton<ChatManager> {
  public:
    static constexpr int kHistoryPage = 10;
    static constexpr int kDirectMessage = 2;
    static constexpr int kGroup = 3;

    // What the layer talks to; the session manager's client, session and socket by default.
    struct Link {
        backend::Client* client = nullptr;
        std::optional<backend::Session> session;
        std::shared_ptr<backend::Socket> socket;
        std::string ownUserId;
    };

    engine::Task<std::shared_ptr<ChatChannel>> JoinChatWithUserAsync(std::string userId);
    engine::Task<std::shared_ptr<ChatChannel>> JoinChatWithGroupAsync(std::string groupId);
    engine::Task<bool> LeaveChatChannelAsync(std::string channelId);
    void SendNewMessage(const std::string& channelId, const std::string& text);
    engine::Task<bool> EditMessageAsync(std::string channelId, std::string messageId,
                                        std::string text);
    engine::Task<bool> RemoveMessageAsync(std::string channelId, std::string messageId);
    engine::Task<bool> LoadChannelHistoryAsync(std::shared_ptr<ChatChannel> channel);

    // The own account's user id (whose rows a window may edit).
    virtual std::string OwnUserId();
    // The table's entry for the id, or null.
    std::shared_ptr<ChatChannel> Find(const std::string& channelId) const;
    std::size_t ChannelCount() const { return _chatChannels.size(); }

    // The dispatcher and the presence worker, main thread.
    void ReceiveMessage(const backend::ChannelMessage& message, bool historical);
    void ReceiveChannelPresence(const std::string& channelId,
                                const std::vector<backend::UserPresence>& joins,
                                const std::vector<backend::UserPresence>& leaves);
    // The content as the layer reads it: "" and "{}" read as empty, an object with a text
    // "message" reads as that text; anything else is none.
    static std::optional<std::string> ReadContent(const std::string& content);
    // The content the layer writes: {"message": text}.
    static std::string WriteContent(const std::string& text);
    // The text a player may send: cleaned and cut to the line limit.
    static std::string Outgoing(const std::string& text);

    void Init();

  protected:
    void Start() override;
    void OnDestroy() override;
    virtual Link CurrentLink();
    // Before a server call: the re-login when the session has lapsed.
    virtual engine::Task<void> Relogin();

  private:
    std::shared_ptr<ChatChannel> CreateChannel(const std::string& channelId);
    std::shared_ptr<ChatChannel> Channel(const std::string& channelId);
    engine::Task<void> Send(std::string channelId, std::string content);
    engine::Task<Link> Ready();

    std::map<std::string, std::shared_ptr<ChatChannel>> _chatChannels;
    std::shared_ptr<backend::Socket> subscribed_;
    engine::EventToken messageToken_, presenceToken_;
    std::optional<engine::EventToken> connected_;
};

}  // namespace forest
