#pragma once
// What the friends screens need of the party and chat code beside them: inviting a friend into
// the party, opening the conversation window with a friend, and joining a friend's direct-message
// channel for a chat window. This floor owns the interface; the scenes wire the live objects (or
// a recording stand-in) into the slot. An empty slot reads as those objects missing.
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "engine/Task.h"

namespace forest {

// A joined channel as a chat window takes it; the window shows `ChannelName` as its title.
class SocialChatChannel {
  public:
    virtual ~SocialChatChannel() = default;
    std::string Id;
    std::string ChannelName;
};

class SocialLinks {
  public:
    // Invites the friend into the party, creating the party first when there is none.
    virtual void StartParty(const std::string& userId) = 0;
    // Opens the direct-message window with that user.
    virtual void JoinTheGlobalChat(const std::string& userId) = 0;
    // The joined direct-message channel with that user, or null.
    virtual engine::Task<std::shared_ptr<SocialChatChannel>> JoinChatWithUserAsync(
        const std::string& userId) = 0;
    // Hands the channel to the friends screen's chat window and shows the window.
    virtual void SetChatChannel(std::shared_ptr<SocialChatChannel> channel) = 0;

    static std::function<SocialLinks*()>& Slot();
    static SocialLinks* Current() { return Slot() ? Slot()() : nullptr; }

  protected:
    ~SocialLinks() = default;
};

}  // namespace forest
