#pragma once
// The clan screen: search clans by name, open one to see its members and ranks, join, leave or
// delete it, kick or promote members by role, open a member's profile and the clan chat; and the
// form that founds a clan. A player belongs to at most one clan. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/ApiTypes.h"
#include "backend/Client.h"
#include "backend/Session.h"
#include "chat/ChatChannelUI.h"
#include "chat/ChatManager.h"
#include "chat/ClanManager.h"
#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Sprite.h"
#include "engine/Task.h"
#include "engine/Transform.h"
#include "ui/Menu.h"
#include "ui/MenuManagerUI.h"

namespace forest {

// The profile pop-up of the friends screens, as the clan screen opens it; wired by the scenes.
class ClanProfiles {
  public:
    virtual void Show(const backend::User& user) = 0;
    static std::function<ClanProfiles*()>& Slot();
    static ClanProfiles* Current() { return Slot() ? Slot()() : nullptr; }

  protected:
    ~ClanProfiles() = default;
};

// The client, the session (re-logged in when lapsed) and the own user id the clan screens use.
struct ClanLink {
    backend::Client* client = nullptr;
    std::optional<backend::Session> session;
    std::string ownUserId;
    // The session manager's; empty when there is none.
    static engine::Task<ClanLink> Current();
};

class ClanSearchResult : public engine::Behaviour {
  public:
    engine::Ref<engine::RtlText> _clanName;
    engine::Ref<engine::Button> _joinClanButton;

    void SetClan(const backend::Group& group, std::function<void(backend::Group)> onJoin);
};

class ClanUserEntry : public engine::Behaviour {
  public:
    engine::Ref<engine::RtlText> _usernameText;
    engine::Ref<engine::Image> _rankImage;
    engine::Ref<engine::Animator> _animator;  // triggers "Open" and "Close"
    engine::Ref<engine::Button> _panelButton, _kickButton, _promoteButton, _profileButton;
    bool _isShown = false;
    engine::SpritePtr _adminRankSprite, _superadminRankSprite;

    void SetUser(const backend::User& user, ClanUserState state, ClanUserState localRole,
                 const std::string& ownUserId, std::function<void(ClanUserEntry*)> onSelected,
                 std::function<void(backend::User)> onKick,
                 std::function<void(backend::User)> onPromote,
                 std::function<void(backend::User)> onShowProfile);
    void ShowInteractionPanel();
    void HideInteractionPanel();
    engine::SpritePtr GetRankSprite(ClanUserState state) const;
    static bool CanManageUser(ClanUserState localRole, ClanUserState rowRole);

    const backend::User& user() const { return user_; }
    ClanUserState state() const { return state_; }

  private:
    backend::User user_;
    ClanUserState state_ = ClanUserState::None;
};

class ClanCreationPanel : public Menu {
  public:
    engine::Ref<MenuManagerUI> menuManagerUI;
    engine::Ref<engine::InputField> _clanName;
    engine::Ref<engine::Button> _avatarButton;
    engine::Ref<engine::Button> _doneButton;
    std::string _currentAvatar;
    std::function<engine::Task<ClanLink>()> link;  // the session manager's when empty

    void ShowCreationPanel(std::function<void(backend::Group)> callback);
    engine::Task<void> CreateClan(std::function<void(backend::Group)> callback);
    void ChangeAvatar() {}

  protected:
    void Start() override;
};

class ClanPanel : public engine::Behaviour {
  public:
    static constexpr const char* kNoClanTitle = "Clan Panel";

    engine::Ref<MenuManagerUI> menuManagerUI;
    engine::Ref<ClanCreationPanel> creationPanel;
    engine::Ref<engine::Button> _removeClanButton, _joinClanButton, _leaveClanButton, _chatButton;
    std::vector<engine::Ref<ClanUserEntry>> _clanMembers;
    engine::Ref<ClanUserEntry> _selectedMember;
    std::string _clanName, _clanId;
    engine::Ref<engine::InputField> _clanSearchInput;
    int _clansPerPage = 5;
    std::string searchResultTemplate;  // registered templates carrying the row components
    engine::Ref<engine::Transform> _clanSearchList;
    std::string memberTemplate;
    engine::Ref<engine::Transform> _clanUserList;
    engine::Ref<engine::RtlText> _clanDisplayName;
    engine::Ref<engine::CanvasGroup> _searchTab, _detailsTab;
    engine::Ref<ChatChannelClanUI> _chatChannelClanUI;
    std::optional<backend::Group> DisplayedClan;
    std::function<engine::Task<ClanLink>()> link;  // the session manager's when empty
    engine::Ref<ChatManager> chatManager;          // the scene's when empty

    // Button actions.
    void NewGroup();
    void SearchClanButton() { engine::Forget(SearchClan()); }
    void JoinClanButton() { engine::Forget(JoinClan()); }
    void LeaveClanButton() { engine::Forget(LeaveClan()); }
    void DeleteClanButton() { engine::Forget(DeleteClan()); }
    void StartChatButton() { engine::Forget(StartChat()); }
    void ShowClanSDetails();

    engine::Task<void> Init();
    void SetMyClan(const std::optional<backend::Group>& group);
    void ShowClanSearch();
    engine::Task<void> OnClanChanged(std::optional<backend::Group> group);
    engine::Task<void> ShowClanDetails(backend::Group group);
    engine::Task<void> OnClanLeft();
    void SetMyState(ClanUserState role);
    engine::Task<void> RefreshClanMenu();
    engine::Task<void> ShowMyClanDetails();
    engine::Task<bool> UpdateUserListAsync();
    engine::Task<void> SetClanManagementButtonsAsync();
    void OnClanListFound(const backend::GroupList& list);
    void OnClanUserListReceived(const std::vector<backend::GroupUser>& members);
    void OnUserSelected(ClanUserEntry* row);
    engine::Task<void> OnUserKick(backend::User user);
    engine::Task<void> OnUserPromote(backend::User user);
    void OnUserShowProfile(const backend::User& user);
    void SearchClanOnReturnClicked(const std::string& text);
    engine::Task<void> SearchClan();
    engine::Task<void> JoinClan();
    engine::Task<void> LeaveClan();
    engine::Task<void> DeleteClan();
    engine::Task<void> StartChat();

    static void ShowTab(engine::CanvasGroup* tab);
    static void HideTab(engine::CanvasGroup* tab);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Task<ClanLink> Link();
    engine::Task<std::optional<backend::UserGroup>> OwnClan();
    // OnClanChanged without the refresh that ShowClanSearch starts.
    void ShowNoClan();
    void Page(int page);
    std::optional<engine::EventToken> connected_;
    std::string ownUserId_;
};

}  // namespace forest
