/*
 * Loads one of three boards at a time and turns the reply into rows, page buttons and tab states.
 * Start waits for a connected session, Init wires the tabs and opens the global board, and each
 * view then takes the same steps: request, cursors, rows, tabs. A page button calls the view that
 * set it up again, with the cursor of its page. The views are coroutines; one that gets no session
 * or no reply returns early and leaves the rows and buttons as they were.
 */
#include "app/scenes/LeaderboardPanel.h"

#include "core/NakamaSessionManager.h"
#include "engine/Transform.h"
#include "liveops/LeaderboardManager.h"
#include "ui/MenuManagerNakma.h"

namespace forest {

void LeaderboardEntry::SetPlayer(const std::string& username, int position,
                                 const std::string& score, std::function<void()> action) {
    // Player names are shown as typed, never as markup.
    if (auto* l = _username.TryGet()) l->SetText(engine::RtlText::EscapeTags(username));
    if (auto* l = _rank.TryGet()) l->SetText(std::to_string(position) + ".");
    if (auto* l = _score.TryGet()) l->SetText(score);
    // The listener is added without removing an earlier one, so a second call on the same row
    // would make one press run both actions. FillLeaderboard makes new rows instead of refilling
    // old ones.
    if (auto* b = _profile.TryGet())
        b->onClick.AddListener([action = std::move(action)] { action(); });
}

void LeaderboardPanel::Start() {
    SetBackButtonHandler([] {
        if (auto* stack = MenuManagerNakma::Instance()) stack->HideTopMenu();
    });
    auto* session = NakamaSessionManager::Instance();
    if (session && session->IsConnected()) {
        Init();
    } else if (session) {
        // The token is kept so that Init can take this listener off again.
        connected_ = session->OnConnectionSuccess.Add(this, [this] { Init(); });
    }
}

void LeaderboardPanel::Init() {
    // Without this, a later reconnection would run Init again and add a second set of tab
    // listeners, and one press would load its board twice.
    if (connected_) {
        if (auto* session = NakamaSessionManager::Instance())
            session->OnConnectionSuccess.Remove(*connected_);
        connected_.reset();
    }
    const std::pair<engine::Ref<engine::Button>*, View> tabs[] = {
        {&_showClan, &LeaderboardPanel::ShowClanLeaderboards},
        {&_showGlobal, &LeaderboardPanel::ShowGlobalLeaderboards},
        {&_showFriends, &LeaderboardPanel::ShowFriendsLeaderboards}};
    // The view is copied into the capture because the table is a local, gone by the time a tab is
    // pressed.
    for (const auto& [button, view] : tabs)
        if (auto* b = button->TryGet())
            b->onClick.AddListener(this,
                                   [this, view = view] { engine::Forget((this->*view)({})); });
    engine::Forget(ShowGlobalLeaderboards());
}

void LeaderboardPanel::SetTabs(engine::Button* current) {
    // The tab on show is the one that cannot be pressed; the other two are enabled again.
    for (auto* b : {_showGlobal.TryGet(), _showClan.TryGet(), _showFriends.TryGet()})
        if (b) b->SetInteractable(b != current);
}

engine::Task<void> LeaderboardPanel::ShowGlobalLeaderboards(std::string cursor) {
    auto* session = NakamaSessionManager::Instance();
    if (!session || !session->Session) co_return;
    const auto reply = co_await LeaderboardManager::GetGlobalLeaderboarsAsync(
        session->Client(), *session->Session, _recordsPerPage, cursor);
    if (!reply) co_return;
    // The panel is touched only once the reply is in, so the old page stays up during the request.
    SetLeaderboardsCursor(*reply, &LeaderboardPanel::ShowGlobalLeaderboards);
    FillLeaderboard(reply->records);
    SetTabs(_showGlobal.TryGet());
}

engine::Task<void> LeaderboardPanel::ShowClanLeaderboards(std::string cursor) {
    auto* social = LeaderboardSocial::Current();
    auto* session = NakamaSessionManager::Instance();
    if (!social || !session || !session->Session) co_return;
    // The clan is looked up again for every page, since the records are asked for by its group. A
    // player without a clan stops here.
    const auto clan = co_await social->GetUserClanAsync(1, 1, {});
    if (!clan) co_return;
    const auto reply = co_await LeaderboardManager::GetClanLeaderboarsAsync(
        session->Client(), *session->Session, clan->group, _recordsPerPage, cursor);
    if (!reply) co_return;
    SetLeaderboardsCursor(*reply, &LeaderboardPanel::ShowClanLeaderboards);
    FillLeaderboard(reply->ownerRecords);
    SetTabs(_showClan.TryGet());
}

engine::Task<void> LeaderboardPanel::ShowFriendsLeaderboards(std::string cursor) {
    auto* social = LeaderboardSocial::Current();
    auto* session = NakamaSessionManager::Instance();
    if (!social || !session || !session->Session) co_return;
    const auto friends = co_await social->LoadFriendsAsync(0);
    if (!friends) co_return;
    const auto reply = co_await LeaderboardManager::GetFriendsLeaderboarsAsync(
        session->Client(), *session->Session, friends->friends, _recordsPerPage, cursor);
    if (!reply) co_return;
    SetLeaderboardsCursor(*reply, &LeaderboardPanel::ShowFriendsLeaderboards);
    FillLeaderboard(reply->ownerRecords);
    SetTabs(_showFriends.TryGet());
}

void LeaderboardPanel::SetLeaderboardsCursor(const backend::LeaderboardRecordList& reply,
                                             View view) {
    // The client reads an absent cursor as empty: an empty one is no page.
    const std::pair<engine::Button*, const std::string*> pages[] = {
        {_prevPageButton.TryGet(), &reply.prevCursor},
        {_nextPageButton.TryGet(), &reply.nextCursor}};
    for (const auto& [button, cursor] : pages) {
        if (!button) continue;
        if (cursor->empty()) {
            button->SetInteractable(false);
            continue;
        }
        button->SetInteractable(true);
        // The old listeners go first, or a press would also load the pages of earlier replies.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(
            this, [this, view, c = *cursor] { engine::Forget((this->*view)(c)); });
    }
}

void LeaderboardPanel::FillLeaderboard(const std::vector<backend::LeaderboardRecord>& records) {
    auto* list = _userList.TryGet();
    if (!list) return;
    // Each detached child leaves the list at once, so the loop runs from the last index down and
    // the indexes still to come stay valid.
    for (int i = list->childCount() - 1; i >= 0; --i) {
        auto* child = list->GetChild(i);
        child->SetParent(nullptr);
        engine::Object::Destroy(child->gameObject());
    }
    auto* session = NakamaSessionManager::Instance();
    const std::string ownId =
        session && session->Account ? session->Account->user.id : std::string();
    int position = 1;
    for (const auto& r : records) {
        auto* entry = engine::Object::Instantiate<LeaderboardEntry>(rowTemplate, list);
        // A row that cannot be made uses up no position, as the counter moves on only in the
        // SetPlayer call.
        if (!entry) continue;
        std::string name = r.username;
        if (!ownId.empty() && r.ownerId == ownId) name += " (You)";
        entry->SetPlayer(name, position++, std::to_string(r.score),
                         [this, id = r.ownerId] { engine::Forget(OnProfileClicked(id)); });
    }
}

engine::Task<void> LeaderboardPanel::OnProfileClicked(std::string userId) {
    auto* session = NakamaSessionManager::Instance();
    if (!session) co_return;
    const auto user = co_await session->GetUserInfoAsync(userId, {});
    if (!user) co_return;
    if (auto* social = LeaderboardSocial::Current()) social->ShowProfile(userId);
}

void LeaderboardPanel::Show() {
    engine::Forget(ShowAsync());
}

engine::Task<void> LeaderboardPanel::ShowAsync() {
    auto* social = LeaderboardSocial::Current();
    const auto clan =
        social ? co_await social->GetUserClanAsync(1, 1, {}) : std::optional<backend::UserGroup>();
    auto* clanTab = _showClan.TryGet();
    if (clan) {
        if (clanTab) clanTab->gameObject()->SetActive(true);
    } else {
        if (clanTab && clanTab->interactable()) engine::Forget(ShowGlobalLeaderboards());
        // The tab is of no use without a clan; the branch above brings it back when there is one.
        if (clanTab) clanTab->gameObject()->SetActive(false);
    }
    // The panel opens after the clan lookup, so the clan tab is already shown or hidden when it
    // appears.
    Menu::Show();
}

}  // namespace forest
