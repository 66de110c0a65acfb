/*
 * Runs a direct-message window between the player and one other user. Opening it closes the
 * earlier conversation, reads the friend's record, joins the channel, subscribes to the socket and
 * then lists the history, in that order. Live and listed messages both go through Apply, which
 * filters by channel, and AddBubble, which uses the ids in shown_ to draw each message once.
 * Socket events are posted to the main thread before any window state is read. Methods that wait
 * hold a Ref to the window and check it, or a ticket, before going on.
 */
#include "chat/GlobalChat.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "core/DirectMessageBody.h"
#include "core/NakamaSessionManager.h"
#include "engine/AssetCatalogue.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Transform.h"
#include "match/NakamaManager.h"
#include "ui/PlayerText.h"

namespace forest::Chat {

namespace {

void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (auto* go = o.TryGet()) go->SetActive(on);
}

// The body's text; none for a body that is not a JSON object.
std::optional<std::string> BodyText(const std::string& content) {
    // With exceptions turned off, malformed text gives a discarded value. That is not an object
    // either, so one test covers bad JSON as well as plain numbers, strings and arrays.
    const auto parsed = nlohmann::json::parse(content, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    return DirectMessageBody::FromJson(content).message;
}

}  // namespace

void GlobalMessage::SetImageAvatar(const std::string& id, const std::string& avatarUrl,
                                   const std::string& name, const std::string& line) {
    messageId = id;
    // The cleaned name and text are kept apart from their label forms. AddBubble joins them into
    // the last-message line and applies ForLabel once to the whole.
    shownName = PlayerText::Clean(name, PlayerText::kNameLimit);
    shownText = PlayerText::Clean(line, PlayerText::kLineLimit);
    if (auto* t = text.TryGet())
        t->SetText(PlayerText::ForLabel(shownText, PlayerText::kLineLimit));
    if (auto* n = playerName.TryGet())
        n->SetText(PlayerText::ForLabel(shownName, PlayerText::kNameLimit));
    shownAvatar = NakamaManager::ChacraterString(avatarUrl);
    if (!engine::AssetCatalogue::Contains(shownAvatar)) shownAvatar = "BoyJean";
    if (avatar) engine::Forget(NakamaManager::Load(avatar, shownAvatar));
}

GlobalChat::Link GlobalChat::CurrentLink() {
    Link link;
    auto* session = NakamaSessionManager::Instance();
    // Without a session manager the link stays empty. The methods that use it test its client,
    // session or socket first.
    if (!session) return link;
    link.client = &session->Client();
    link.session = session->Session;
    link.socket = session->SocketNakama();
    if (session->Session) link.ownUserId = session->Session->UserId();
    if (session->Account) {
        link.ownAvatar = session->Account->user.avatarUrl;
        link.ownName = session->Account->user.displayName;
    }
    return link;
}

void GlobalChat::OnDestroy() {
    Unsubscribe();
}

void GlobalChat::Subscribe(const std::shared_ptr<backend::Socket>& socket) {
    // Dropping the old handler first keeps at most one registered, so a message is not handed over
    // twice.
    Unsubscribe();
    if (!socket) return;
    // The socket is remembered here because link_ may hold another one by the time Unsubscribe
    // runs, and the token belongs to this socket.
    subscribed_ = socket;
    engine::Ref<GlobalChat> self(this);
    token_ = socket->ReceivedChannelMessage.Add(
        [self](const backend::ChannelMessage& message) { PostToMain(self, message); });
}

void GlobalChat::Unsubscribe() {
    if (subscribed_) subscribed_->ReceivedChannelMessage.Remove(token_);
    subscribed_.reset();
}

void GlobalChat::ReceivedChannelMessage(const backend::ChannelMessage& message) {
    PostToMain(engine::Ref<GlobalChat>(this), message);
}

void GlobalChat::PostToMain(const engine::Ref<GlobalChat>& self,
                            const backend::ChannelMessage& message) {
    // Nothing of the window is read here: the channel filter runs on the main thread.
    engine::MainThread::Post(self, [self, message] {
        if (auto* chat = self.TryGet()) chat->Apply(message, true);
    });
}

void GlobalChat::Apply(const backend::ChannelMessage& message, bool live) {
    // Tested at the time of applying, so a message posted before the window closed or changed
    // conversation is dropped here.
    if (!open_ || message.channelId != roomNameGet) return;
    // Code 2 takes a message away and code 0 is an ordinary line. Other codes are ignored.
    if (message.code == 2) {
        Remove(message.messageId);
        return;
    }
    if (message.code != 0) return;
    // Live lines go to the bottom and listed ones to the top. The list scrolls on just for a live
    // line that really got a bubble, not for a duplicate.
    if (!AddBubble(message, !live)) return;
    if (!live) return;
    if (auto* list = chatParent.TryGet()) {
        auto at = list->anchoredPosition();
        list->SetAnchoredPosition({at.x, at.y + kLiveStep});
    }
}

GlobalMessage* GlobalChat::AddBubble(const backend::ChannelMessage& message, bool atTop) {
    if (shown_.contains(message.messageId)) return nullptr;
    const auto line = BodyText(message.content);
    if (!line) {
        engine::log().warn("direct message {} dropped: its body is not an object",
                           message.messageId);
        return nullptr;
    }
    auto* parent = chatParent.TryGet();
    const bool own = message.senderId == link_.ownUserId;
    const std::string& name = own ? chatMessage : chatMessageOpp;
    if (parent == nullptr || name.empty()) return nullptr;
    auto* bubble =
        engine::Object::Instantiate<GlobalMessage>(name, parent->transform(), atTop ? 0 : -1);
    if (bubble == nullptr) return nullptr;
    // Recorded once the bubble exists, so a message that could not be drawn is not taken for a
    // shown one later.
    shown_.insert(message.messageId);
    std::string who = message.username, avatar;
    // Own lines use the account's name and picture. The friend's record is used when it was read;
    // otherwise the username in the message stands in, with no picture name.
    if (own) {
        who = link_.ownName;
        avatar = link_.ownAvatar;
    } else if (message.senderId == friendId_ && !friendName_.empty()) {
        who = friendName_;
        avatar = friendAvatar_;
    }
    bubble->SetImageAvatar(message.messageId, avatar, who, *line);
    // Runs for older listed lines too, so GetHistoryMessage puts the right text back after its
    // loop. The 2 makes room for the colon and space between name and line.
    if (auto* last = lastMessage.TryGet())
        last->SetText(PlayerText::ForLabel(bubble->shownName + ": " + bubble->shownText,
                                           PlayerText::kLineLimit + PlayerText::kNameLimit + 2));
    return bubble;
}

void GlobalChat::Remove(const std::string& messageId) {
    for (auto* bubble : Bubbles()) {
        if (bubble->messageId != messageId) continue;
        shown_.erase(messageId);
        // Hidden at once, so the bubble is gone from view whenever the engine gets round to
        // destroying it.
        bubble->gameObject()->SetActive(false);
        engine::Object::Destroy(bubble->gameObject());
        return;
    }
}

void GlobalChat::Clear() {
    for (auto* bubble : Bubbles()) {
        bubble->gameObject()->SetActive(false);
        engine::Object::Destroy(bubble->gameObject());
    }
    // Without this, reopening the same conversation would skip its history as already shown.
    shown_.clear();
}

std::vector<GlobalMessage*> GlobalChat::Bubbles() const {
    std::vector<GlobalMessage*> out;
    auto* list = chatParent.TryGet();
    if (!list) return out;
    auto* parent = list->transform();
    for (int i = 0; i < parent->childCount(); ++i) {
        auto* go = parent->GetChild(i)->gameObject();
        // A destroyed bubble can still be listed among the children, so it is passed over here.
        if (go->IsDestroyed()) continue;
        if (auto* b = go->GetComponent<GlobalMessage>()) out.push_back(b);
    }
    return out;
}

engine::Task<void> GlobalChat::JoinTheGlobalChat(std::string userId) {
    engine::Ref<GlobalChat> self(this);
    // Each opening takes a new ticket and compares it after waiting. If A opens with ticket 1 and
    // B with 2 while A still waits, A finds 2 and gives up.
    const auto ticket = ++opening_;
    // Must come before link_ is replaced, since Leave uses the socket the old channel was joined
    // on.
    if (open_) co_await Leave();
    if (!self || ticket != opening_) co_return;
    Show(chatPanel, true);
    link_ = CurrentLink();
    friendId_ = userId;
    friendName_.clear();
    friendAvatar_.clear();
    if (userId.empty()) {
        engine::log().warn("direct message: no user to talk with");
        co_return;
    }
    if (!link_.socket || !link_.session) {
        engine::log().warn("direct message: no session or socket");
        co_return;
    }
    // The friend's name and picture are a nicety. If reading them fails, the conversation still
    // opens and bubbles show the username from the message.
    try {
        if (link_.client) {
            const std::vector<std::string> ids{userId};
            const auto users = co_await link_.client->GetUsersAsync(*link_.session, ids);
            if (!self) co_return;
            for (const auto& u : users.users) {
                if (u.id != userId) continue;
                friendName_ = u.displayName.empty() ? u.username : u.displayName;
                friendAvatar_ = u.avatarUrl;
            }
        }
    } catch (const std::exception& e) {
        engine::log().warn("direct message: the friend's record was not read: {}", e.what());
    }
    if (!self || ticket != opening_) co_return;
    std::string channelId;
    try {
        const auto channel =
            co_await link_.socket->JoinChatAsync(userId, kDirectMessage, true, true);
        channelId = channel.id;
    } catch (const std::exception& e) {
        engine::log().warn("direct message: joining failed: {}", e.what());
        co_return;
    }
    if (!self || ticket != opening_) co_return;
    // The channel id comes from the server and differs from the user id passed in. It and open_
    // are set before subscribing because Apply drops messages until both fit.
    roomNameGet = channelId;
    open_ = true;
    // Before the listing: what arrives meanwhile is kept, and the listing skips what is shown.
    Subscribe(link_.socket);
    co_await GetHistoryMessage(roomNameGet);
}

engine::Task<void> GlobalChat::GetHistoryMessage(std::string channelId) {
    engine::Ref<GlobalChat> self(this);
    if (!link_.client || !link_.session) co_return;
    auto* session = NakamaSessionManager::Instance();
    if (session && !session->IsConnected()) co_await session->AuthenticateAsyncAgain();
    if (!self) co_return;
    backend::ChannelMessageList list;
    try {
        const std::string noCursor;
        list = co_await link_.client->ListChannelMessagesAsync(*link_.session, channelId, kHistory,
                                                               false, noCursor);
    } catch (const std::exception& e) {
        engine::log().warn("direct message history not listed: {}", e.what());
        co_return;
    }
    // The conversation may have been closed or changed during the wait. Its listing must not fill
    // another window.
    if (!self || !open_ || channelId != roomNameGet) co_return;
    const backend::ChannelMessage* newest = nullptr;
    // Saved before the loop, because each bubble that AddBubble draws overwrites this label.
    std::string lastBefore = lastMessage ? lastMessage->text() : "";
    bool liveSince = false;
    for (const auto& m : list.messages) {
        if (m.code != 0) continue;
        if (shown_.contains(m.messageId)) {
            liveSince = true;  // it came live already, at the bottom
            continue;
        }
        if (!newest) newest = &m;
        // The listing is read newest first and each line goes in at the top: m3, m2, m1 ends up as
        // m1, m2, m3 downwards, above anything that came live.
        Apply(m, false);
    }
    if (!newest) co_return;
    // The newest line stays the last-message line, whichever way it came.
    if (liveSince) {
        if (auto* last = lastMessage.TryGet()) last->SetText(lastBefore);
    } else if (auto* last = lastMessage.TryGet()) {
        for (auto* b : Bubbles())
            if (b->messageId == newest->messageId)
                last->SetText(
                    PlayerText::ForLabel(b->shownName + ": " + b->shownText,
                                         PlayerText::kLineLimit + PlayerText::kNameLimit + 2));
    }
    if (auto* parent = chatParent.TryGet())
        parent->SetAnchoredPosition({parent->anchoredPosition().x, kHistoryEnd});
}

// Draws no bubble itself. Own lines appear through Apply when the channel delivers them, like the
// friend's. The field is emptied after a successful write, so a failed line stays there to be sent
// again.
engine::Task<void> GlobalChat::SendMessageToChat() {
    engine::Ref<GlobalChat> self(this);
    auto* field = input.TryGet();
    if (!field || !open_ || !link_.socket) co_return;
    // The line limit keeps a message well under the socket's frame limit.
    const std::string line = PlayerText::Clean(field->text(), PlayerText::kLineLimit);
    if (line.empty()) co_return;
    DirectMessageBody body{link_.ownAvatar, link_.ownName, line};
    try {
        co_await link_.socket->WriteChatMessageAsync(roomNameGet, body.ToJson());
    } catch (const std::exception& e) {
        engine::log().warn("direct message not written: {}", e.what());
        co_return;
    }
    if (auto* chat = self.TryGet())
        if (auto* f = chat->input.TryGet()) f->SetText("");
}

engine::Task<void> GlobalChat::Leave() {
    engine::Ref<GlobalChat> self(this);
    // Copied before the wait, because a new opening may replace roomNameGet and link_ while the
    // server answers.
    const std::string channelId = roomNameGet;
    auto socket = link_.socket;
    const bool wasOpen = open_;
    // The window is closed whatever the server answers, so a new conversation starts clean.
    open_ = false;
    Unsubscribe();
    Clear();
    if (!wasOpen || !socket) co_return;
    try {
        co_await socket->LeaveChatAsync(channelId);
    } catch (const std::exception& e) {
        engine::log().warn("leaving the direct-message channel failed: {}", e.what());
    }
}

}  // namespace forest::Chat
