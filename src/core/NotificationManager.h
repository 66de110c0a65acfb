#pragma once
// The notification router: server notifications over the realtime socket become menu badges
// (offline direct messages, friend requests) or go to the party code (invitations, removal).
// After login it reads the stored notifications once to rebuild the direct-message badge.
// Thread-safety: NotificationReceived runs on the socket's thread and only reads the code and
// posts to the main thread; OnNotification may be subscribed from any thread; everything else is
// main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/ApiTypes.h"
#include "backend/Socket.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Singleton.h"
#include "engine/Task.h"

namespace forest {

enum class NotificationCode : int {
    FriendJoinedGame = -6,
    FriendWantToJoinGroup = -5,
    GroupJoinRequestAccepted = -4,
    UserAcceptedFriendInvite = -3,
    UserSentFriendInvite = -2,
    UserWantsToChat = -1,
    Quest_NewFriend = 1,
    Clan_RefreshMembers = 2,
    Clan_Delete = 3,
};

class NotificationManager : public engine::Singleton<NotificationManager> {
  public:
    // Codes outside the enumeration.
    static constexpr int kPartyInvitation = 10;
    static constexpr int kPartyRemoval = 11;

    engine::Ref<engine::GameObject> inbox;
    engine::Ref<engine::GameObject> friends;
    engine::Ref<engine::RtlText> inboxSumText, friendsSumText;
    int inboxSum = 0;
    int friendsSum = 0;
    std::vector<std::string> chatReceived;
    std::vector<std::string> chatReceivedId;
    std::vector<std::string> chatReceivedIdForDelete;
    // Each sender's own kept notification ids, in arrival order (the two lists above can fall
    // out of step: a second live message of a sender adds no sender).
    std::map<std::string, std::vector<std::string>> senderIds;
    engine::Event<const backend::Notification&> OnNotification;

    // The listing after login; returns at once, the task is for callers that must wait.
    engine::Task<void> StartReceived();
    // Subscribes the router to the session's socket of this moment (once per socket).
    void Init();
    void NotificationReceived(const backend::Notification& notification);
    void FriendsRequest();
    void DecNotInbox();

  protected:
    void OnDestroy() override;

  private:
    static void PostRouted(const engine::Ref<NotificationManager>& self,
                           const backend::Notification& notification);
    engine::Task<void> RunStartReceived();
    void Route(const backend::Notification& notification);
    void DirectMessage(const backend::Notification& notification, bool stored);
    void Unsubscribe();

    engine::Ref<NotificationManager> self_;
    std::weak_ptr<backend::Socket> subscribed_;
    engine::EventToken subscription_{};
};

}  // namespace forest
