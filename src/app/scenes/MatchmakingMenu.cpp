/*
 * Runs a matchmaking search from the button press to the hand-over of the match. A search takes a
 * socket, subscribes to its found notice and awaits a ticket; a cancel gives the ticket back and
 * unsubscribes. The notice is posted to the main thread, where it starts the routine that swaps
 * the menu scene for the game scene. The menu can be destroyed while a search or cancel waits, so
 * both look themselves up through a Ref before they touch members again.
 */
#include "app/scenes/MatchmakingMenu.h"

#include <utility>

#include "core/NakamaSessionManager.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "match/MatchCommunicationManager.h"

namespace forest {

std::string MatchmakingMenu::OwnName() const {
    if (userName) return userName();
    auto* session = NakamaSessionManager::Instance();
    if (!session) return {};
    if (session->Account) return session->Account->user.username;
    return session->Session ? session->Session->Username() : std::string();
}

std::string MatchmakingMenu::SessionName() const {
    // Unlike OwnName, this leaves the account out: the label shows the session's name even when
    // the account has another.
    if (userName) return userName();
    auto* session = NakamaSessionManager::Instance();
    return session && session->Session ? session->Session->Username() : std::string();
}

void MatchmakingMenu::AttachFound() {
    // Dropping the old subscription first keeps one handler at most, so a repeated search can't
    // handle one match twice.
    DetachFound();
    if (!socket_) return;
    // Kept apart from socket_, which a later search replaces, so that Remove goes to the socket
    // the token came from.
    foundSocket_ = socket_;
    engine::Ref<MatchmakingMenu> self(this);
    // Raised on the socket's thread: the whole handling is posted to the main thread.
    foundToken_ =
        foundSocket_->ReceivedMatchmakerMatched().Add([self](const backend::MatchmakerMatched& m) {
            engine::MainThread::Post(self, [self, m] {
                if (auto* menu = self.TryGet()) menu->OnFound(m);
            });
        });
}

void MatchmakingMenu::DetachFound() {
    if (!foundSocket_) return;
    foundSocket_->ReceivedMatchmakerMatched().Remove(foundToken_);
    foundSocket_.reset();
}

void MatchmakingMenu::OnDestroy() {
    DetachFound();
}

void MatchmakingMenu::matchMakingShowLevel1() {
    // isMatch pairs the two calls: a second show or a second hide does nothing until the other has
    // run.
    if (isMatch) return;
    isMatch = true;
    matchFinding = false;
    Show();
    pending_ = StartSearch();
}

engine::Task<void> MatchmakingMenu::StartSearch() {
    engine::Ref<MatchmakingMenu> self(this);
    if (ticket) {
        engine::log().info("Matchmaker already started");
    } else {
        socket_ = socketSource
                      ? socketSource()
                      : MakeMatchmakingSocket(NakamaSessionManager::Instance()
                                                  ? NakamaSessionManager::Instance()->SocketNakama()
                                                  : nullptr);
        // Subscribed before the queue is entered, so a match found while the ticket is still on
        // its way is not missed.
        AttachFound();
        // request lives in the coroutine's frame, so the pointer passed below stays valid across
        // the wait.
        const MatchmakingParams request = MatchmakingManager::SearchRequest(
            kTable, OwnName(), engine::Prefs::GetString(kPlayfabKey));
        auto got = co_await MatchmakingManager::EnterQueueAsync(socket_, &request);
        auto* me = self.TryGet();
        if (!me) co_return;
        me->ticket = got;
        if (!got) {
            engine::log().info("Couldn't start matchmaker\nTry again later");
            me->DetachFound();
        }
    }
    if (auto* me = self.TryGet()) {
        if (auto* label = me->MyName.TryGet()) label->SetText(me->SessionName());
    }
}

void MatchmakingMenu::matchMakingHide() {
    if (!isMatch) return;
    isMatch = false;
    pending_ = StopSearch();
}

engine::Task<void> MatchmakingMenu::StopSearch() {
    engine::Ref<MatchmakingMenu> self(this);
    bool removed = false;
    if (!ticket) {
        engine::log().info("Couldn't stop matchmaker; matchmaking hasn't been started yet");
    } else {
        removed = co_await MatchmakingManager::LeaveQueueAsync(socket_, *ticket);
        auto* me = self.TryGet();
        if (!me) co_return;
        me->ticket.reset();
        me->DetachFound();
    }
    auto* me = self.TryGet();
    // A match found during the cancel sets matchFinding; the menu then stays up, as its routine
    // still has to load the game scene.
    if (me && removed && !me->matchFinding) me->Hide();
}

void MatchmakingMenu::OnFound(const backend::MatchmakerMatched& found) {
    // Unsubscribes first, so that a later notice doesn't start a second scene load.
    DetachFound();
    const std::string ownId = found.self.presence.userId;
    for (const auto& user : found.users) {
        if (user.presence.userId == ownId) continue;
        if (auto* panel = PanelProfile.TryGet()) {
            panel->matchMenu = this;
            engine::Forget(panel->GetOpponentProfile(user.presence.userId, user.presence.username));
        }
    }
    matchFinding = true;
    if (auto* cancel = canelButton.TryGet()) cancel->SetActive(false);
    StartCoroutine(LoadGameAndJoin(found));
}

// Takes the notice by value, since the caller's reference is gone by the time the waits end.
engine::Routine MatchmakingMenu::LoadGameAndJoin(backend::MatchmakerMatched found) {
    co_await engine::WaitForSeconds(3.0);
    auto load = engine::SceneManager::LoadSceneAsync(MatchCommunicationManager::kGamePlayScene,
                                                     engine::LoadSceneMode::Additive);
    while (!load->isDone()) co_await engine::NextFrame();
    // This menu goes with its scene: what follows must not need it.
    auto socket = socket_;
    engine::SceneManager::UnloadSceneAsync(MatchCommunicationManager::kMainMenuScene);
    auto* manager = MatchCommunicationManager::Instance();
    if (!manager) {
        engine::log().warn("no match manager in the loaded scenes: the match is not joined");
        co_return;
    }
    if (!manager->socket) manager->socket = socket;
    engine::Forget(manager->JoinMatchAsync(std::move(found)));
}

void MatchmakingMenu::SetOpponent() {
    if (auto* label = OpponentName.TryGet()) {
        label->SetText(engine::Prefs::GetString(ProfilePanel::kOpponentName));
    }
}

}  // namespace forest
