/*
 * Fills the rows from user records and turns their buttons into awaited backend calls. A row must
 * be filled first, because its calls send the stored userId. The calls that change an edge share
 * one course: the busy flag goes up, the call is awaited, a failure is logged and lowers the flag
 * so the player can try again, and success lowers it before the row goes or changes its buttons.
 * An answered request also reports to FriendsManager, which holds the count and the friend list.
 */
#include "social/FriendsRows.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "core/NakamaSessionManager.h"
#include "engine/AssetCatalogue.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "social/FriendsManager.h"
#include "social/SocialLinks.h"
#include "ui/MenuManager.h"
#include "ui/PlayerText.h"

namespace forest {

namespace {

constexpr const char* kGuestName = "مهمان";

// Throws instead of returning null, so a missing session lands in the same catch as a failed call.
// Call it only inside a try block; past it, dereferencing the manager's session is valid.
NakamaSessionManager& Session() {
    auto* manager = NakamaSessionManager::Instance();
    if (!manager || !manager->Session) throw std::runtime_error("no session");
    return *manager;
}

std::vector<std::string> Ids(const std::string& userId) {
    return {userId};
}

void ShowError() {
    if (auto* menu = MenuManager::Instance()) menu->ShowError();
}

void SetLabel(const engine::Ref<engine::RtlText>& label, const std::string& displayName) {
    if (auto* text = label.TryGet()) text->SetText(ShownPlayerName(displayName));
}

// A reference that resolves to nothing is skipped, so a row works without the object wired.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (auto* g = go.TryGet()) g->SetActive(active);
}

void SetStatus(const engine::Ref<engine::Image>& status, bool online) {
    if (auto* dot = status.TryGet())
        dot->SetColor(online ? engine::Color::Green() : engine::Color::Red());
}

}  // namespace

// The guest name is compared on the raw text, before any cleaning, and must match exactly. Every
// other name goes through ForLabel with the shared length limit.
std::string ShownPlayerName(const std::string& displayName) {
    if (displayName == kGuestName) return engine::Localization::IsPersian() ? kGuestName : "guest";
    return PlayerText::ForLabel(displayName, PlayerText::kNameLimit);
}

// The parse runs with exceptions off: broken JSON yields a discarded value, which is not an object
// and so counts as no gold name. A missing member or a non-number such as "2000" in quotes does
// too. The end itself is excluded: with goldName 2000, a nowTime of 1999 gives true and 2000 gives
// false.
bool GoldNameRunning(const std::string& metadata, double nowTime) {
    if (nowTime == 0) return false;
    const auto parsed = nlohmann::json::parse(metadata, nullptr, false);
    if (!parsed.is_object()) return false;
    const auto it = parsed.find("goldName");
    if (it == parsed.end() || !it->is_number()) return false;
    return nowTime < it->get<double>();
}

// --- friend row -------------------------------------------------------------------------------

std::string FriendsObj::ChacraterString(const std::string& avatarUrl) {
    // An empty or one-character address counts as no avatar; from two characters on, it is passed
    // through unchanged.
    return avatarUrl.size() < 2 ? kDefaultAvatar : avatarUrl;
}

// The image is resolved only after the await, since it may be gone by the time the sprite arrives.
// Nothing is caught here, so an exception from the load reaches whoever awaits this.
engine::Task<void> FriendsObj::Load(engine::Ref<engine::Image> image, std::string address) {
    auto sprite = co_await engine::AssetCatalogue::LoadSpriteAsync(address);
    if (auto* target = image.TryGet()) target->SetSprite(std::move(sprite));
}

engine::Task<void> FriendsObj::SetFriendsList(backend::User user) {
    return Fill(std::move(user));
}

engine::Task<void> FriendsObj::SetFriendsList2(backend::User user) {
    return Fill(std::move(user));
}

// The id and the status dot are set before the first await, so the buttons already act on the
// right user while the picture loads. Name and colour follow once the picture is done, and nowTime
// is read at that point. White is set explicitly so that a refilled row loses an earlier gold.
engine::Task<void> FriendsObj::Fill(backend::User user) {
    userId = user.id;
    SetStatus(status, user.online);
    co_await Load(avatar, ChacraterString(user.avatarUrl));
    SetLabel(playerName, user.displayName);
    auto* manager = NakamaSessionManager::Instance();
    const bool goldName = GoldNameRunning(user.metadata, manager ? manager->nowTime : 0);
    if (auto* name = playerName.TryGet()) name->SetColor(goldName ? gold : engine::Color::White());
}

// Hides the button for kInviteAgainSeconds, whether or not there are links to start the party
// with. The pending timer is cancelled first so that a repeated call restarts the wait: calls at 0
// s and 4 s bring the button back at 14 s, not at 10 s.
void FriendsObj::InviteFriendsToParty() {
    if (auto* links = SocialLinks::Current()) links->StartParty(userId);
    SetActive(button, false);
    CancelInvoke("ShowLate");
    Invoke(
        "ShowLate", [this] { ShowLate(); }, kInviteAgainSeconds);
}

void FriendsObj::ShowLate() {
    SetActive(button, true);
}

// Ends a running wait early and restores the button, so a list closed in mid-wait does not reopen
// with the button still hidden. Without a pending timer the button is left as it is.
void FriendsObj::OnDisable() {
    if (IsInvoking("ShowLate")) {
        CancelInvoke("ShowLate");
        ShowLate();
    }
}

void FriendsObj::ShowChatPlayer() {
    if (auto* links = SocialLinks::Current()) links->JoinTheGlobalChat(userId);
}

engine::Task<void> FriendsObj::RemoveFriend() {
    return Change(false);
}

engine::Task<void> FriendsObj::BlockFriend() {
    return Change(true);
}

// Blocking and removing differ only in the client call, as the row leaves the friend list either
// way. After a failure the row stays and the error panel opens.
engine::Task<void> FriendsObj::Change(bool block) {
    if (busy_) co_return;
    busy_ = true;
    try {
        auto& manager = Session();
        if (block) {
            co_await manager.Client().BlockFriendsAsync(*manager.Session, Ids(userId));
        } else {
            co_await manager.Client().DeleteFriendsAsync(*manager.Session, Ids(userId));
        }
    } catch (const std::exception& e) {
        engine::log().warn("{} of friend {} failed: {}", block ? "Blocking" : "Removing", userId,
                           e.what());
        ShowError();
        busy_ = false;
        co_return;
    }
    busy_ = false;
    engine::Object::Destroy(gameObject());
}

// Only reads, so it takes no busy flag. If the call fails or the answer holds no user, the dot
// keeps its last colour.
engine::Task<void> FriendsObj::GetStatus() {
    try {
        auto& manager = Session();
        const auto users = co_await manager.Client().GetUsersAsync(*manager.Session, Ids(userId));
        for (const auto& user : users.users) SetStatus(status, user.online);
    } catch (const std::exception& e) {
        engine::log().warn("Status of friend {} failed: {}", userId, e.what());
    }
}

// --- request row ------------------------------------------------------------------------------

void FriendsRequestObj::SetFriendsList(const std::string& displayName, const std::string& id) {
    SetLabel(playerName, displayName);
    userId = id;
}

engine::Task<void> FriendsRequestObj::AcceptFriendsRequest() {
    return Respond(Answer::Accept);
}
engine::Task<void> FriendsRequestObj::DeleteFriendsRequest() {
    return Respond(Answer::Delete);
}
engine::Task<void> FriendsRequestObj::BlockFriendsRequest() {
    return Respond(Answer::Block);
}

engine::Task<void> FriendsRequestObj::Respond(Answer answer) {
    // A second tap while the answer is on its way would lower the count twice.
    if (busy_) co_return;
    busy_ = true;
    try {
        auto& manager = Session();
        switch (answer) {
            case Answer::Accept:
                // Nakama treats adding a user who has already invited you as accepting the
                // invitation, so there is no separate accept call.
                co_await manager.Client().AddFriendsAsync(*manager.Session, Ids(userId));
                break;
            case Answer::Delete:
                co_await manager.Client().DeleteFriendsAsync(*manager.Session, Ids(userId));
                break;
            case Answer::Block:
                co_await manager.Client().BlockFriendsAsync(*manager.Session, Ids(userId));
                break;
        }
    } catch (const std::exception& e) {
        engine::log().warn("Answering the request of {} failed: {}", userId, e.what());
        // The row stays and the count is untouched, so the same request can be answered again.
        busy_ = false;
        co_return;
    }
    busy_ = false;
    // Reached only after the backend took the answer, so the count falls once per answered
    // request. Accepting also reloads the friend list to bring in the new friend; that reload is
    // detached, so the row does not wait for it.
    if (auto* friends = FriendsManager::Instance()) {
        friends->DecRequest();
        if (answer == Answer::Accept) engine::Forget(friends->GetFriends());
    }
    engine::Object::Destroy(gameObject());
}

// --- blocked row ------------------------------------------------------------------------------

void FriendsBlockedObj::SetFriendsList(const std::string& displayName, const std::string& id) {
    SetLabel(playerName, displayName);
    userId = id;
}

// A block is itself an edge, so deleting the edge is what lifts it. The user ends up with no edge,
// not with an earlier friendship restored.
engine::Task<void> FriendsBlockedObj::RemoveFriend() {
    if (busy_) co_return;
    busy_ = true;
    try {
        auto& manager = Session();
        co_await manager.Client().DeleteFriendsAsync(*manager.Session, Ids(userId));
    } catch (const std::exception& e) {
        engine::log().warn("Unblocking {} failed: {}", userId, e.what());
        ShowError();
        busy_ = false;
        co_return;
    }
    busy_ = false;
    engine::Object::Destroy(gameObject());
}

// --- search row -------------------------------------------------------------------------------

void SearchPlayerObj::SetFriendsList(const std::string& displayName, const std::string& id) {
    SetLabel(playerName, displayName);
    userId = id;
}

engine::Task<void> SearchPlayerObj::SendFriendsRequest() {
    if (busy_) co_return;
    auto* manager = NakamaSessionManager::Instance();
    // A search can turn up the player's own account, and a request to oneself is dropped here.
    // These checks come before the flag is raised, so returning early cannot leave the row stuck
    // as busy.
    if (!manager || !manager->Session || userId == manager->Session->UserId()) co_return;
    busy_ = true;
    try {
        co_await manager->Client().AddFriendsAsync(*manager->Session, Ids(userId));
    } catch (const std::exception& e) {
        engine::log().warn("Friend request to {} failed: {}", userId, e.what());
        busy_ = false;
        co_return;
    }
    busy_ = false;
    // Swapping the button for the mark happens only on success; after a failure the button stays
    // for another try.
    SetActive(button, false);
    SetActive(requested, true);
}

}  // namespace forest
