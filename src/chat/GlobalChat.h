#pragma once
// The direct-message window with one friend: the newest 100 messages of the persistent channel
// (oldest on top), then every message that arrives while it is open, and the player's own lines.
// The live handler is attached before the history is listed, and bubbles are kept once per
// message id, so a message written during the load shows exactly once. Socket events are only
// posted from the socket's thread; the channel filter and every change run on the main thread.
// A bubble's name and avatar come from the server's sender (the own account, or the friend's
// user record looked up on opening), never from the body, which a peer may fake.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend/ApiTypes.h"
#include "backend/Client.h"
#include "backend/Session.h"
#include "backend/Socket.h"
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Singleton.h"
#include "engine/Task.h"

namespace forest::Chat {

class GlobalMessage : public engine::Behaviour {
  public:
    engine::Ref<engine::Image> avatar;
    engine::Ref<engine::RtlText> playerName;
    engine::Ref<engine::RtlText> text;
    std::string messageId;

    // The picture by the avatar rule, limited to catalogue pictures ("BoyJean" otherwise).
    void SetImageAvatar(const std::string& id, const std::string& avatarUrl,
                        const std::string& name, const std::string& line);
    // What the bubble was given, before escaping.
    std::string shownAvatar, shownName, shownText;
};

class GlobalChat : public engine::Singleton<GlobalChat> {
  public:
    static constexpr int kHistory = 100;
    static constexpr float kLiveStep = 150;
    static constexpr float kHistoryEnd = 10000;
    static constexpr int kDirectMessage = 2;

    struct Link {
        backend::Client* client = nullptr;
        std::optional<backend::Session> session;
        std::shared_ptr<backend::Socket> socket;
        std::string ownUserId;
        std::string ownAvatar, ownName;
    };

    engine::Ref<engine::InputField> input;
    engine::Ref<engine::RtlText> lastMessage;
    engine::Ref<engine::GameObject> chatPanel;
    std::string chatMessage;     // template of an own bubble
    std::string chatMessageOpp;  // template of the friend's bubble
    std::string roomNameGet;
    engine::Ref<engine::RectTransform> chatParent;

    // Opens the conversation; a conversation still open is left and cleared first.
    engine::Task<void> JoinTheGlobalChat(std::string userId);
    engine::Task<void> SendMessageToChat();
    engine::Task<void> Leave();
    engine::Task<void> GetHistoryMessage(std::string channelId);
    // Socket thread: posts the message to the main thread and does nothing else.
    void ReceivedChannelMessage(const backend::ChannelMessage& message);

    // Bubbles under chatParent, top to bottom.
    std::vector<GlobalMessage*> Bubbles() const;

  protected:
    virtual Link CurrentLink();
    void OnDestroy() override;

  private:
    static void PostToMain(const engine::Ref<GlobalChat>& self,
                           const backend::ChannelMessage& message);
    void Apply(const backend::ChannelMessage& message, bool live);
    void Subscribe(const std::shared_ptr<backend::Socket>& socket);
    void Unsubscribe();
    void Clear();
    GlobalMessage* AddBubble(const backend::ChannelMessage& message, bool atTop);
    void Remove(const std::string& messageId);

    std::shared_ptr<backend::Socket> subscribed_;
    engine::EventToken token_{};
    std::set<std::string> shown_;  // message ids with a bubble
    std::string friendId_, friendName_, friendAvatar_;
    Link link_;
    std::uint64_t opening_ = 0;  // the conversation being opened now
    bool open_ = false;          // a channel is joined and shown
};

}  // namespace forest::Chat
