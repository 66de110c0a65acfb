// Getting back into a match (the reconnect ladder, the rejoin after a login), leaving it,
// cancelling a search, and the one return to the menu that resets the match state.
#include "board/CardManager.h"
#include "board/Key.h"
#include "board/RankInGameManager.h"
#include "board/move.h"
#include "match/NakamaManager.h"

#include <stdexcept>

#include "board/PlayerFace.h"
#include "board/Profile.h"
#include "core/AvatarAddress.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Prefs.h"
#include "match/MatchMessageEmpty.h"
#include "match/MatchOpCode.h"
#include "match/SeatAvatar.h"

namespace forest {

namespace {

// A reference whose object is gone yields null from TryGet and the call does nothing, so callers
// can switch panels without checking them first.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* live = object.TryGet()) live->SetActive(active);
}

void SetInteractable(const engine::Ref<engine::Selectable>& control, bool interactable) {
    if (auto* live = control.TryGet()) live->SetInteractable(interactable);
}

// Rethrows the stored exception to sort it by type. Anything not derived from std::exception
// becomes "unknown error", which differs from kMatchNotFound and so counts as a failure worth
// another try in RejoinFailed.
std::string Message(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// Compared as a whole with the join error's text. Only an exact match makes RejoinFailed forget
// the match.
constexpr const char* kMatchNotFound = "Match not found";

}  // namespace

void NakamaManager::ShowDisconectPage() {
    try {
        if (error) error->SetActive(true);
    } catch (const std::exception& e) {
        engine::log().error("{}", e.what());
        engine::log().error("this is bad error");
    }
}

void NakamaManager::ShowWifiStatus() {
    SetActive(wifiStatus, true);
}

void NakamaManager::ShowHubError() {
    SetActive(error, true);
}

void NakamaManager::PlayMenuMusic() {
    if (auto* music = menuMusic.TryGet()) music->Play();
}

// Pos must already hold a seat for each user. The first username missing from it throws, and users
// handled before that keep what was set on them.
void NakamaManager::PlaceSeats(const backend::Users& users) {
    for (const auto& user : users.users) {
        auto seat = Pos.find(user.username);
        if (seat == Pos.end()) throw std::runtime_error("no seat for user " + user.username);
        std::size_t index = static_cast<std::size_t>(seat->second);
        // The two lists are checked separately, so a seat can get its profile filled without a
        // face, or the reverse. With seat 2 and only two entries in avatarInGame, the profile part
        // is skipped.
        if (index < avatarInGame.size() && avatarInGame[index]) {
            if (auto* profile = avatarInGame[index]->GetComponent<Profile>()) {
                profile->SetName(user.displayName, user.username, user.id);
                if (auto* avatar = profile->gameObject()->GetComponentInChildren<SeatAvatar>(true))
                    avatar->SetString(AvatarBodyAddress(user.avatarUrl));
            }
        }
        if (index < allPlayer.size() && allPlayer[index]) {
            if (auto* face = allPlayer[index]->GetComponentInChildren<PlayerFace>(true))
                face->SetPic(user.avatarUrl);
        }
    }
}

// ---- handlers on the socket ----------------------------------------------------------------

void NakamaManager::Subscribe() {
    SubscribeMatchStates();
}

void NakamaManager::Unsubscribe() {
    // Removes the presence handlers too, which Subscribe does not attach.
    UnsubscribeMatchStates();
    UnsubscribePresences();
}

// ---- the reconnect ladder --------------------------------------------------------------------

engine::Task<void> NakamaManager::ConnectSocketAgain() {
    if (!core.ConnectSocketAsyncPing) co_return;
    const SocketReconnectResult answer = co_await core.ConnectSocketAsyncPing();
    if (answer == SocketReconnectResult::Connected) {
        SetActive(wifiStatus, false);
        counterError = 0;
        co_await ConectedAginInGame();
    } else if (answer == SocketReconnectResult::AlreadyConnected) {
        SetActive(wifiStatus, false);
        counterError = 0;
        // counterError goes back to 0 on both good answers, so the next drop gets the full number
        // of retries.
        Send(MatchOpCode::Resync);
    } else if (answer == SocketReconnectResult::Failed && counterError <= 7) {
        ++counterError;
        SetActive(wifiStatus, true);
        StartCoroutine(TryAgain());
    } else {
        SetActive(wifiStatus, false);
        counterError = 0;
        if (core.ConnectAsync) core.ConnectAsync();
    }
}

// Spaces the retries two seconds apart. The new attempt is started without being awaited, so this
// routine ends while the ladder goes on.
engine::Routine NakamaManager::TryAgain() {
    co_await engine::WaitForSeconds(2);
    engine::Forget(ConnectSocketAgain());
}

// The id in the prefs decides: with one, the match is joined again; without one, a running search
// is given up, and otherwise nothing happens.
engine::Task<void> NakamaManager::ConectedAginInGame() {
    const std::string remembered = engine::Prefs::GetString(kMatchmakerMatchedKey);
    if (!remembered.empty()) {
        co_await JoinMatchAgineInGame(remembered);
        co_return;
    }
    if (matchMaking) SearchLostToMenu();
}

// A search the drop ended: back to the menu with the hub's error.
void NakamaManager::SearchLostToMenu() {
    // Only the search flag and the panels change here. Unlike ReturnToMenu, this leaves the board
    // and the match fields as they are.
    matchMaking = false;
    ports_->HideLoading();
    SetActive(matchMakeMenu, false);
    SetActive(game, false);
    SetActive(menu, true);
    SetActive(error, true);
}

// What both rejoins do when the join failed; true when the match is gone for good.
bool NakamaManager::RejoinFailed(const std::string& message) {
    // The join may have attached its handlers before a later step threw, so they are removed
    // whatever the failure was.
    Unsubscribe();
    engine::log().error("Couldn't join match: {}", message);
    SetInteractable(backButton, true);
    SetActive(canceling, false);
    SetActive(returnToGame, false);
    // For other errors the id stays in the prefs, so ConectedAgin or the next reconnect can try
    // the same match again.
    if (message != kMatchNotFound) return false;
    // The match is gone for good: no later login tries it again.
    engine::Prefs::SetString(kMatchmakerMatchedKey, "");
    return true;
}

// The join both rejoins make: the match, its handlers and the status text; throws on failure.
engine::Task<void> NakamaManager::JoinAgain(const std::string& matchId) {
    if (!socket_) throw std::runtime_error("no realtime socket");
    backend::Match joined = co_await socket_->JoinMatchAsync(matchId);
    // Reached only after a successful join. If the join throws, match and matchmakerMatched keep
    // their earlier values.
    match = joined;
    matchmakerMatched = joined.matchId;
    Subscribe();
    ports_->SetStatus();
}

// The rejoin after a dropped socket. It asks for a Resync, where JoinMatchAgin sends BackToGame,
// and it also has to deal with a search that was still running.
engine::Task<void> NakamaManager::JoinMatchAgineInGame(std::string matchId) {
    std::exception_ptr failure;
    try {
        co_await JoinAgain(matchId);
        Send(MatchOpCode::Resync);
        SetActive(game, true);
        SetActive(menu, false);
        SetActive(wifiStatus, false);
        co_return;
    } catch (...) {
        // Keeps the exception alive beyond the handler, so the failure is dealt with below;
        // success has already returned.
        failure = std::current_exception();
    }
    if (RejoinFailed(Message(failure))) {
        // The match is gone for good. A search goes back to the menu, a player in a game gets the
        // exit panel, and in any other state nothing more is shown.
        if (matchMaking) {
            SearchLostToMenu();
        } else if (imInGame) {
            SetActive(exit, true);
        }
        co_return;
    }
    if (imInGame) Send(MatchOpCode::BackToGame);
}

void NakamaManager::ConectedAgin() {
    const std::string remembered = engine::Prefs::GetString(kMatchmakerMatchedKey);
    if (!remembered.empty()) engine::Forget(JoinMatchAgin(remembered));
}

// The id is taken by value because ConectedAgin starts this without waiting, and its local string
// is gone once it returns.
engine::Task<void> NakamaManager::JoinMatchAgin(std::string matchId) {
    std::exception_ptr failure;
    try {
        co_await JoinAgain(matchId);
        Send(MatchOpCode::BackToGame);
        SetActive(game, true);
        SetActive(menu, false);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (RejoinFailed(Message(failure))) {
        if (imInGame) SetActive(exit, true);
        co_return;
    }
    if (imInGame) Send(MatchOpCode::BackToGame);
}

void NakamaManager::CloseError() {
    // The remembered match id is not touched, so it is still in the prefs when the login scene
    // loads.
    SetActive(error, false);
    SetActive(serverOff, false);
    SetActive(serverBackUp, false);
    if (core.LoadScene) core.LoadScene("login");
}

// ---- leaving ------------------------------------------------------------------------------------

void NakamaManager::LeaveMatch() {
    // Sends the message only. Leaving the match on the socket and resetting local state are left
    // to the other methods.
    Send(MatchOpCode::Leave);
}

// The leave request is made only for a player who holds a ticket and is in a game, but the menu
// comes back in every case.
engine::Task<void> NakamaManager::LeaveMatchServer() {
    if (matchMakerTicket && imInGame) {
        try {
            SetInteractable(backButton, true);
            SetActive(canceling, false);
            if (!socket_) throw std::runtime_error("no realtime socket");
            co_await socket_->LeaveMatchAsync(matchmakerMatched);
            ports_->removeAll();
            // Cleared only after the leave has succeeded, since it is the argument of that call.
            // After a failure, ReturnToMenu still clears the key in the prefs.
            matchmakerMatched.clear();
            engine::Prefs::SetString(kMatchmakerMatchedKey, "");
            matchMakerTicket = false;
        } catch (const std::exception& e) {
            engine::log().error("Leaving the match failed: {}", e.what());
        }
    }
    Unsubscribe();
    ShowMainMenu();
}

engine::Task<void> NakamaManager::ExitGame() {
    try {
        // The handlers go before the leave is awaited, so match messages arriving during the wait
        // no longer reach them.
        Unsubscribe();
        if (!socket_) throw std::runtime_error("no realtime socket");
        co_await socket_->LeaveMatchAsync(matchmakerMatched);
        ports_->removeAll();
        matchmakerMatched.clear();
        engine::Prefs::SetString(kMatchmakerMatchedKey, "");
        matchMakerTicket = false;
    } catch (const std::exception& e) {
        engine::log().error("Leaving the match failed: {}", e.what());
    }
    ShowMainMenu();
}

engine::Task<void> NakamaManager::RemoveMatchMakeSend() {
    SetInteractable(backButton, false);
    SetActive(canceling, true);
    // Read before the await, because match can be reset while this coroutine is suspended.
    const bool noMatch = !match.has_value();
    const bool sent =
        co_await SendMatchStateMessage(MatchOpCode::CancelMatchmaking, MatchMessageEmpty{});
    if (sent) co_return;  // the server's op 888 takes the player back
    // Nothing will come back: go back to the menu here.
    Unsubscribe();
    matchMaking = false;
    ShowMainMenu();
    if (noMatch) ShowHubError();
}

engine::Task<void> NakamaManager::RemoveMatchMakeFromServer() {
    // The counterpart of the test in LeaveMatchServer: once the game has started, or the ticket is
    // gone, a cancel changes nothing.
    if (!matchMakerTicket || imInGame) co_return;
    try {
        if (!socket_) throw std::runtime_error("no realtime socket");
        co_await socket_->LeaveMatchAsync(matchmakerMatched);
        ports_->removeAll();
        matchmakerMatched.clear();
        engine::Prefs::SetString(kMatchmakerMatchedKey, "");
        // With _table "gold" the event is "MatchMaking:gold:cancel". A failed leave jumps past it,
        // so only completed cancels are counted.
        ports_->DesignEvent("MatchMaking:" + _table + ":cancel");
    } catch (const std::exception& e) {
        engine::log().error("Cancelling the search failed: {}", e.what());
    }
    // Also after a failed leave: the search is over on the server, so the menu comes back.
    Unsubscribe();
    matchMakerTicket = false;
    ShowMainMenu();
}

// ---- the return to the menu
// ----------------------------------------------------------------------

void NakamaManager::ShowMainMenu() {
    try {
        // The reset is posted to the main thread, so callers must not count on it being done when
        // this returns. The lambda holds a reference instead of this, and does nothing if the hub
        // is gone by then.
        engine::MainThread::Post(self_, [hub = self_] {
            if (NakamaManager* live = hub.TryGet()) live->ReturnToMenu();
        });
    } catch (const std::exception& e) {
        engine::log().warn("Return to the menu not posted: {}", e.what());
    }
}

void NakamaManager::ReturnToMenu() {
    const bool endsMatch = matchPlayed_;
    // Cleared at once, so a second return to the menu without another match does not call DecSkin
    // again.
    matchPlayed_ = false;
    ResetBoard();
    RatingPrompt();
    ResetNakama();
    matchMakerTicket = false;
    // Back on the menu no search runs either (a cancelled waiting room still had it set).
    matchMaking = false;
    match.reset();  // later sends go nowhere rather than to a match that is over here
    SetActive(game, false);
    SetActive(menu, true);
    PlayMenuMusic();
    SetActive(matchMakeMenu, false);
    SetInteractable(backButton, true);
    SetActive(canceling, false);
    if (core.BackToGame) core.BackToGame();
    engine::Prefs::SetString(kMatchmakerMatchedKey, "");
    SetActive(wifiStatus, false);
    // One use of the rented looks goes with each match played, not with a cancelled search.
    if (endsMatch) ports_->DecSkin();
    // Not every path here has removed the handlers beforehand, so it is done again.
    Unsubscribe();
    if (core.GetMissionAfterReward) core.GetMissionAfterReward();
    if (ports_->WinLadderEventActive() && core.GetEventAfterGame) core.GetEventAfterGame();
    if (ports_->ItemEventActive() && core.GetEventAfterGameVer2) core.GetEventAfterGameVer2();
}

void NakamaManager::ResetNakama() {
    for (const auto& row : playerTik) {
        auto* live = row.TryGet();
        if (!live) continue;
        for (const auto& tick : live->imageTrueAnswer) SetActive(tick, false);
        if (auto* label = live->sum.TryGet()) label->SetText("0");
    }
    if (ports_->HasCurrentRoom()) ports_->ResetRoomSlots();
    if (auto* rank = rankInGame.TryGet()) {
        Heard("RankInGameManager", *rank, [] { return "ResetRank()"; });
        rank->ResetRank();
    }
    SetActive(wifiStatus, false);
    // The list holds pointers to avoid copying the references, and the loop compiles only while
    // all five have the same type.
    for (const auto* panel : {&wining1, &wining2, &wining3, &winingEvent, &loser}) {
        if (auto* live = panel->TryGet()) live->gameObject()->SetActive(false);
    }
    SetActive(exit, false);
    imInGame = false;
    loserMan = false;
    winnerMan = false;
    MatchFieldsPatch fields;
    fields.Pos = std::vector<std::string>{};
    fields.box = std::vector<int>{};
    fields.image = std::vector<int>{};
    fields.currentImageNumber = 0;
    fields.turn = std::string();
    fields.dice1 = 0;
    fields.dice2 = 0;
    ApplyFields(fields);
    // This is the lookup from username to seat, separate from the list in the patch above. Until
    // it is filled again, PlaceSeats throws for any user.
    Pos.clear();
    engine::Prefs::SetString(kMatchmakerMatchedKey, "");
    allPlayer.clear();
    positionId.clear();
    avatarInGame.clear();
    playerTikInGame.clear();
    SetActive(wifiStatus, false);
    opponentReady = false;
}

// ---- controls a scene may bind -----------------------------------------------------------------

void NakamaManager::Disconect() {
    auto* session = NakamaSessionManager::Instance();
    if (session) engine::Forget(session->DisconnectAsync());
}

void NakamaManager::SetNameConect() {
    // Both the hub and the callback are checked when the posted call runs, not when it is queued.
    engine::MainThread::Post(self_, [hub = self_] {
        if (NakamaManager* live = hub.TryGet())
            if (live->core.ConnectAsync) live->core.ConnectAsync();
    });
}

void NakamaManager::CustomMessage() {
    Send(MatchOpCode::Custom);
}

void NakamaManager::OpponentDis() {
    engine::MainThread::Post(self_, [] {});
}

engine::Routine NakamaManager::OpponentDisExecutedOnTheMainThread() {
    co_await engine::NextFrame();
}

}  // namespace forest
