#pragma once
// The tabbed friends screen: every friend edge of the player (friends, sent invitations, received
// invitations, blocked users) as an expandable row in its state's tab, with the actions that
// suit the state, a chat with a friend, and an add field with username tips. It keeps no list of
// its own: each change reloads every edge and rebuilds all rows; a listing overtaken by a later
// one is dropped. Main thread only.
#include <cstdint>
#include <string>

#include "backend/ApiTypes.h"
#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Task.h"
#include "engine/Transform.h"
#include "social/UsernameSearcher.h"
#include "ui/MenuManagerUI.h"

namespace forest {

class FriendPanel : public engine::Behaviour {
  public:
    engine::Event<FriendPanel*> OnSelected;
    // Its first handler switches the loading overlay off.
    engine::Event<> OnDataChanged;
    engine::Event<const std::string&, const std::string&> OnChatStartButtonClicked;

    engine::Ref<engine::Button> _friendButton;
    engine::Ref<engine::Button> _removeFriendButton, _blockFriendButton, _startChatButton,
        _acceptInviteButton;
    engine::Ref<engine::RtlText> _nicknameText;
    engine::Ref<engine::RtlText> _removeFriendButtonText, _blockFriendButtonText;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::RectTransform> _bottomPanel;
    backend::Friend _friend;
    bool _panelOpened = false;
    bool _blocked = false;

    FriendPanel();
    void Init(const backend::Friend& record);
    void Deselect(bool closeImmediately);
    void ClosePanelImmediately();

  private:
    void TogglePanel();
    void OpenPanel();
    void ClosePanel();
    void OnSelected_Handler();
    engine::Task<void> AcceptInviteFromThisFriend();
    engine::Task<void> RemoveThisFriend();
    engine::Task<void> BlockOrUnblockThisFriend();
    void StartChatWithThisFriend();
    void ActualizeFriendState();
    void SetInvitedState();
    void SetInvitingState();
    void SetBlockedState();
    engine::Task<void> Act(engine::Task<bool> call);
};

class FriendsListUI : public engine::Behaviour {
  public:
    std::string rowTemplate;  // registered; its root must carry a FriendPanel
    engine::Ref<engine::Button> _addFriendButton;
    engine::Ref<UsernameSearcher> _usernameSearcher;
    engine::Ref<MenuManagerUI> menuManagerUI;
    engine::Ref<engine::Transform> _friendsContent, _sentInvitesContent, _receivedInvitesContent,
        _bannedUsersContent;
    engine::Ref<FriendPanel> _selectedFriendPanel;

    void Start() override;
    engine::Task<void> AddFriend();
    void FriendsTabButtonClicked();
    void SentInvitesTabButtonClicked();
    void ReceivedInvitesTabButtonClicked();
    void BannedUsersTabButtonClicked();

    engine::Task<void> Init();
    engine::Task<void> ActualizeFriendsList();
    bool initialised() const { return initialised_; }
    // Rebuilds every tab from the list (public for the screen's own reload paths and tests).
    void RefreshFriendsListUI(const backend::FriendList& list);

  protected:
    void OnDestroy() override;

  private:
    void ClearLists();
    static void ClearList(engine::Transform* container);
    void SelectedPanelChange(FriendPanel* row);
    void DeselectCurrentPanel();
    engine::Task<void> StartChatWithUser(std::string userId, std::string username);
    // The listing of every edge; none after a failure or when a later listing was asked for.
    engine::Task<std::optional<backend::FriendList>> Load();
    void Tab(int page);
    void Detach();

    std::uint64_t load_ = 0;
    bool initialised_ = false;
    bool submitAttached_ = false;
    engine::EventToken connection_{};
};

}  // namespace forest
