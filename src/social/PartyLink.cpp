/*
 * Forwards each party request to the singleton that handles it. Singletons are looked up anew on
 * every call and nothing is cached, so a link may outlive a scene change. When the target is
 * absent, actions do nothing and queries return null, none, zero, false or an empty value, which
 * callers must be ready for.
 */
#include "social/PartyLink.h"

#include "core/CurancyManager.h"
#include "core/LoadServices.h"
#include "core/NakamaSessionManager.h"
#include "engine/Prefs.h"
#include "match/ModeManager.h"
#include "match/NakamaManager.h"
#include "social/RosterManager.h"
#include "social/VivoxManager.h"
#include "ui/MenuManager.h"

namespace forest {

// The local static is built on first use, so wiring it does not depend on initialisation order
// across source files. Returning a reference lets a scene assign the function; until then it is
// empty, which Current() checks before calling it.
std::function<PartyItems*()>& PartyItems::Slot() {
    static std::function<PartyItems*()> slot;
    return slot;
}

std::shared_ptr<backend::Socket> PartyLink::Socket() {
    auto* session = NakamaSessionManager::Instance();
    return session ? session->SocketNakama() : nullptr;
}

// The pointer is borrowed from the session manager and must not be kept beyond it.
backend::Client* PartyLink::Client() {
    auto* session = NakamaSessionManager::Instance();
    return session ? &session->Client() : nullptr;
}

std::optional<backend::Session> PartyLink::Session() {
    auto* session = NakamaSessionManager::Instance();
    return session ? session->Session : std::nullopt;
}

// Returns at once when the manager is missing or already connected. No outcome is reported, so
// read Session() afterwards to learn whether there is one.
engine::Task<void> PartyLink::EnsureSession() {
    auto* session = NakamaSessionManager::Instance();
    if (session && !session->IsConnected()) co_await session->AuthenticateAsyncAgain();
}

std::string PartyLink::OwnUserId() {
    auto own = Session();
    return own ? own->UserId() : std::string{};
}

// The loaded account's username comes first; until there is an account, the session's own username
// stands in, and without either the result is empty.
std::string PartyLink::OwnUsername() {
    auto* session = NakamaSessionManager::Instance();
    if (session && session->Account) return session->Account->user.username;
    auto own = Session();
    return own ? own->Username() : std::string{};
}

double PartyLink::Coins() {
    auto* wallet = CurancyManager::Instance();
    return wallet ? wallet->coin : 0;
}

int PartyLink::FriendsFee() {
    if (auto* shop = LoadServices::Shop()) return shop->CoinFee(kFriendsFeeSlot);
    auto* load = LoadStandIns::Instance();
    return load ? load->CoinFee(kFriendsFeeSlot) : 0;
}

void PartyLink::ShowNoCurrency() {
    auto* wallet = CurancyManager::Instance();
    // A missing wallet and an unset panel both end as null here, so one test covers both.
    if (auto* panel = wallet ? wallet->noCurrency.TryGet() : nullptr) panel->SetActive(true);
}

void PartyLink::ChangeToFriendsMode() {
    if (auto* picker = ModeManager::Instance()) picker->ChangeToFriendsMode();
}

void PartyLink::HidePlayGame() {
    if (auto* picker = ModeManager::Instance()) picker->HidePlayGame();
}

void PartyLink::ShowPlayGame() {
    if (auto* picker = ModeManager::Instance()) picker->ShowPlayGame();
}

void PartyLink::HideLoading() {
    if (auto* menu = MenuManager::Instance()) menu->HideLoading();
}

// False also covers a missing hub, so the caller cannot tell that from a join that was refused.
engine::Task<bool> PartyLink::JoinToFriendsMatch(std::string matchId) {
    NakamaManager* hub = NakamaManager::Inst.TryGet();
    if (!hub) co_return false;
    co_return co_await hub->JoinToFriendsMatch(std::move(matchId));
}

// An empty string means that no party id has been stored.
std::string PartyLink::StoredLastParty() {
    return engine::Prefs::GetString(kLastPartyKey, "");
}

void PartyLink::StoreLastParty(const std::string& partyId) {
    engine::Prefs::SetString(kLastPartyKey, partyId);
}

void PartyLink::VoiceLogin(const std::string& username) {
    if (auto* voice = VivoxManager::Instance()) voice->Login(username);
}

void PartyLink::VoiceLogout() {
    if (auto* voice = VivoxManager::Instance()) voice->Logout();
}

void PartyLink::SpeakToVivox() {
    if (auto* voice = VivoxManager::Instance()) voice->SpeakToVivox();
}

// Covers the order in which voice comes first: the participant already exists and the slot gets
// its member later. Call it once the slot has its member.
void PartyLink::VoiceSlotFilled(AvatarParty& slot) {
    if (auto* roster = RosterManager::Instance()) roster->AttachSlot(slot);
}

// Without wired items all three names are empty, which reads as nothing equipped.
PartyLoadout PartyLink::Loadout() {
    auto* items = PartyItems::Current();
    return items ? items->Loadout() : PartyLoadout{};
}

std::optional<std::string> PartyLink::PetTexture(const std::string& petName) {
    auto* items = PartyItems::Current();
    return items ? items->PetTexture(petName) : std::nullopt;
}

std::optional<PartySkinEntry> PartyLink::SkinEntry(const std::string& itemName) {
    auto* items = PartyItems::Current();
    return items ? items->SkinEntry(itemName) : std::nullopt;
}

}  // namespace forest
