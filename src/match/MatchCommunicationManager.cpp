/*
 * Joins a realtime match, tracks who is in it and passes match messages to the game once it has
 * started. Socket events arrive on another thread and are posted to the main thread, where
 * HandlePresence and HandleState do the work. A first join starts through TryStart when both the
 * join and the full player list are there, and messages received earlier wait in a queue until
 * then. A rejoin by id skips that gate, loads the gameplay scene and then asks for the board.
 */
#include "match/MatchCommunicationManager.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/NakamaSessionManager.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "match/MatchMessageEmpty.h"
#include "match/MatchMessageStartMatch.h"

namespace forest {

namespace {

// Gets the text by throwing the stored error again. The pointer must not be null, which both
// callers test first.
std::string What(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

void MatchCommunicationManager::Awake() {
    engine::Singleton<MatchCommunicationManager>::Awake();
    // Posted work and resumed coroutines go through this reference, so they can notice that the
    // manager is gone. Attach copies it and so has to run after Awake.
    self_ = engine::Ref<MatchCommunicationManager>(this);
}

void MatchCommunicationManager::OnDestroy() {
    // Removes the handlers from the socket, which may outlive this object.
    Detach();
    engine::Singleton<MatchCommunicationManager>::OnDestroy();
}

// The userName hook wins over the session; with neither, the name is empty.
std::string MatchCommunicationManager::OwnName() const {
    if (userName) return userName();
    auto* session = NakamaSessionManager::Instance();
    return session && session->Session ? session->Session->Username() : std::string();
}

bool MatchCommunicationManager::IsHost() const {
    // Without the empty test, a client with no host and no name would compare two empty strings
    // and take itself for the host.
    return !HostId.empty() && HostId == OwnName();
}

void MatchCommunicationManager::ChooseHost(const std::vector<backend::MatchmakerUser>& users) {
    // Every client sorts the same notice the same way, so all agree on one host.
    const backend::MatchmakerUser* first = nullptr;
    for (const auto& u : users) {
        // The smallest session id wins and the earlier entry is kept on a tie. An empty list
        // leaves HostId empty, so IsHost is false.
        if (!first || u.presence.sessionId < first->presence.sessionId) first = &u;
    }
    HostId = first ? first->presence.username : std::string();
}

void MatchCommunicationManager::Attach() {
    // Dropping the old handlers first keeps repeated calls from handling each event twice.
    Detach();
    if (!socket) return;
    // Remembers which socket the tokens belong to, so Detach removes them from that one even if
    // `socket` has been replaced since.
    attached_ = socket;
    engine::Ref<MatchCommunicationManager> self = self_;
    // Both handlers run on the socket's thread; their work is posted to the main thread.
    presenceToken_ =
        attached_->ReceivedMatchPresence().Add([self](const backend::MatchPresenceEvent& p) {
            // The event is captured by value, because the posted work runs after the handler has
            // returned.
            engine::MainThread::Post(self, [self, p] {
                if (auto* m = self.TryGet()) m->HandlePresence(p);
            });
        });
    stateToken_ = attached_->ReceivedMatchState().Add([self](const backend::MatchState& s) {
        engine::MainThread::Post(self, [self, s] {
            if (auto* m = self.TryGet()) m->HandleState(s);
        });
    });
}

void MatchCommunicationManager::Detach() {
    if (!attached_) return;
    attached_->ReceivedMatchPresence().Remove(presenceToken_);
    attached_->ReceivedMatchState().Remove(stateToken_);
    attached_.reset();
}

void MatchCommunicationManager::AddPresence(const backend::UserPresence& presence) {
    engine::log().info("User {} joined match", presence.username);
    Players.push_back(presence);
    if (static_cast<int>(Players.size()) >= _playerCount) _allPlayersAdded = true;
}

// Returns false at the first account already listed, and both join methods then leave the game.
// Entries before it stay in Players.
bool MatchCommunicationManager::RecordPresences(
    const std::vector<backend::UserPresence>& presences) {
    for (const auto& p : presences) {
        const bool known = std::any_of(Players.begin(), Players.end(),
                                       [&](const auto& q) { return q.userId == p.userId; });
        if (known) {
            engine::log().error("Two devices uses the same account, this is not allowed");
            return false;
        }
        AddPresence(p);
    }
    return true;
}

engine::Task<void> MatchCommunicationManager::JoinMatchAsync(backend::MatchmakerMatched found) {
    GameStarted = false;
    Detach();
    ChooseHost(found.users);
    Players.clear();
    // Subscribed before the join is sent, so events raised while it is pending are not missed.
    // GameStarted is false by now, so state messages among them are queued.
    Attach();
    engine::Ref<MatchCommunicationManager> self = self_;
    std::exception_ptr error;
    backend::Match match;
    try {
        // Thrown inside the try so that a missing socket takes the same path as a failed join.
        if (!socket) throw std::runtime_error("no socket");
        match = co_await socket->JoinMatchAsync(found);
    } catch (...) {
        error = std::current_exception();
    }
    // The manager may have been destroyed during the wait, so from here on members are reached
    // only through this pointer.
    auto* me = self.TryGet();
    if (!me) co_return;
    if (error) {
        me->Detach();
        engine::log().error("Couldn't join match: {}", What(error));
        me->LeaveGame();
        co_return;
    }
    // Set before TryStart, whose first message is sent to this id.
    me->MatchId = match.matchId;
    engine::log().info("Joined match with id: {}; presences count: {}", match.matchId,
                       match.presences.size());
    if (!me->RecordPresences(match.presences)) {
        me->LeaveGame();
        co_return;
    }
    me->_matchJoined = true;
    me->TryStart();
    // Reached only after a complete join, so a failed one leaves the stored id as it was.
    engine::Prefs::SetString(kJoinPreviousRoom, match.matchId);
}

void MatchCommunicationManager::HandlePresence(const backend::MatchPresenceEvent& presence) {
    for (const auto& p : presence.joins) {
        const bool known = std::any_of(Players.begin(), Players.end(),
                                       [&](const auto& q) { return q.userId == p.userId; });
        // Unlike in RecordPresences, a known player is simply skipped here.
        if (known) continue;
        AddPresence(p);
        if (_allPlayersAdded) TryStart();
    }
    // One departure is enough to leave, however many players remain.
    if (!presence.leaves.empty()) LeaveGame();
}

// Takes an event handed in directly along the same posted path as the socket's own handler.
void MatchCommunicationManager::OnMatchPresence(const backend::MatchPresenceEvent& presence) {
    engine::Ref<MatchCommunicationManager> self = self_;
    engine::MainThread::Post(self, [self, presence] {
        if (auto* m = self.TryGet()) m->HandlePresence(presence);
    });
}

// Called from both sides, the finished join and each new player, since either may come last. With
// a _playerCount of 4 and three players in the join reply, the fourth one's presence event starts
// the game.
void MatchCommunicationManager::TryStart() {
    if (GameStarted || !_allPlayersAdded || !_matchJoined) return;
    // Set before the post, so a second call made before the posted work runs cannot send
    // MatchStarted twice.
    GameStarted = true;
    engine::Ref<MatchCommunicationManager> self = self_;
    engine::MainThread::Post(self, [self] {
        auto* m = self.TryGet();
        if (!m) return;
        engine::log().info("Starting game");
        m->SendMatchStateMessage(MatchMessageType::MatchStarted,
                                 MatchMessageStartMatch(true, m->OwnName(), m->IsHost()));
        std::deque<IncommingMessageState> queued;
        // Swapping into a local empties the queue and lets handlers change it while the older
        // messages are raised in their order of arrival.
        queued.swap(m->_incommingMessages);
        for (const auto& state : queued) m->stateAfterStart.Raise(state);
    });
}

void MatchCommunicationManager::ReceiveMatchStateMessage(const backend::MatchState& state) {
    engine::Ref<MatchCommunicationManager> self = self_;
    engine::MainThread::Post(self, [self, state] {
        if (auto* m = self.TryGet()) m->HandleState(state);
    });
}

void MatchCommunicationManager::HandleState(const backend::MatchState& state) {
    // Messages without a body are dropped, before and after the start.
    if (state.state.empty()) return;
    IncommingMessageState message{state.opCode, state.state};
    if (!GameStarted) {
        _incommingMessages.push_back(std::move(message));
        return;
    }
    stateAfterStart.Raise(message);
}

void MatchCommunicationManager::LogSendError(const std::string& what) {
    engine::log().error("Error while sending match state: {}", what);
}

// Sends to the current MatchId, so a join must have stored it. The catch covers a missing socket
// and a send that throws while being started.
void MatchCommunicationManager::SendBody(std::int64_t opCode, std::string body) {
    try {
        if (!socket) throw std::runtime_error("no socket");
        // Not waited for: a send that fails later goes unseen.
        engine::Forget(socket->SendMatchStateAsync(MatchId, opCode, std::move(body)));
    } catch (const std::exception& e) {
        LogSendError(e.what());
    }
}

// Rejoins by id alone: no host is chosen, and no MatchStarted message is sent because TryStart is
// not used.
engine::Task<void> MatchCommunicationManager::JoinMatchAsyncAgain(std::string matchId) {
    GameStarted = false;
    Detach();
    Players.clear();
    Attach();
    engine::Ref<MatchCommunicationManager> self = self_;
    std::exception_ptr error;
    backend::Match match;
    try {
        if (!socket) throw std::runtime_error("no socket");
        match = co_await socket->JoinMatchAsync(matchId);
    } catch (...) {
        error = std::current_exception();
    }
    auto* me = self.TryGet();
    if (!me) co_return;
    if (error) {
        me->Detach();
        engine::log().error("Couldn't join match: {}", What(error));
        auto* active = engine::SceneManager::GetActiveScene();
        // A failed rejoin goes back to the main menu only from the gameplay scene; elsewhere the
        // player stays where they are.
        if (active && active->name() == kGamePlayScene) {
            engine::SceneManager::LoadScene(kMainMenuScene);
        }
        co_return;
    }
    engine::log().info("Joined match with id: {}; presences count: {}", match.matchId,
                       match.presences.size());
    me->MatchId = match.matchId;
    if (!me->RecordPresences(match.presences)) {
        me->LeaveGame();
        co_return;
    }
    engine::log().info("dobare vasl shod be bazi ");
    me->_matchJoined = true;
    // Opens the gate directly, so state messages from now on are raised at once.
    me->GameStarted = true;
    // The socket and the id are passed along because the scene load may destroy this manager
    // before the request is sent.
    AskForTheBoardOnceLoaded(engine::SceneManager::LoadSceneAsync(kGamePlayScene), me->socket,
                             me->MatchId);
}

void MatchCommunicationManager::AskForTheBoardOnceLoaded(engine::SceneOperationHandle load,
                                                         std::shared_ptr<MatchmakingSocket> socket,
                                                         std::string matchId) {
    // Checked once a frame from the main-thread queue, not from a routine: the load replaces the
    // scenes, and with them a manager that sits in one.
    engine::MainThread::Post([load, socket, matchId] {
        if (!load->isDone()) {
            // Posts itself again until the load is done. Unlike the other posts it is not bound to
            // a manager, and it holds its own share of the socket.
            AskForTheBoardOnceLoaded(load, socket, matchId);
            return;
        }
        try {
            if (!socket) throw std::runtime_error("no socket");
            engine::Forget(socket->SendMatchStateAsync(
                matchId, static_cast<std::int64_t>(MatchMessageType::LoadBoardFromPropertiesToJoin),
                MatchMessageEmpty::ToJson(MatchMessageEmpty())));
        } catch (const std::exception& e) {
            LogSendError(e.what());
        }
    });
}

void MatchCommunicationManager::LeaveGame() {
    // A failed join, a duplicate account and a departing player can all lead here; the flag lets
    // only the first of them start the countdown.
    if (_isLeaving) {
        engine::log().info("Already leaving");
        return;
    }
    _isLeaving = true;
    if (startLeaveCountdown) startLeaveCountdown(kLeaveCountdownSeconds);
}

}  // namespace forest
