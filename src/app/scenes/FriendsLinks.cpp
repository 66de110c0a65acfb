/*
 * Ties the friends screens' ports to the live managers and the Nakama socket. WireFriendsLinks
 * stores small functions in the port slots; a call through a slot then gets the current
 * FriendsManager or one of two process-long static objects. Those statics record party and chat
 * requests, join direct-message channels and make inbox rows.
 */
#include "app/scenes/FriendsLinks.h"

#include <exception>

#include "app/scenes/SceneKit.h"
#include "core/NakamaSessionManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "social/FriendsManager.h"
#include "social/PartyManager.h"
#include "ui/PlayerText.h"

namespace forest {

namespace {

constexpr int kDirectMessage = 2;

class SceneInboxRow final : public FriendsChatRow {
  public:
    explicit SceneInboxRow(engine::Transform* parent) {
        engine::GameObject* row = scenekit::UiObject("InboxRow", parent, {0, 0}, {460, 44});
        go_ = row;
        name_ = scenekit::Label(row->transform(), "Name", "", {-40, 0}, {300, 40}, 20);
        newMessage_ = scenekit::UiObject("NewMessage", row->transform(), {200, 0}, {16, 16});
        newMessage_->SetActive(false);
        delete_ = scenekit::UiObject("Delete", row->transform(), {-200, 0}, {40, 40});
    }
    std::string username() const override { return username_; }
    // The full name is kept for username(); the label gets the text PlayerText prepares under the
    // name limit.
    void SetName(const std::string& username, const std::vector<std::string>& ids) override {
        username_ = username;
        ids_ = ids;
        if (name_) name_->SetText(PlayerText::ForLabel(username, PlayerText::kNameLimit));
    }
    void SetNotIds(const std::vector<std::string>& ids) override { ids_ = ids; }
    // An unread row loses its delete control, and no method of this class brings it back.
    void MarkNewMessage() override {
        if (newMessage_) newMessage_->SetActive(true);
        if (delete_) delete_->SetActive(false);
    }
    engine::GameObject* object() const override { return go_.TryGet(); }

  private:
    std::string username_;
    std::vector<std::string> ids_;
    engine::Ref<engine::GameObject> go_, newMessage_, delete_;
    engine::Ref<engine::RtlText> name_;
};

}  // namespace

void FriendsLinksStandIn::StartParty(const std::string& userId) {
    // Recorded before the manager is looked up, so the invitation is kept even when no
    // PartyManager exists.
    partyInvites.push_back(userId);
    if (auto* party = PartyManager::Instance()) engine::Forget(party->StartParty(userId));
}

void FriendsLinksStandIn::JoinTheGlobalChat(const std::string& userId) {
    conversations.push_back(userId);
}

engine::Task<std::shared_ptr<SocialChatChannel>> FriendsLinksStandIn::JoinChatWithUserAsync(
    const std::string& userId) {
    try {
        auto* session = NakamaSessionManager::Instance();
        auto socket = session ? session->SocketNakama() : nullptr;
        // No session, no socket and a failed join all give null, so callers must check the result.
        if (!socket) co_return nullptr;
        // The two flags ask for a persistent channel that is not hidden.
        const auto channel = co_await socket->JoinChatAsync(userId, kDirectMessage, true, false);
        auto joined = std::make_shared<SocialChatChannel>();
        joined->Id = channel.id;
        co_return joined;
    } catch (const std::exception& e) {
        engine::log().warn("direct-message channel with {} not joined: {}", userId, e.what());
    }
    co_return nullptr;
}

void FriendsLinksStandIn::SetChatChannel(std::shared_ptr<SocialChatChannel> channel) {
    chatWindow = std::move(channel);
}

std::shared_ptr<FriendsChatRow> InboxRowsStandIn::Create(engine::Transform* parent) {
    return std::make_shared<SceneInboxRow>(parent);
}

void WireFriendsLinks() {
    // The instance is looked up at each call, so a manager created after the wiring is still
    // found.
    FriendsLoad::Slot() = []() -> FriendsLoad* { return FriendsManager::Instance(); };
    SocialLinks::Slot() = []() -> SocialLinks* {
        static FriendsLinksStandIn links;
        return &links;
    };
    FriendsChatRows::Slot() = []() -> FriendsChatRows* {
        static InboxRowsStandIn rows;
        return &rows;
    };
}

}  // namespace forest
