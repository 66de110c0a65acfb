/*
 * Drives the friends screen from one listing: Load fetches it, and RefreshFriendsListUI discards
 * the old rows and builds new ones under the container of their state. Rows report back through
 * events: a tap makes a row the selected one and collapses the previous one, a successful action
 * starts a new listing, and the chat button opens a channel. Start runs Init at once when
 * connected and otherwise on the connection event, which stays attached until a listing has been
 * shown.
 */
#include "social/FriendsListUI.h"

#include <exception>
#include <memory>

#include "core/NakamaSessionManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "social/FriendsManager.h"
#include "social/SocialLinks.h"
#include "ui/LoadingMenuFunction.h"
#include "ui/PlayerText.h"

namespace forest {

namespace {

void SetLabel(const engine::Ref<engine::RtlText>& label, const std::string& text) {
    if (auto* l = label.TryGet()) l->SetText(text);
}

void Show(const engine::Ref<engine::Button>& button) {
    if (auto* b = button.TryGet()) b->gameObject()->SetActive(true);
}

template <class Fn>
void OnClick(const engine::Ref<engine::Button>& button, const engine::Object* owner, Fn fn) {
    if (auto* b = button.TryGet()) b->onClick.AddListener(owner, std::move(fn));
}

}  // namespace

// --- row --------------------------------------------------------------------------------------

FriendPanel::FriendPanel() {
    // Added at construction, ahead of the reload handler that RefreshFriendsListUI adds later, so
    // the overlay is told to hide before a new listing starts.
    OnDataChanged.Add([] {
        if (auto* loading = LoadingMenuFunction::instance.TryGet()) loading->ShowHideLoading(false);
    });
}

void FriendPanel::Init(const backend::Friend& record) {
    _friend = record;
    SetLabel(_nicknameText, PlayerText::ForLabel(record.user.username, PlayerText::kNameLimit));
    OnClick(_friendButton, this, [this] {
        // Toggles before it reports, so the screen's handler finds the tapped row in its new state
        // and has just the previous one to collapse.
        TogglePanel();
        OnSelected_Handler();
    });
    OnClick(_removeFriendButton, this, [this] { engine::Forget(RemoveThisFriend()); });
    OnClick(_blockFriendButton, this, [this] { engine::Forget(BlockOrUnblockThisFriend()); });
    OnClick(_acceptInviteButton, this, [this] { engine::Forget(AcceptInviteFromThisFriend()); });
    OnClick(_startChatButton, this, [this] { StartChatWithThisFriend(); });
    ActualizeFriendState();
}

void FriendPanel::ActualizeFriendState() {
    switch (static_cast<FriendState>(_friend.state)) {
        case FriendState::InviteSent:
            SetInvitedState();
            break;
        case FriendState::InviteReceived:
            SetInvitingState();
            break;
        case FriendState::Blocked:
            SetBlockedState();
            break;
        // A state without a case here, such as Friend, keeps the buttons as the template has them.
        default:
            _blocked = false;
            break;
    }
}

void FriendPanel::SetInvitedState() {
    Show(_removeFriendButton);
    SetLabel(_removeFriendButtonText, "remove");
    _blocked = false;
}

void FriendPanel::SetInvitingState() {
    Show(_removeFriendButton);
    SetLabel(_removeFriendButtonText, "reject");
    Show(_acceptInviteButton);
    _blocked = false;
}

void FriendPanel::SetBlockedState() {
    Show(_removeFriendButton);
    SetLabel(_removeFriendButtonText, "unblock");
    SetLabel(_blockFriendButtonText, "Unblock Friend");
    // Steers the shared block button: with this set, BlockOrUnblockThisFriend removes the edge
    // instead of blocking again.
    _blocked = true;
}

void FriendPanel::TogglePanel() {
    if (_panelOpened) {
        ClosePanel();
    } else {
        OpenPanel();
    }
}

void FriendPanel::OpenPanel() {
    if (auto* a = _animator.TryGet()) {
        // The opposite trigger is cleared first, as one still pending from a quick double tap
        // could close the panel again after it opened.
        a->ResetTrigger("Close");
        a->SetTrigger("Open");
    }
    _panelOpened = true;
}

void FriendPanel::ClosePanel() {
    if (auto* a = _animator.TryGet()) {
        a->ResetTrigger("Open");
        a->SetTrigger("Close");
    }
    _panelOpened = false;
}

void FriendPanel::ClosePanelImmediately() {
    if (auto* bottom = _bottomPanel.TryGet()) bottom->SetSizeDelta({bottom->sizeDelta().x, 0});
    _panelOpened = false;
}

void FriendPanel::Deselect(bool closeImmediately) {
    if (!_panelOpened) return;
    // The jump to height 0 does not touch the animator, so ClosePanel still has to run afterwards
    // to fire Close.
    if (closeImmediately) ClosePanelImmediately();
    ClosePanel();
}

void FriendPanel::OnSelected_Handler() {
    OnSelected.Raise(this);
}

// Shared end of accept, remove and block: a false result raises nothing, so after a failed call
// the list on screen stays as it was.
engine::Task<void> FriendPanel::Act(engine::Task<bool> call) {
    const bool done = co_await call;
    if (done) OnDataChanged.Raise();
}

engine::Task<void> FriendPanel::AcceptInviteFromThisFriend() {
    auto* session = NakamaSessionManager::Instance();
    if (!session || !session->Session) return engine::CompletedTask();
    return Act(FriendsManager::AddFriendAsync(_friend, session->Client(), *session->Session));
}

engine::Task<void> FriendPanel::RemoveThisFriend() {
    auto* session = NakamaSessionManager::Instance();
    if (!session || !session->Session) return engine::CompletedTask();
    return Act(FriendsManager::RemoveFriendAsync(_friend, session->Client(), *session->Session));
}

engine::Task<void> FriendPanel::BlockOrUnblockThisFriend() {
    auto* session = NakamaSessionManager::Instance();
    if (!session || !session->Session) return engine::CompletedTask();
    // Unblocking goes through the delete call, which drops the edge itself; it does not turn the
    // user back into a friend.
    if (_blocked)
        return Act(
            FriendsManager::RemoveFriendAsync(_friend, session->Client(), *session->Session));
    return Act(FriendsManager::BlockFriendAsync(_friend, session->Client(), *session->Session));
}

void FriendPanel::StartChatWithThisFriend() {
    OnChatStartButtonClicked.Raise(_friend.user.id, _friend.user.username);
}

// --- screen -----------------------------------------------------------------------------------

void FriendsListUI::Start() {
    auto* session = NakamaSessionManager::Instance();
    if (session && session->IsConnected()) {
        engine::Forget(Init());
    } else if (session) {
        // The token is kept so that Detach can remove the handler. Until a listing arrives, a
        // later connection runs Init again, which serves as the retry after a failed load.
        connection_ = session->OnConnectionSuccess.Add(this, [this] { engine::Forget(Init()); });
    }
}

// Runs from Init after a listing and again from OnDestroy; clearing the token leaves the later
// call nothing to remove. A screen destroyed before its first listing is taken off the event here.
void FriendsListUI::Detach() {
    if (auto* session = NakamaSessionManager::Instance()) {
        if (connection_ != engine::EventToken{}) session->OnConnectionSuccess.Remove(connection_);
    }
    connection_ = {};
}

void FriendsListUI::OnDestroy() {
    Detach();
}

engine::Task<std::optional<backend::FriendList>> FriendsListUI::Load() {
    auto* session = NakamaSessionManager::Instance();
    if (!session || !session->Session) co_return std::nullopt;
    // Numbers the listings: if 4 is still waiting when 5 is asked for, 4 comes back, finds load_
    // at 5 and yields nothing. Without this a slow older reply could replace newer rows.
    const auto run = ++load_;
    auto list = co_await FriendsManager::LoadFriendsAsync(std::nullopt, session->Client(),
                                                          *session->Session);
    if (run != load_) co_return std::nullopt;
    co_return list;
}

engine::Task<void> FriendsListUI::Init() {
    const auto list = co_await Load();
    if (list) {
        RefreshFriendsListUI(*list);
        initialised_ = true;
        Detach();
    }
    // Once only: a retried start-up would otherwise submit twice per Return.
    if (!submitAttached_) {
        // The flag is set only once a searcher was there to attach to, so a later run of Init can
        // still do it.
        if (auto* searcher = _usernameSearcher.TryGet()) {
            searcher->OnSubmit.Add(this, [this] { engine::Forget(AddFriend()); });
            submitAttached_ = true;
        }
    }
}

engine::Task<void> FriendsListUI::ActualizeFriendsList() {
    const auto list = co_await Load();
    // A listing that yields nothing leaves the present rows in place, so a failed reload does not
    // empty the tabs.
    if (list) RefreshFriendsListUI(*list);
    engine::log().info("Friends Refresh");
}

void FriendsListUI::ClearList(engine::Transform* container) {
    if (!container) return;
    for (int i = 0; i < container->childCount(); ++i)
        engine::Object::Destroy(container->GetChild(i)->gameObject());
}

void FriendsListUI::ClearLists() {
    ClearList(_friendsContent.TryGet());
    ClearList(_sentInvitesContent.TryGet());
    ClearList(_receivedInvitesContent.TryGet());
    ClearList(_bannedUsersContent.TryGet());
}

void FriendsListUI::RefreshFriendsListUI(const backend::FriendList& list) {
    // Clearing and refilling happen without a suspension in between, so two reloads cannot mix
    // their rows.
    ClearLists();
    for (const auto& record : list.friends) {
        engine::Transform* container = nullptr;
        switch (record.state) {
            case static_cast<int>(FriendState::Friend):
                container = _friendsContent.TryGet();
                break;
            case static_cast<int>(FriendState::InviteSent):
                container = _sentInvitesContent.TryGet();
                break;
            case static_cast<int>(FriendState::InviteReceived):
                container = _receivedInvitesContent.TryGet();
                break;
            case static_cast<int>(FriendState::Blocked):
                container = _bannedUsersContent.TryGet();
                break;
            default:
                engine::log().error(
                    "Wrong friend state value: \"{}\" in {}!", record.state,
                    PlayerText::Clean(record.user.username, PlayerText::kNameLimit));
                return;
        }
        auto* go = engine::Object::Instantiate(rowTemplate, container);
        auto* row = go->GetComponent<FriendPanel>();
        if (!row) {
            engine::log().error("friend row template is invalid: no FriendPanel on it");
            engine::Object::Destroy(go);
            continue;
        }
        row->Init(record);
        row->OnSelected.Add(this, [this](FriendPanel* tapped) { SelectedPanelChange(tapped); });
        // The reload replaces this row too: after its own action succeeds a row is rebuilt, not
        // updated.
        row->OnDataChanged.Add(this, [this] { engine::Forget(ActualizeFriendsList()); });
        row->OnChatStartButtonClicked.Add(
            this, [this](const std::string& id, const std::string& username) {
                // The coroutine takes both strings by value: the references point into the row's
                // own record, and a reload may destroy that row while the join is waiting.
                engine::Forget(StartChatWithUser(id, username));
            });
    }
}

void FriendsListUI::SelectedPanelChange(FriendPanel* row) {
    // The row has already toggled itself. Without this return, a tap that reopened the selected
    // row would collapse it again at once. With A selected, a tap on B opens B, collapses A and
    // selects B.
    if (row == _selectedFriendPanel.TryGet()) return;
    DeselectCurrentPanel();
    _selectedFriendPanel = row;
}

void FriendsListUI::DeselectCurrentPanel() {
    if (auto* selected = _selectedFriendPanel.TryGet()) selected->Deselect(true);
}

engine::Task<void> FriendsListUI::StartChatWithUser(std::string userId, std::string username) {
    std::shared_ptr<SocialChatChannel> channel;
    if (auto* links = SocialLinks::Current())
        channel = co_await links->JoinChatWithUserAsync(userId);
    if (!channel) {
        engine::log().error("Couldn't start chat with user");
        co_return;
    }
    channel->ChannelName = PlayerText::Clean(username, PlayerText::kNameLimit);
    // Looked up again, since the provider may have gone during the join.
    if (auto* l = SocialLinks::Current()) l->SetChatChannel(std::move(channel));
}

engine::Task<void> FriendsListUI::AddFriend() {
    auto* session = NakamaSessionManager::Instance();
    if (!session || !session->Session) co_return;
    const std::string username =
        _usernameSearcher ? _usernameSearcher->InputFieldValue() : std::string();
    const bool added = co_await FriendsManager::AddFriendByUsernameAsync(
        username, session->Client(), *session->Session);
    // The new edge is not added by hand: the reload puts it in the tab of the state the server
    // gives it.
    if (added) {
        engine::log().info("friend added");
        engine::Forget(ActualizeFriendsList());
    } else {
        engine::log().warn("friend adding error");
    }
}

// Pages are friends 0, sent 1, received 2 and banned 3. The reload is not waited for, so the page
// can switch before the new rows arrive.
void FriendsListUI::Tab(int page) {
    engine::Forget(ActualizeFriendsList());
    if (auto* ui = menuManagerUI.TryGet()) ui->newShopSubPanel(page);
}

void FriendsListUI::FriendsTabButtonClicked() {
    Tab(0);
}
void FriendsListUI::SentInvitesTabButtonClicked() {
    Tab(1);
}
void FriendsListUI::ReceivedInvitesTabButtonClicked() {
    Tab(2);
}
void FriendsListUI::BannedUsersTabButtonClicked() {
    Tab(3);
}

}  // namespace forest
