/*
 * Drives the clan screens: search, member list, creation form and the buttons to join, leave,
 * delete, kick, promote and chat. Actions first get a ClanLink, then ask ClanManager, and rebuild
 * the rows from the reply; the rows hand clicks back through callbacks. DisplayedClan is the clan
 * on view, which need not be the player's own, so actions on the own clan look it up again on the
 * server. Tasks started with Forget run side by side, so shared fields can change across a
 * co_await and are read again afterwards. A missing client or session ends an action quietly.
 */
#include "chat/ClanPanel.h"

#include "core/NakamaSessionManager.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "ui/LoadingMenuFunction.h"
#include "ui/MenuManagerNakma.h"
#include "ui/PlayerText.h"

namespace forest {
namespace {

void Show(const engine::Ref<engine::Button>& button, bool shown) {
    if (auto* b = button.TryGet()) b->gameObject()->SetActive(shown);
}

// Walks from the last child to the first because detaching shortens the list: with three children
// it takes 2, 1, 0, while counting up would skip one. Detaching before Destroy empties the list at
// once, so new rows don't mix with old ones.
void DestroyChildren(engine::Transform* list) {
    if (!list) return;
    for (int i = list->childCount() - 1; i >= 0; --i) {
        auto* child = list->GetChild(i);
        child->SetParent(nullptr);
        engine::Object::Destroy(child->gameObject());
    }
}

// The clan and user names put on labels here pass through this helper, so the length limit is set
// in one place. Log lines use the raw name.
std::string NameLabel(const std::string& name) {
    return PlayerText::ForLabel(name, PlayerText::kNameLimit);
}

}  // namespace

// A static local is built on first use, so it doesn't depend on the order in which files are
// initialised. The reference lets a caller install the function as well as read it.
std::function<ClanProfiles*()>& ClanProfiles::Slot() {
    static std::function<ClanProfiles*()> slot;
    return slot;
}

engine::Task<ClanLink> ClanLink::Current() {
    ClanLink link;
    auto* session = NakamaSessionManager::Instance();
    if (!session) co_return link;
    // A lapsed session is renewed; none at all (before the login) is not the screen's to start.
    if (session->Session && !session->IsConnected()) co_await session->AuthenticateAsyncAgain();
    // Read after the renewal, so the link carries the renewed session. Without a login the client
    // is set but the session is empty, which is why users of a link test both.
    link.client = &session->Client();
    link.session = session->Session;
    // The loaded account is preferred for the own id; the session's user id stands in until there
    // is one. With neither, the id stays empty and no row counts as the player's own.
    if (session->Account)
        link.ownUserId = session->Account->user.id;
    else if (session->Session)
        link.ownUserId = session->Session->UserId();
    co_return link;
}

// ---- rows ----------------------------------------------------------------------------------

void ClanSearchResult::SetClan(const backend::Group& group,
                               std::function<void(backend::Group)> onJoin) {
    if (auto* l = _clanName.TryGet()) l->SetText(NameLabel(group.name));
    // The click handler keeps its own copy of the clan, so it doesn't depend on the search reply
    // that built the row. Listeners add up, so this is meant to run once per row.
    if (auto* b = _joinClanButton.TryGet())
        b->onClick.AddListener(this, [group, onJoin = std::move(onJoin)] { onJoin(group); });
}

// A superadmin may manage every row, other superadmins included. An admin may manage members and
// join requests but not another admin. Other roles manage nobody.
bool ClanUserEntry::CanManageUser(ClanUserState local, ClanUserState row) {
    if (local == ClanUserState::Superadmin) return true;
    if (local == ClanUserState::Admin)
        return row == ClanUserState::Member || row == ClanUserState::JoinRequest;
    return false;
}

engine::SpritePtr ClanUserEntry::GetRankSprite(ClanUserState state) const {
    if (state == ClanUserState::Admin) return _adminRankSprite;
    if (state == ClanUserState::Superadmin) return _superadminRankSprite;
    return nullptr;
}

// Fills a fresh row and wires its buttons. It adds listeners without removing earlier ones, so a
// second call on the same row would make one click act twice.
void ClanUserEntry::SetUser(const backend::User& user, ClanUserState state, ClanUserState localRole,
                            const std::string& ownUserId,
                            std::function<void(ClanUserEntry*)> onSelected,
                            std::function<void(backend::User)> onKick,
                            std::function<void(backend::User)> onPromote,
                            std::function<void(backend::User)> onShowProfile) {
    user_ = user;
    state_ = state;
    if (auto* l = _usernameText.TryGet()) l->SetText(NameLabel(user.username));
    if (auto* image = _rankImage.TryGet()) {
        auto sprite = GetRankSprite(state);
        image->SetSprite(sprite);
        // Members and join requests have no sprite, so the image is hidden for them and not left
        // blank.
        image->gameObject()->SetActive(sprite != nullptr);
    }
    // The own row is tested before the role: a superadmin passes CanManageUser for every row and
    // would otherwise get kick and promote buttons on himself.
    if (!ownUserId.empty() && user.id == ownUserId) {
        if (auto* l = _usernameText.TryGet()) l->SetColor(engine::Color(0, 1, 0, 1));
        Show(_kickButton, false);
        Show(_promoteButton, false);
    } else if (CanManageUser(localRole, state)) {
        // The buttons are wired but not switched on here, so they appear as the template has them.
        if (auto* b = _kickButton.TryGet())
            b->onClick.AddListener(this, [user, onKick] { onKick(user); });
        if (auto* b = _promoteButton.TryGet())
            b->onClick.AddListener(this, [user, onPromote] { onPromote(user); });
    } else {
        Show(_kickButton, false);
        Show(_promoteButton, false);
    }
    if (auto* b = _profileButton.TryGet())
        b->onClick.AddListener(this, [user, onShowProfile] { onShowProfile(user); });
    if (auto* b = _panelButton.TryGet())
        b->onClick.AddListener(this, [this, onSelected] { onSelected(this); });
}

void ClanUserEntry::ShowInteractionPanel() {
    // The flag makes repeated calls harmless: a second Open while the panel is open sets no
    // trigger.
    if (_isShown) return;
    _isShown = true;
    if (auto* a = _animator.TryGet()) {
        // Clears an opposite trigger that may still be waiting, so a quick close and open doesn't
        // play the stale one afterwards.
        a->ResetTrigger("Close");
        a->SetTrigger("Open");
    }
}

void ClanUserEntry::HideInteractionPanel() {
    if (!_isShown) return;
    _isShown = false;
    if (auto* a = _animator.TryGet()) {
        a->ResetTrigger("Open");
        a->SetTrigger("Close");
    }
}

// ---- creation form -------------------------------------------------------------------------

void ClanCreationPanel::Start() {
    Hide();
    SetBackButtonHandler([] {
        if (auto* stack = MenuManagerNakma::Instance()) stack->HideTopMenu();
    });
    if (auto* b = _avatarButton.TryGet()) b->onClick.AddListener(this, [this] { ChangeAvatar(); });
}

void ClanCreationPanel::ShowCreationPanel(std::function<void(backend::Group)> callback) {
    if (auto* b = _doneButton.TryGet()) {
        // The form can be opened many times, and each opening brings its own callback. Without the
        // removal, opening it twice would make one click create two clans.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(this, [this, callback] { engine::Forget(CreateClan(callback)); });
    }
    if (auto* pages = menuManagerUI.TryGet()) pages->newShopSubPanel(4);
}

engine::Task<void> ClanCreationPanel::CreateClan(std::function<void(backend::Group)> callback) {
    // Plain statements: a co_await inside a conditional expression miscompiles here.
    ClanLink l;
    if (link)
        l = co_await link();
    else
        l = co_await ClanLink::Current();
    if (!l.client || !l.session) co_return;
    // Copied before the lookup below, so typing while the requests run doesn't change the name
    // that is sent.
    const std::string name = _clanName ? _clanName->text() : std::string();
    const auto own = co_await ClanManager::OwnClanAsync(*l.client, *l.session);
    if (own) {
        engine::log().warn("User is already a member of a clan. Leave current clan first.");
        if (auto* notice = LoadingMenuFunction::instance.TryGet())
            notice->ShowNotification(
                "User is already a member of a clan. Leave current clan first");
        co_return;
    }
    const auto group =
        co_await ClanManager::CreateClanAsync(*l.client, *l.session, name, _currentAvatar);
    // On failure the form stays open with its input and the callback is not run.
    if (!group) co_return;
    // The page is switched before the callback, so whatever page the callback chooses is the one
    // that stays.
    if (auto* pages = menuManagerUI.TryGet()) pages->newShopSubPanel(1);
    if (callback) callback(*group);
}

// ---- panel ---------------------------------------------------------------------------------

void ClanPanel::ShowTab(engine::CanvasGroup* tab) {
    if (!tab) return;
    tab->alpha = 1;
    tab->blocksRaycasts = true;
}

void ClanPanel::HideTab(engine::CanvasGroup* tab) {
    if (!tab) return;
    tab->alpha = 0;
    tab->blocksRaycasts = false;
}

engine::Task<ClanLink> ClanPanel::Link() {
    ClanLink l;
    if (link)
        l = co_await link();
    else
        l = co_await ClanLink::Current();
    // Refreshed on every link, because the member list compares rows with this id. A list must
    // therefore be built after a Link call, as UpdateUserListAsync does.
    ownUserId_ = l.ownUserId;
    co_return l;
}

// Empty for no connection, no clan or a failed lookup alike.
engine::Task<std::optional<backend::UserGroup>> ClanPanel::OwnClan() {
    const ClanLink l = co_await Link();
    if (!l.client || !l.session) co_return std::nullopt;
    co_return co_await ClanManager::OwnClanAsync(*l.client, *l.session);
}

void ClanPanel::Page(int page) {
    if (auto* pages = menuManagerUI.TryGet()) pages->newShopSubPanel(page);
}

void ClanPanel::Start() {
    if (auto* input = _clanSearchInput.TryGet())
        input->onEndEdit.AddListener(
            this, [this](const std::string& text) { SearchClanOnReturnClicked(text); });
    // Order matters: SetMyClan without a clan opens page 1, and ShowClanSearch then puts page 0 on
    // top.
    SetMyClan(std::nullopt);
    ShowClanSearch();
    auto* session = NakamaSessionManager::Instance();
    if (session && session->IsConnected()) {
        engine::Forget(Init());
    } else if (session) {
        // Not connected yet, so the clan is loaded when the login succeeds. The token is kept to
        // remove the handler later.
        connected_ = session->OnConnectionSuccess.Add(this, [this] { engine::Forget(Init()); });
    }
}

void ClanPanel::OnDestroy() {
    if (!connected_) return;
    // The handler holds this panel's pointer, so it must be gone before the panel is.
    if (auto* session = NakamaSessionManager::Instance())
        session->OnConnectionSuccess.Remove(*connected_);
    connected_.reset();
}

engine::Task<void> ClanPanel::Init() {
    // Removing the handler before the first await makes the initial load run once; later
    // reconnects don't bring the player back to the clan page.
    if (connected_) {
        if (auto* session = NakamaSessionManager::Instance())
            session->OnConnectionSuccess.Remove(*connected_);
        connected_.reset();
    }
    const auto own = co_await OwnClan();
    if (own) co_await OnClanChanged(own->group);
}

// With a clan it stores the id and name that StartChat uses and leaves the page alone. Without one
// it sets the default title and opens page 1, so callers that want another page set it afterwards.
void ClanPanel::SetMyClan(const std::optional<backend::Group>& group) {
    if (group) {
        _clanId = group->id;
        _clanName = group->name;
        if (auto* t = _clanDisplayName.TryGet()) t->SetText(NameLabel(group->name));
        return;
    }
    if (auto* t = _clanDisplayName.TryGet()) t->SetText(kNoClanTitle);
    Page(1);
}

void ClanPanel::ShowClanSearch() {
    Page(0);
    engine::Forget(RefreshClanMenu());
}

// Differs from ShowClanSearch in starting no refresh. RefreshClanMenu ends here, and calling
// ShowClanSearch instead would loop for as long as the player has no clan.
void ClanPanel::ShowNoClan() {
    engine::log().info("Clan changed");
    SetMyClan(std::nullopt);
    Page(0);
}

engine::Task<void> ClanPanel::OnClanChanged(std::optional<backend::Group> group) {
    engine::log().info("Clan changed");
    SetMyClan(group);
    if (group)
        co_await ShowClanDetails(*group);
    else
        ShowClanSearch();
}

engine::Task<void> ClanPanel::RefreshClanMenu() {
    // The search runs on its own, so the clan list can fill while the membership is still being
    // looked up.
    engine::Forget(SearchClan());
    // No member list is asked while no clan is displayed, and the no-clan fallback starts no
    // further refresh: an idle screen stays quiet.
    bool listed = false;
    if (DisplayedClan) listed = co_await UpdateUserListAsync();
    if (listed) co_return;
    const auto own = co_await OwnClan();
    if (!own) ShowNoClan();
}

engine::Task<void> ClanPanel::SearchClan() {
    const ClanLink l = co_await Link();
    if (!l.client || !l.session) co_return;
    const std::string text = _clanSearchInput ? _clanSearchInput->text() : std::string();
    // The text is wrapped on both sides: "oak" is sent as "%oak%", and an empty field as "%%".
    const auto list = co_await ClanManager::ListClansAsync(*l.client, *l.session, "%" + text + "%",
                                                           _clansPerPage, {});
    // A failed search keeps the rows already on screen; an empty result, below, clears them.
    if (list) OnClanListFound(*list);
}

void ClanPanel::OnClanListFound(const backend::GroupList& list) {
    DestroyChildren(_clanSearchList.TryGet());
    if (list.groups.empty()) {
        engine::log().info("No clans found");
        return;
    }
    for (const auto& group : list.groups) {
        engine::log().info("Found clan: {}", group.name);
        auto* parent = _clanSearchList.TryGet();
        if (!parent || !engine::Object::HasTemplate(searchResultTemplate)) continue;
        auto* row = engine::Object::Instantiate<ClanSearchResult>(searchResultTemplate, parent);
        if (!row) continue;
        row->SetClan(group, [this](backend::Group g) { engine::Forget(ShowClanDetails(g)); });
    }
}

// Sets the shown clan first, because the member list and the button update both read it. The tabs
// switch after both are done, so the details don't appear half filled. If the list can't be
// loaded, the search tab stays.
engine::Task<void> ClanPanel::ShowClanDetails(backend::Group group) {
    DisplayedClan = group;
    if (!co_await UpdateUserListAsync()) co_return;
    co_await SetClanManagementButtonsAsync();
    HideTab(_searchTab.TryGet());
    ShowTab(_detailsTab.TryGet());
    // Read again after the awaits: if clan B was picked while A was loading, the title names B,
    // which is now displayed.
    if (auto* t = _clanDisplayName.TryGet())
        t->SetText(NameLabel(DisplayedClan ? DisplayedClan->name : group.name));
}

engine::Task<bool> ClanPanel::UpdateUserListAsync() {
    const ClanLink l = co_await Link();
    if (!l.client || !l.session || !DisplayedClan) co_return false;
    const auto members = co_await ClanManager::MembersAsync(*l.client, *l.session, *DisplayedClan);
    // False leaves the old rows in place and tells the caller that nothing was listed.
    if (!members) co_return false;
    OnClanUserListReceived(*members);
    co_return true;
}

void ClanPanel::OnClanUserListReceived(const std::vector<backend::GroupUser>& members) {
    // The references are dropped before their rows are destroyed, so the member list doesn't keep
    // dead entries.
    _clanMembers.clear();
    DestroyChildren(_clanUserList.TryGet());
    auto local = ClanUserState::None;
    // A first pass finds the player's role, since rows need it from the first one on and the
    // player may come last in the reply. If he isn't in the list the role stays None and no row
    // gets management buttons.
    for (const auto& m : members) {
        if (!ownUserId_.empty() && m.user.id == ownUserId_) {
            local = ClanUserState(m.state);
            SetMyState(local);
            break;
        }
    }
    for (const auto& m : members) {
        engine::log().info("Found user in clan: {}", m.user.username);
        auto* parent = _clanUserList.TryGet();
        if (!parent || !engine::Object::HasTemplate(memberTemplate)) continue;
        auto* row = engine::Object::Instantiate<ClanUserEntry>(memberTemplate, parent);
        if (!row) continue;
        row->SetUser(
            m.user, ClanUserState(m.state), local, ownUserId_,
            [this](ClanUserEntry* r) { OnUserSelected(r); },
            [this](backend::User u) { engine::Forget(OnUserKick(std::move(u))); },
            [this](backend::User u) { engine::Forget(OnUserPromote(std::move(u))); },
            [this](backend::User u) { OnUserShowProfile(u); });
        _clanMembers.emplace_back(row);
    }
}

void ClanPanel::OnUserSelected(ClanUserEntry* row) {
    auto* selected = _selectedMember.TryGet();  // a destroyed row reads as none
    // A click on the open row closes it; a click on another moves the selection. A, B, B opens A,
    // then closes A and opens B, then closes B.
    if (selected && selected == row) {
        selected->HideInteractionPanel();
        _selectedMember = nullptr;
        return;
    }
    if (selected) selected->HideInteractionPanel();
    _selectedMember = row;
    if (row) row->ShowInteractionPanel();
}

engine::Task<void> ClanPanel::SetClanManagementButtonsAsync() {
    const auto own = co_await OwnClan();
    // Clans are compared by id, not by name. The removal button is set again here from the fresh
    // membership, after the member list has set it from the player's row.
    if (own && DisplayedClan && own->group.id == DisplayedClan->id) {
        Show(_joinClanButton, false);
        Show(_leaveClanButton, true);
        Show(_chatButton, true);
        Show(_removeClanButton, own->state == int(ClanUserState::Superadmin));
        co_return;
    }
    // Join is offered on a foreign clan even when the player belongs to another; JoinClan checks
    // for that and refuses.
    Show(_joinClanButton, true);
    Show(_leaveClanButton, false);
    Show(_removeClanButton, false);
    Show(_chatButton, false);
}

void ClanPanel::SetMyState(ClanUserState role) {
    Show(_removeClanButton, role == ClanUserState::Superadmin);
}

engine::Task<void> ClanPanel::JoinClan() {
    // Decides by the server's answer: no clan leads to a join, the displayed clan to its details,
    // and another clan to a warning.
    const auto own = co_await OwnClan();
    if (!own) {
        if (!DisplayedClan) co_return;
        const ClanLink l = co_await Link();
        if (!l.client || !l.session) co_return;
        const auto joined =
            co_await ClanManager::JoinClanAsync(*l.client, *l.session, *DisplayedClan);
        // The panel changes after the server has accepted the join, not on the click.
        if (joined) co_await OnClanChanged(*joined);
        co_return;
    }
    if (DisplayedClan && own->group.id == DisplayedClan->id) {
        engine::log().info("This user has already joined clan with name \"{}\"", own->group.name);
        co_await ShowClanDetails(*DisplayedClan);
        co_return;
    }
    engine::log().warn("Cannot join more then one clan. Leave current clan first.");
}

engine::Task<void> ClanPanel::LeaveClan() {
    const auto own = co_await OwnClan();
    if (!own) {
        engine::log().info("User is not a member of any clan");
        co_return;
    }
    const ClanLink l = co_await Link();
    if (!l.client || !l.session) co_return;
    // The clan left is the one just looked up, whichever clan is displayed. DeleteClan works the
    // same way.
    if (co_await ClanManager::LeaveClanAsync(*l.client, *l.session, own->group))
        co_await OnClanLeft();
}

engine::Task<void> ClanPanel::DeleteClan() {
    const auto own = co_await OwnClan();
    if (!own) co_return;
    const ClanLink l = co_await Link();
    if (!l.client || !l.session) co_return;
    if (co_await ClanManager::DeleteClanAsync(*l.client, *l.session, own->group))
        co_await OnClanLeft();
}

engine::Task<void> ClanPanel::OnClanLeft() {
    engine::log().info("Clan left");
    // Resets the title and page first, then the removal button is hidden, since no clan is left to
    // remove.
    co_await OnClanChanged(std::nullopt);
    SetMyState(ClanUserState::None);
}

// Takes the user by value: the reload after a successful kick destroys the row whose button
// started this, and the coroutine must not depend on it.
engine::Task<void> ClanPanel::OnUserKick(backend::User user) {
    const auto own = co_await OwnClan();
    if (!own) {
        engine::log().info("Not a member of any clan");
        co_return;
    }
    engine::log().info("Kicked user {}", user.username);
    const ClanLink l = co_await Link();
    if (!l.client || !l.session) co_return;
    if (co_await ClanManager::KickUserAsync(*l.client, *l.session, user, own->group))
        co_await UpdateUserListAsync();
}

engine::Task<void> ClanPanel::OnUserPromote(backend::User user) {
    const auto own = co_await OwnClan();
    if (!own) {
        engine::log().info("Not a member of any clan");
        co_return;
    }
    engine::log().info("Promoted user {}", user.username);
    const ClanLink l = co_await Link();
    if (!l.client || !l.session) co_return;
    // The list is read again and not patched, so the new rank, sprite and allowed buttons come
    // from the server's state.
    if (co_await ClanManager::PromoteUserAsync(*l.client, *l.session, user, own->group))
        co_await UpdateUserListAsync();
}

void ClanPanel::OnUserShowProfile(const backend::User& user) {
    engine::log().info("Showed user {}'s profile", user.username);
    if (auto* profiles = ClanProfiles::Current()) profiles->Show(user);
}

void ClanPanel::ShowClanSDetails() {
    // The two tasks run side by side and may finish in either order; neither relies on the other's
    // result.
    engine::Forget(ShowMyClanDetails());
    engine::Forget(RefreshClanMenu());
}

engine::Task<void> ClanPanel::ShowMyClanDetails() {
    const auto own = co_await OwnClan();
    if (!own) co_return;
    Page(1);
    co_await ShowClanDetails(own->group);
}

void ClanPanel::NewGroup() {
    Page(4);
    // The created clan comes back through the same path as a joined one, so title, members and
    // buttons are set alike.
    if (auto* form = creationPanel.TryGet())
        form->ShowCreationPanel([this](backend::Group g) { engine::Forget(OnClanChanged(g)); });
}

void ClanPanel::SearchClanOnReturnClicked(const std::string&) {
    // Ending the edit is not enough: the search starts if Return went down. The text argument
    // isn't needed because SearchClan reads the field itself.
    if (engine::Input::GetKeyDown(engine::KeyCode::Return)) engine::Forget(SearchClan());
}

engine::Task<void> ClanPanel::StartChat() {
    // A chat manager set on the panel wins over the shared instance.
    auto* chat = chatManager.TryGet() ? chatManager.TryGet() : ChatManager::Instance();
    std::shared_ptr<ChatChannel> channel;
    if (chat) channel = co_await chat->JoinChatWithGroupAsync(_clanId);
    // Covers both a missing chat manager and a failed join, since the channel stays null in either
    // case.
    if (!channel) {
        engine::log().error("Couldn't start chat with clan");
        co_return;
    }
    // Named before it reaches the window, so the window can show the title as soon as it gets the
    // channel.
    channel->ChannelName = _clanName;
    if (auto* window = _chatChannelClanUI.TryGet()) {
        window->SetChatChannel(channel);
        window->gameObject()->SetActive(true);
    }
}

}  // namespace forest
