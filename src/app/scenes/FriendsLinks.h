#pragma once
// The scene's side of the friends screens' ports until the party and chat code is in the scene:
// party invitations and conversation openings are recorded; a chat with a friend joins the
// direct-message channel on the socket and records the window's channel; inbox rows are plain
// scene rows with the name, the unread mark and the delete control. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "social/FriendsChatList.h"
#include "social/SocialLinks.h"

namespace engine {
class GameObject;
}

namespace forest {

class FriendsLinksStandIn final : public SocialLinks {
  public:
    std::vector<std::string> partyInvites;
    std::vector<std::string> conversations;
    std::shared_ptr<SocialChatChannel> chatWindow;

    void StartParty(const std::string& userId) override;
    void JoinTheGlobalChat(const std::string& userId) override;
    engine::Task<std::shared_ptr<SocialChatChannel>> JoinChatWithUserAsync(
        const std::string& userId) override;
    void SetChatChannel(std::shared_ptr<SocialChatChannel> channel) override;
};

class InboxRowsStandIn final : public FriendsChatRows {
  public:
    std::shared_ptr<FriendsChatRow> Create(engine::Transform* parent) override;
};

// Wires the friends screens' ports; safe to call again.
void WireFriendsLinks();

}  // namespace forest
