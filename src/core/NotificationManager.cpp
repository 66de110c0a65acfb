/*
 * Moves server notifications from the socket's thread to the main thread and turns them into badge
 * state or service calls. PostRouted filters by code and posts a copy; Route then picks the
 * receiver, and DirectMessage keeps the sender lists and the inbox count. StartReceived feeds
 * stored messages through the same DirectMessage, so listed and live messages share one state.
 * Init has to run first, since it sets the handle NotificationReceived routes through and
 * subscribes to the socket.
 */
#include "core/NotificationManager.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/LoadServices.h"
#include "core/NakamaSessionManager.h"
#include "engine/Log.h"
#include "engine/MainThread.h"

namespace forest {

namespace {

bool Holds(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The sender's user name of a direct-message notification; nothing when the content is not a
// JSON object with a text "username".
std::optional<std::string> Sender(const backend::Notification& n) {
    // With exceptions switched off, malformed text gives a discarded value, which is not an
    // object, so it ends at the warning below like any other unusable content.
    auto content = nlohmann::json::parse(n.content, nullptr, false);
    if (content.is_object()) {
        auto name = content.find("username");
        if (name != content.end() && name->is_string()) return name->get<std::string>();
    }
    engine::log().warn("notification {}: content without a sender, skipped", n.id);
    return std::nullopt;
}

// An unset badge is skipped, so the counting works in a scene without these widgets.
void Show(const engine::Ref<engine::GameObject>& badge, bool on) {
    if (badge) badge->SetActive(on);
}

void Write(const engine::Ref<engine::RtlText>& label, int value) {
    if (label) label->SetText(std::to_string(value));
}

}  // namespace

void NotificationManager::Init() {
    auto* session = NakamaSessionManager::Instance();
    if (!session) return;
    auto socket = session->SocketNakama();
    // A re-login keeps the socket: a second subscription would count every message twice.
    if (subscribed_.lock() == socket) return;
    // The token of the earlier socket has to be removed before the new one overwrites it;
    // afterwards nothing could name the old subscription.
    Unsubscribe();
    engine::Ref<NotificationManager> self(this);
    if (!self_) self_ = self;
    // The callback holds a handle and calls a static method, so it reads no member of the manager
    // on the socket's thread.
    subscription_ = socket->ReceivedNotification.Add(
        [self](const backend::Notification& n) { PostRouted(self, n); });
    subscribed_ = socket;
}

void NotificationManager::Unsubscribe() {
    // The weak pointer does not keep the socket alive. If the socket is already gone, there is
    // nothing to remove from and just the local state is reset.
    if (auto socket = subscribed_.lock(); socket && subscription_) {
        socket->ReceivedNotification.Remove(subscription_);
    }
    subscribed_.reset();
    subscription_ = {};
}

void NotificationManager::OnDestroy() {
    Unsubscribe();
}

void NotificationManager::NotificationReceived(const backend::Notification& notification) {
    // The handle was taken on the main thread by Init; before that nothing is routed.
    PostRouted(self_, notification);
}

void NotificationManager::PostRouted(const engine::Ref<NotificationManager>& self,
                                     const backend::Notification& n) {
    // Socket thread: only the code is read here.
    switch (n.code) {
        case static_cast<int>(NotificationCode::UserSentFriendInvite):
        case static_cast<int>(NotificationCode::UserWantsToChat):
        case kPartyInvitation:
        case kPartyRemoval:
            // The notification is captured by copy because the task runs after this call has
            // returned. The handle is tested again inside, since the manager may be destroyed in
            // between.
            engine::MainThread::Post(self, [self, n] {
                if (self) self->Route(n);
            });
            break;
        default:
            break;
    }
}

void NotificationManager::Route(const backend::Notification& n) {
    auto* services = LoadServices::Current();
    switch (n.code) {
        case static_cast<int>(NotificationCode::UserSentFriendInvite):
            if (services) engine::Forget(services->GetUserRequest());
            break;
        case static_cast<int>(NotificationCode::UserWantsToChat):
            DirectMessage(n, false);
            break;
        case kPartyInvitation:
            if (services) services->SetInvitations(n);
            break;
        case kPartyRemoval: {
            // Only the party's own members may remove this player.
            const bool fromMember =
                services && services->inTheParty() && Holds(services->partyMember(), n.senderId);
            // Without services or outside a party this is false, so the removal is logged and
            // dropped.
            if (fromMember) {
                services->KickMe();
            } else {
                engine::log().warn("party removal from {} ignored: not a member of our party",
                                   n.senderId);
            }
            break;
        }
        default:
            break;
    }
}

// Example: two live messages m1 and m2 from one new sender give one entry in chatReceived, m1 in
// chatReceivedId, both ids in senderIds and an inboxSum of 2. If both come from the listing, m2
// goes to the delete list instead and inboxSum is 1.
void NotificationManager::DirectMessage(const backend::Notification& n, bool stored) {
    auto name = Sender(n);
    if (!name) return;
    if (Holds(chatReceived, *name)) {
        // A stored one is deleted, so one message per sender stays; a live one only counts.
        if (stored && !Holds(chatReceivedIdForDelete, n.id))
            chatReceivedIdForDelete.push_back(n.id);
        if (stored) return;
        senderIds[*name].push_back(n.id);
    } else {
        chatReceived.push_back(*name);
        chatReceivedId.push_back(n.id);
        senderIds[*name].push_back(n.id);
    }
    Show(inbox, true);
    ++inboxSum;
    // For stored messages the label is left to RunStartReceived, which writes the total once after
    // its loop.
    if (!stored) Write(inboxSumText, inboxSum);
}

engine::Task<void> NotificationManager::StartReceived() {
    auto run = RunStartReceived();
    engine::Forget(run);
    return run;
}

engine::Task<void> NotificationManager::RunStartReceived() {
    // The manager can be destroyed while a request is awaited, so the handle is tested after each
    // await before a member is touched.
    engine::Ref<NotificationManager> self(this);
    try {
        Init();
        auto* session = NakamaSessionManager::Instance();
        if (!session || !session->Session) throw std::runtime_error("no session");
        auto list = co_await session->Client().ListNotificationsAsync(*session->Session, 100);
        if (!self) co_return;
        for (const auto& n : list.notifications) {
            if (n.code != static_cast<int>(NotificationCode::UserWantsToChat)) continue;
            // Already counted (an earlier listing or a live message): it is that sender's kept one.
            if (Holds(chatReceivedId, n.id)) continue;
            DirectMessage(n, true);
        }
        if (!chatReceivedIdForDelete.empty()) {
            auto ids = chatReceivedIdForDelete;
            co_await session->Client().DeleteNotificationsAsync(*session->Session, ids);
            if (!self) co_return;
            // Cleared after the server call has returned: if that call throws, the ids stay queued
            // for the next listing, and DirectMessage does not queue them twice.
            chatReceivedIdForDelete.clear();
        }
        Write(inboxSumText, inboxSum);
    } catch (const std::exception& e) {
        engine::log().error("notification listing failed: {}", e.what());
    }
}

void NotificationManager::FriendsRequest() {
    Show(friends, true);
    ++friendsSum;
    Write(friendsSumText, friendsSum);
}

void NotificationManager::DecNotInbox() {
    // Below 0 the next message would show "0".
    if (inboxSum > 0) --inboxSum;
    // From 2 the label changes to "1"; from 1 the badge is hidden and the label keeps its old
    // text.
    if (inboxSum <= 0) {
        Show(inbox, false);
    } else {
        Write(inboxSumText, inboxSum);
    }
}

}  // namespace forest
