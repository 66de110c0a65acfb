#pragma once
// NakamaManager: the online match hub, one scene object reached through its static `Inst`.
// This file holds the match connection (socket and current match), the match-state send
// operations, the receive hand-off onto the main thread and the avatar helpers.
//
// Threads: everything is main-thread only except GetEvenet, which the socket calls on its IO
// thread. A received state is queued with a weak handle to the hub, so states still queued when
// the hub is destroyed (scene reload) are dropped without touching it. A pending send holds only
// the socket and the match id, never the hub.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/ApiTypes.h"
#include "backend/Socket.h"
#include "core/GamePorts.h"
#include "engine/AudioSource.h"
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"
#include "engine/Task.h"
#include "match/MatchStateSocket.h"

namespace forest {

class NakamaManager : public engine::Behaviour, public MatchHubLink {
  public:
    // The hub of the loaded scene, set when it starts; reads null once it is destroyed.
    // Assigned on the main thread only.
    static engine::Ref<NakamaManager> Inst;

    NakamaManager();
    ~NakamaManager() override;

    // ---- match connection -----------------------------------------------------------------
    // Handed over by the session manager; a live subscription moves to the new socket.
    void SetSocket(std::shared_ptr<MatchStateSocket> socket);
    // The session manager's socket; null clears it.
    void SetSocket(std::shared_ptr<backend::Socket> socket);
    const std::shared_ptr<MatchStateSocket>& socket() const { return socket_; }

    // The joined match; its id addresses every send. Set by the join and rejoin, cleared when
    // the match is left.
    std::optional<backend::Match> match;

    // ---- match-state sends ----------------------------------------------------------------
    // Serialise `record` at once on the caller's thread and send it with `opCode` on the current
    // match. The task never faults: it yields true when the state went out, and false (after
    // logging "Error while sending match state: " and the reason) when there is no socket or
    // match, or the send failed. Nothing is retried.
    template <class T>
    engine::Task<bool> SendMatchStateMessage(std::int64_t opCode, const T& record) {
        return SendBody(socket_, CurrentMatchId(), opCode, T::ToJson(record));
    }
    // The in-match chat's send (ops 20 to 23); the same operation.
    template <class T>
    engine::Task<bool> SendMatchStateEmoji(std::int64_t opCode, const T& record) {
        return SendBody(socket_, CurrentMatchId(), opCode, T::ToJson(record));
    }

    // ---- receive hand-off -----------------------------------------------------------------
    // Attaches GetEvenet to the socket's received-state event after removing any earlier
    // subscription, so it is never attached twice. Called on joining and rejoining a match.
    void SubscribeMatchStates();
    // Called on leaving, on cancelling the search and at destruction. Safe to repeat.
    void UnsubscribeMatchStates();
    bool IsSubscribedToMatchStates() const { return static_cast<bool>(subscription_); }

    // Socket thread: queues the state for GetEvenetExecutedOnTheMainThread and does nothing else.
    void GetEvenet(const backend::MatchState& state);

    // Main thread, one state at a time in arrival order: the dispatcher's entry point.
    virtual void GetEvenetExecutedOnTheMainThread(const backend::MatchState& state);

    // ---- avatar helpers (no instance needed) ----------------------------------------------
    // The catalogue address of the avatar's body sprite: `url` itself when it has two or more
    // characters, otherwise (or when missing) "BoyJean".
    static std::string ChacraterString(const std::optional<std::string>& url);
    // One of "Red", "Blue", "Yellow", "Green", "Purple", "Black": a one-character code "0".."5"
    // picks by digit; a longer text gives the first of those words (in that order) it contains,
    // case-sensitively; anything else gives "Red".
    static std::string ChacraterNumber(const std::optional<std::string>& url);
    // Loads the sprite at address `names` from the asset catalogue and puts it on the target;
    // an unknown address leaves the target with no sprite. When several loads target one
    // object, only the most recently requested one sets its sprite, whichever finishes last.
    // Failures stay in the returned task; callers need not wait on it.
    static engine::Task<void> Load(engine::Ref<engine::Image> image, std::string names);
    static engine::Task<void> Load(engine::Ref<engine::SpriteRenderer> image, std::string names);

    // Where Load gets its sprites: the asset catalogue, unless a test puts another source here
    // (an empty function restores the catalogue). Main thread only.
    using SpriteSource = std::function<engine::Task<engine::SpritePtr>(const std::string&)>;
    static void SetSpriteSource(SpriteSource source);

    // ---- session, lobby and seat links ------------------------------------------------------
    // What the session manager, the boot flow and the menu reach of the match hub, through the
    // MatchHubLink port. The reconnect ladder probes the socket once and, unless that failed,
    // hides the connection-problem sign; the rejoin does nothing.
    bool imInGame = false;                       // a match is being played
    bool winnerMan = false;                      // the local player has won the current match
    bool loserMan = false;                       // the local player has lost the current match
    engine::Ref<engine::GameObject> wifiStatus;  // the connection-problem sign
    engine::Ref<engine::GameObject> error;       // the hub's disconnect panel
    engine::Ref<engine::AudioSource> menuMusic;
    std::map<std::string, int> Pos;                             // user name to seat
    std::vector<engine::Ref<engine::GameObject>> avatarInGame;  // player panels by seat
    std::vector<engine::Ref<engine::GameObject>> allPlayer;     // pawns by seat

    void ShowDisconectPage() override;
    engine::Task<void> ConnectSocketAgain() override;
    void ConectedAgin() override;

    bool InGame() const override { return imInGame; }
    bool MatchDecided() const override { return winnerMan || loserMan; }
    void ShowWifiStatus() override;
    void ShowHubError() override;
    void PlayMenuMusic() override;
    // By `Pos`: the panel's Profile and its AvatarSet, and the pawn's PlayerFace.
    void PlaceSeats(const backend::Users& users) override;

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    std::optional<std::string> CurrentMatchId() const;
    static engine::Task<bool> SendBody(std::shared_ptr<MatchStateSocket> socket,
                                       std::optional<std::string> matchId, std::int64_t opCode,
                                       std::string body);
    static void HandOff(const engine::Ref<NakamaManager>& hub, const backend::MatchState& state);

    std::shared_ptr<MatchStateSocket> socket_;
    // The socket the subscription was made on, so it is removed from the right event.
    std::shared_ptr<MatchStateSocket> subscribedSocket_;
    engine::EventToken subscription_;
    // Weak handle to this hub, made at construction; the socket thread only copies it.
    engine::Ref<NakamaManager> self_;
};

}  // namespace forest
