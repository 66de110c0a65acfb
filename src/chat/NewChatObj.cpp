/*
 * Fills an inbox row from a user record fetched by name and, when the row is tapped, clears the
 * sender's unread state on the server and in the shared lists. SetName stores the username and ids
 * before it waits for the record; the user id arrives afterwards, and ShowMessage turns a tap away
 * while it is empty. Both tasks hold a Ref to the row and ask it again after their wait, because
 * the row may have been destroyed meanwhile. Settle is the common step of opening and deleting.
 */
#include "chat/NewChatObj.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "chat/GlobalChat.h"
#include "core/NakamaSessionManager.h"
#include "core/NotificationManager.h"
#include "engine/AssetCatalogue.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "match/NakamaManager.h"
#include "ui/PlayerText.h"

namespace forest::Chat {

namespace {

void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (auto* go = o.TryGet()) go->SetActive(on);
}

// Parsing runs without exceptions, so broken metadata becomes a discarded value, fails is_object
// and yields 0. Since 0 is not later than a clock of 0 or more, such a user gets the white name.
double GoldUntil(const std::string& metadata) {
    const auto meta = nlohmann::json::parse(metadata, nullptr, false);
    if (!meta.is_object() || !meta.contains("goldName") || !meta["goldName"].is_number()) return 0;
    return meta["goldName"].get<double>();
}

}  // namespace

InboxLink& InboxLink::Current() {
    static InboxLink link;
    return link;
}

std::string NewChatObj::ChacraterString(const std::string& avatarUrl) {
    std::string name = NakamaManager::ChacraterString(avatarUrl);
    return engine::AssetCatalogue::Contains(name) ? name : "BoyJean";
}

// Compares the name again instead of taking the first user returned. No session and no match both
// give nullopt, while a failed request throws through to SetName.
engine::Task<std::optional<backend::User>> NewChatObj::LookUp(std::string name) {
    auto* session = NakamaSessionManager::Instance();
    if (!session || !session->Session) co_return std::nullopt;
    const std::vector<std::string> ids, names{name};
    const auto users = co_await session->Client().GetUsersAsync(*session->Session, ids, names);
    for (const auto& u : users.users)
        if (u.username == name) co_return u;
    co_return std::nullopt;
}

// Throws without a session, because a quiet return would make ShowMessage count the notifications
// as deleted and drop their ids.
engine::Task<void> NewChatObj::DeleteNotifications(std::vector<std::string> ids) {
    auto* session = NakamaSessionManager::Instance();
    if (!session || !session->Session) throw std::runtime_error("no session");
    co_await session->Client().DeleteNotificationsAsync(*session->Session, ids);
}

double NewChatObj::NowTime() const {
    auto* session = NakamaSessionManager::Instance();
    return session ? session->nowTime : 0;
}

void NewChatObj::Open(const std::string& id) {
    if (auto* window = GlobalChat::Instance()) engine::Forget(window->JoinTheGlobalChat(id));
}

engine::Task<void> NewChatObj::SetName(std::string name, std::vector<std::string> ids) {
    engine::Ref<NewChatObj> self(this);
    notId = std::move(ids);
    username = std::move(name);
    Show(newMessage, !notId.empty());
    Show(deleteButton, notId.empty());
    // A copy, because the catch block logs the name after the wait, when the row itself may be
    // gone.
    const std::string wanted = username;
    std::optional<backend::User> user;
    try {
        user = co_await LookUp(wanted);
    } catch (const std::exception& e) {
        engine::log().warn("inbox row {}: the user was not found: {}", wanted, e.what());
        co_return;
    }
    auto* row = self.TryGet();
    if (!row) co_return;
    if (!user) {
        engine::log().warn("inbox row {}: no such user", row->username);
        co_return;
    }
    if (row->avatar)
        engine::Forget(NakamaManager::Load(row->avatar, ChacraterString(user->avatarUrl)));
    row->userId = user->id;
    std::string shown = user->displayName.empty() ? user->username : user->displayName;
    // The guest word is itself Persian, so in other languages it is swapped for an English one.
    if (shown == kGuest && engine::Localization::CurrentLanguage() != "Persian") shown = "guest";
    if (auto* label = row->textName.TryGet()) {
        label->SetText(PlayerText::ForLabel(shown, PlayerText::kNameLimit));
        // With goldName 2000 the name is gold at clock 1500 and white from 2000 on.
        label->SetColor(GoldUntil(user->metadata) > row->NowTime() ? row->goldColor
                                                                   : engine::Color::White());
    }
}

engine::Task<void> NewChatObj::ShowMessage() {
    engine::Ref<NewChatObj> self(this);
    if (userId.empty()) {
        engine::log().warn("inbox row {}: nobody to open a conversation with", username);
        co_return;
    }
    Open(userId);
    // The conversation has opened by now whatever the unread state. The flag stops a second tap
    // during the deletion from lowering the counts twice.
    if (notId.empty() || opening_) co_return;
    opening_ = true;
    if (auto* router = NotificationManager::Instance()) router->DecNotInbox();
    if (auto& dec = InboxLink::Current().decDM) dec(username);
    Show(newMessage, false);
    Show(deleteButton, true);
    const std::vector<std::string> ids = notId;
    const std::string sender = username;
    bool deleted = false;
    try {
        co_await DeleteNotifications(ids);
        deleted = true;
    } catch (const std::exception& e) {
        engine::log().warn("inbox row {}: notifications not deleted: {}", sender, e.what());
    }
    auto* row = self.TryGet();
    if (!row) co_return;
    row->opening_ = false;
    // After a failed deletion the ids and the router's lists stay as they are, so a later tap
    // sends the request again.
    if (!deleted) co_return;
    row->notId.clear();
    row->Settle();
    auto history = engine::Prefs::GetStringArray(kHistoryKey);
    // The username is looked for first, so opening the same sender repeatedly leaves one entry in
    // the saved list.
    if (std::find(history.begin(), history.end(), row->username) == history.end()) {
        history.push_back(row->username);
        engine::Prefs::SetStringArray(kHistoryKey, history);
    }
}

void NewChatObj::Settle() {
    auto* router = NotificationManager::Instance();
    if (!router) return;
    // The sender goes too: kept, it would mark the row unread again at the next listing.
    std::erase(router->chatReceived, username);
    const auto it = router->senderIds.find(username);
    if (it != router->senderIds.end()) {
        // The loop reads the ids through the iterator, so the map entry may be erased only after
        // it.
        for (const auto& id : it->second) {
            std::erase(router->chatReceivedId, id);
            std::erase(router->chatReceivedIdForDelete, id);
        }
        router->senderIds.erase(it);
    }
    for (const auto& id : notId) std::erase(router->chatReceivedId, id);
}

// Destroy comes last, as both earlier steps still need the row's username.
void NewChatObj::DeleteMessageHistory() {
    Settle();
    auto history = engine::Prefs::GetStringArray(kHistoryKey);
    std::erase(history, username);
    engine::Prefs::SetStringArray(kHistoryKey, history);
    engine::Object::Destroy(gameObject());
}

}  // namespace forest::Chat
