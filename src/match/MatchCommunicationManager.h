#pragma once
// The peer-hosted match: joins the match the matchmaker formed (or one by id), records its
// presences, picks one player as host by session id, and announces the start once both the join
// has finished and two players are known, handing back the states received before it. Leaving
// starts the in-match menu's countdown once. A scene singleton; the socket's presence and state
// events are handled as main-thread actions, so every field changes on the main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/ApiTypes.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"
#include "engine/Singleton.h"
#include "engine/Task.h"
#include "match/MatchmakingManager.h"

namespace forest {

struct IncommingMessageState {
    std::int64_t opCode = 0;
    std::string message;
};

enum class MatchMessageType : std::int64_t {
    MatchStarted = 0,
    LoadBoardFromPropertiesToJoin = 2011,
};

class MatchCommunicationManager : public engine::Singleton<MatchCommunicationManager> {
  public:
    static constexpr const char* kGamePlayScene = "_GamePlay";
    static constexpr const char* kMainMenuScene = "_MainMenu";
    static constexpr const char* kJoinPreviousRoom = "JoinPreviousRoom";
    static constexpr double kLeaveCountdownSeconds = 60;

    int _playerCount = 2;
    std::vector<backend::UserPresence> Players;
    std::string HostId;
    std::string MatchId;
    bool GameStarted = false;

    std::shared_ptr<MatchmakingSocket> socket;
    // The own user name (the session's); the scene may replace it.
    std::function<std::string()> userName;
    // The in-match menu's leave countdown, given its seconds.
    std::function<void(double seconds)> startLeaveCountdown;
    // What the receive handling is handed from the start on (the queued states first); it
    // changes nothing in this layer.
    engine::Event<const IncommingMessageState&> stateAfterStart;

    engine::Task<void> JoinMatchAsync(backend::MatchmakerMatched found);
    engine::Task<void> JoinMatchAsyncAgain(std::string matchId);
    void LeaveGame();

    template <class T>
    void SendMatchStateMessage(MatchMessageType opCode, const T& record) {
        std::string body;
        try {
            body = T::ToJson(record);
        } catch (const std::exception& e) {
            LogSendError(e.what());
            return;
        }
        SendBody(static_cast<std::int64_t>(opCode), std::move(body));
    }

    bool IsHost() const;
    void OnMatchPresence(const backend::MatchPresenceEvent& presence);
    void ReceiveMatchStateMessage(const backend::MatchState& state);

    bool allPlayersAdded() const { return _allPlayersAdded; }
    bool matchJoined() const { return _matchJoined; }
    bool isLeaving() const { return _isLeaving; }
    const std::deque<IncommingMessageState>& incommingMessages() const {
        return _incommingMessages;
    }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    bool _allPlayersAdded = false;
    bool _matchJoined = false;
    bool _isLeaving = false;
    std::deque<IncommingMessageState> _incommingMessages;

    std::string OwnName() const;
    void ChooseHost(const std::vector<backend::MatchmakerUser>& users);
    bool RecordPresences(const std::vector<backend::UserPresence>& presences);
    void AddPresence(const backend::UserPresence& presence);
    void TryStart();
    void Attach();
    void Detach();
    void SendBody(std::int64_t opCode, std::string body);
    static void LogSendError(const std::string& what);
    void HandlePresence(const backend::MatchPresenceEvent& presence);
    void HandleState(const backend::MatchState& state);
    static void AskForTheBoardOnceLoaded(engine::SceneOperationHandle load,
                                         std::shared_ptr<MatchmakingSocket> socket,
                                         std::string matchId);

    std::shared_ptr<MatchmakingSocket> attached_;
    engine::EventToken presenceToken_, stateToken_;
    engine::Ref<MatchCommunicationManager> self_;
};

}  // namespace forest
