/*
 * Fills and opens the profile views and looks up the opponent for matchmaking. The own profile can
 * come from the account held by the session manager, other players come from a user lookup, and
 * both routes end in SetUIAccessAsync. Every fill raises request_, which lets a slow lookup notice
 * that a newer fill has overtaken it. The menu and the popup each drive a panel through a
 * reference, and the update panel preloads its fields from the own account.
 */
#include "social/ProfilePanel.h"

#include <exception>

#include "core/NakamaSessionManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "social/ProfileUpdatePanel.h"
#include "ui/MenuManagerNakma.h"
#include "ui/PlayerText.h"

namespace forest {

namespace {

// Prefers the account record and falls back to the session's user id when no account is held.
// Empty means that no own player is known.
std::string OwnId() {
    auto* session = NakamaSessionManager::Instance();
    if (!session) return {};
    if (session->Account) return session->Account->user.id;
    return session->Session ? session->Session->UserId() : std::string();
}

// The own user record as read at login, none before.
std::optional<backend::User> OwnUser() {
    auto* session = NakamaSessionManager::Instance();
    if (!session || !session->Account) return std::nullopt;
    return session->Account->user;
}

}  // namespace

// --- view -------------------------------------------------------------------------------------

bool ProfilePanel::SetUIAccessAsync(const backend::User& user) {
    if (auto* text = _usernameText.TryGet())
        text->SetText(PlayerText::ForLabel(user.username, PlayerText::kNameLimit));
    const std::string own = OwnId();
    // Without the empty check, a record with an empty id would equal the empty own id of a player
    // who is not logged in, and the edit button would show.
    if (auto* edit = _profileUpdateButton.TryGet()) edit->SetActive(!own.empty() && user.id == own);
    return true;
}

engine::Task<bool> ProfilePanel::ShowAsync(backend::User user) {
    // Nothing is awaited here, but raising the count still makes any lookup in flight give up its
    // result.
    ++request_;
    co_return SetUIAccessAsync(user);
}

engine::Task<bool> ProfilePanel::ShowAsync(backend::Client& client, backend::Session session,
                                           std::string userId) {
    const int mine = ++request_;
    backend::Users users;
    try {
        const std::vector<std::string> ids(1, userId);
        users = co_await client.GetUsersAsync(session, ids);
    } catch (const std::exception& e) {
        engine::log().warn("An error has occured while retrieving user info: {}", e.what());
        co_return false;
    }
    if (users.users.empty()) {
        engine::log().warn("Couldn't find user with id: {}", userId);
        co_return false;
    }
    // If lookup 1 is still waiting when lookup 2 starts, request_ is 2 by the time 1 returns, so 1
    // stops here whichever reply comes first.
    if (mine != request_) {
        engine::log().info("profile of {}: a newer one was asked for", userId);
        co_return false;
    }
    co_return SetUIAccessAsync(users.users.front());
}

void ProfilePanel::Show(const std::string& userId) {
    auto* session = NakamaSessionManager::Instance();
    if (!session || !session->Session) return;
    engine::Forget(ShowAsync(session->Client(), *session->Session, userId));
}

engine::Task<void> ProfilePanel::OnProfileClicked() {
    auto* session = NakamaSessionManager::Instance();
    if (!session || !session->Session) co_return;
    const std::string own = session->Session->UserId();
    const auto user = co_await session->GetUserInfoAsync(own, "");
    // The record fetched above only decides whether to go on; Show makes its own lookup for the
    // fill.
    if (user) Show(own);
}

void ProfilePanel::Update() {
    if (onePlay) return;
    auto* session = NakamaSessionManager::Instance();
    if (!session || !session->IsConnected()) return;
    // Set before the fill starts, so later frames do not start another one, not even after a
    // failure.
    onePlay = true;
    engine::Forget(OnProfileClicked());
}

engine::Task<void> ProfilePanel::GetOpponentProfile(std::string userId, std::string username) {
    auto* session = NakamaSessionManager::Instance();
    if (!session) co_return;
    const auto user = co_await session->GetUserInfoAsync(userId, username);
    if (!user) co_return;
    // Both values must be stored before SetOpponent, which reads them back. The name is cleaned
    // and limited before it is stored.
    engine::Prefs::SetString(kOpponentName,
                             PlayerText::Clean(user->username, PlayerText::kNameLimit));
    engine::Prefs::SetString(kOpponentAvatar, user->avatarUrl);
    if (matchMenu) matchMenu->SetOpponent();
}

// --- menu and popup ---------------------------------------------------------------------------

void ProfileMenu::Awake() {
    SetBackButtonHandler([] {
        if (auto* stack = MenuManagerNakma::Instance()) stack->HideTopMenu();
    });
}

// The menu opens even when no account is held; the view then keeps what it showed before.
void ProfileMenu::Show() {
    if (auto* view = _profilePanel.TryGet()) {
        if (const auto own = OwnUser()) engine::Forget(view->ShowAsync(*own));
    }
    Menu::Show();
}

void ProfilePopup::Awake() {
    // No duplicate check: every popup placed in a scene stays.
    SetBackButtonHandler([this] { Hide(); });
}

// Unlike the menu, the popup stays closed when there is no own account.
void ProfilePopup::Show() {
    if (const auto own = OwnUser()) Show(*own);
}

void ProfilePopup::Show(const backend::User& user) {
    if (auto* view = _profilePanel.TryGet()) engine::Forget(view->ShowAsync(user));
    SingletonMenu::Show();
}

engine::Task<void> ProfilePopup::Show(std::string userId) {
    auto* session = NakamaSessionManager::Instance();
    auto* view = _profilePanel.TryGet();
    if (!session || !session->Session || !view) co_return;
    const bool found = co_await view->ShowAsync(session->Client(), *session->Session, userId);
    if (found) SingletonMenu::Show();
}

// --- editor -----------------------------------------------------------------------------------

ProfileUpdatePanel* ProfileUpdatePanel::inst = nullptr;

void ProfileUpdatePanel::Awake() {
    SingletonMenu::Awake();
    inst = this;
}

void ProfileUpdatePanel::OnDestroy() {
    // A newer panel may have taken inst in its Awake, so only the current holder clears it.
    if (inst == this) inst = nullptr;
    SingletonMenu::OnDestroy();
}

// With canTerminate false the back button is hidden. Without an account the name field and avatar
// path stay as they were.
void ProfileUpdatePanel::ShowUpdatePanel(bool canTerminate) {
    if (const auto own = OwnUser()) {
        if (auto* field = _usernameText.TryGet()) field->SetText(own->username);
        _avatarPath = own->avatarUrl;
    }
    if (auto* back = backButton.TryGet()) back->gameObject()->SetActive(canTerminate);
}

}  // namespace forest
