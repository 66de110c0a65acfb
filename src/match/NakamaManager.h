#pragma once
// NakamaManager: the online match hub, one scene object reached through its static `Inst`.
// This file holds the match connection (socket and current match), the match-state send
// operations, the receive hand-off onto the main thread and the avatar helpers.
//
// Threads: everything is main-thread only except GetEvenet, which the socket calls on its IO
// thread. A received state is queued with a weak handle to the hub, so states still queued when
// the hub is destroyed (scene reload) are dropped without touching it. A pending send holds only
// the socket and the match id, never the hub.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include "backend/ApiTypes.h"
#include "backend/Socket.h"
#include "core/GamePorts.h"
#include "engine/AudioSource.h"
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Selectable.h"
#include "engine/SpriteRenderer.h"
#include "engine/Task.h"
#include "engine/Text.h"
#include "match/EndGameHandler.h"
#include "match/MatchCoreLink.h"
#include "match/MatchFieldsPatch.h"
#include "match/MatchMakerHandler.h"
#include "match/MatchPorts.h"
#include "match/MatchStateSocket.h"
#include "match/MatchmakingPorts.h"

namespace forest {

// The board's objects the hub drives (the board headers stay out of the hub's users).
class move;
class ClientMove;
class Key;
class CardManager;
class RankInGameManager;
class PlayerFace;
class Profile;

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
    // A body already in its wire text (the board's move record); the same operation.
    engine::Task<bool> SendMatchStateText(std::int64_t opCode, std::string body) {
        return SendBody(socket_, CurrentMatchId(), opCode, std::move(body));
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
    // MatchHubLink port.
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

    // ---- links wired by the scene -----------------------------------------------------------
    MatchCoreLink core;
    // Never null: the do-nothing ports until the scene sets its own.
    void SetPorts(std::shared_ptr<MatchPorts> ports);
    MatchPorts& ports() const { return *ports_; }

    // ---- match state --------------------------------------------------------------------------
    bool imInGame = false;          // a match is running on this client
    bool matchMaking = false;       // a search is running
    bool matchMakerTicket = false;  // a match was found for the search
    bool opponentReady = false;
    bool winnerMan = false;         // this player's win has been shown
    bool loserMan = false;          // this player's loss or removal has been shown
    bool RateBool = false;          // the server status allows the rating prompt
    int counterError = 0;           // failed reconnect probes in a row
    std::string _table;             // table id of the current match
    std::string matchmakerMatched;  // id of the current match
    std::string serverStatusString;

    // Seat tables, one entry per seat of the current match (own entries of allPlayer,
    // allPlayerChat and playerTikInGame stay empty).
    std::map<std::string, int> Pos;                              // user name to seat
    std::vector<engine::Ref<engine::GameObject>> allPlayer;      // pawns by seat
    std::vector<engine::Ref<engine::GameObject>> allPlayerChat;  // chat bubbles' pawns by seat
    std::vector<int> positionId;                                 // tile id of each seat's pawn
    std::vector<engine::Ref<engine::GameObject>> avatarInGame;   // player panels by seat
    std::vector<engine::Ref<objectTrue>> playerTikInGame;        // tick rows by seat
    std::vector<engine::Ref<engine::GameObject>> allPlayerFace;  // the other seats' pawns
    int mypos = 0;

    // Scene pools, the n-th other seat taking the n-th entry: pawns (each with a ClientMove and
    // a PlayerFace, its panel being its ClientMove's profile), tick rows, panels.
    std::vector<engine::Ref<engine::GameObject>> player;
    std::vector<engine::Ref<objectTrue>> playerTik;
    std::vector<engine::Ref<engine::GameObject>> avatars;
    engine::Ref<engine::GameObject> myAvatar;

    // Board and in-match view.
    engine::Ref<move> moveController;  // the own turn controller
    engine::Ref<Key> keyOnline;
    engine::Ref<CardManager> cardOnline;
    engine::Ref<RankInGameManager> rankInGame;
    int onlineTileCount = 0;  // tiles of the online board (`onlinePath`)
    // Hears the names of the fields after each write of the shared match fields (a log).
    std::function<void(const std::string& fields)> matchFieldsApplied;
    // Hears each call the hub makes on the board's objects, as "<Type>(<object>).<call>", just
    // before it is made (a log).
    std::function<void(const std::string& call)> boardCalled;

    // Result panels and match screens.
    engine::Ref<EndGameHandler> wining1, wining2, wining3, winingEvent, loser;
    engine::Ref<engine::GameObject> exit;
    engine::Ref<engine::GameObject> game, menu, matchMakeMenu, canceling, returnToGame;
    engine::Ref<engine::Selectable> backButton;
    engine::Ref<engine::GameObject> wifiStatus;  // the connection-problem sign
    engine::Ref<engine::GameObject> error;       // the hub's disconnect panel
    engine::Ref<engine::GameObject> serverOff, serverBackUp;
    engine::Ref<engine::AudioSource> menuMusic;
    engine::Ref<engine::Text> timerMatchMake;
    engine::Ref<engine::GameObject> Magnify;

    // ---- dispatcher ---------------------------------------------------------------------------
    // Shows `count` ticks on the seat's row (the whole row when it has fewer) and the count.
    void TrueAnswer(int seat, int count);
    // Marks the seat as having left, on the main thread.
    void RemovePlayer(int seat);
    engine::Task<void> remove(int seat);
    // Puts one player back as the server reports it after a rejoin.
    void SetUserBackToGAame(const std::string& user, int trueAnswers, int turnPass, int tile,
                            int exitMark);

    // ---- results --------------------------------------------------------------------------
    void SetWin();
    void winAddtrace();
    void lossAddtrace();

    // ---- rejoin, ladder, leaving ------------------------------------------------------------
    engine::Routine TryAgain();
    engine::Task<void> ConectedAginInGame();
    engine::Task<void> JoinMatchAgineInGame(std::string matchId);
    engine::Task<void> JoinMatchAgin(std::string matchId);
    void SearchLostToMenu();
    bool RejoinFailed(const std::string& message);
    engine::Task<void> JoinAgain(const std::string& matchId);
    void CloseError();
    void LeaveMatch();
    engine::Task<void> LeaveMatchServer();
    engine::Task<void> ExitGame();
    engine::Task<void> RemoveMatchMakeSend();
    engine::Task<void> RemoveMatchMakeFromServer();
    void ShowMainMenu();
    void ResetNakama();
    // Controls a scene may bind.
    void Disconect();
    void SetNameConect();
    void SetStatusServer(std::string text) { serverStatusString = std::move(text); }
    void CustomMessage();
    void OpponentDis();
    engine::Routine OpponentDisExecutedOnTheMainThread();

    // ==== matchmaking: status check, starts, join, waiting-room roster ====================
    // The server calls of the searches: login test, re-login and an RPC whose reply is parsed
    // as JSON. FromSession reaches the live session manager at each call.
    struct MatchmakingServer {
        std::function<bool()> isConnected;
        std::function<engine::Task<bool>()> reLogin;
        std::function<engine::Task<nlohmann::json>(std::string id, std::string payload)> rpc;
        std::function<bool()> isConnectedSocket;
        std::function<engine::Task<bool>()> connectSocket;
        std::function<std::string()> ownUserId;
        // The backend's users with one user name; no connection check first.
        std::function<engine::Task<std::optional<backend::Users>>(std::string username)> users;
        std::function<std::optional<backend::Account>()> account;  // the own account
        std::function<double()> nowTime;  // server time in epoch ms; 0 while unknown
        static MatchmakingServer FromSession();
    };
    MatchmakingServer server = MatchmakingServer::FromSession();
    // Never null: the do-nothing ports until the scene sets its own.
    void SetMatchmakingPorts(std::shared_ptr<MatchmakingPorts> ports);
    MatchmakingPorts& matchmakingPorts() const { return *matchmakingPorts_; }

    // Status check, then the ordinary, event or friends start; each returns at once.
    void MatchMaker(std::string table);
    void MatchMakerEvent(std::string table);
    void MatchMakerFriends(std::string table);
    // A party member joins the host's match; false when refused.
    engine::Task<bool> JoinToFriendsMatch(std::string matchId);

    // Wait estimates in seconds from the online counts.
    static int WaitEstimate(int onlineCount);
    int TimerMatchMake2() const;
    int TimerMatchMake4() const { return TimerMatchMake2(); }
    int TimerMatchMake6() const { return TimerMatchMake2(); }
    int TimerMatchMakeEvent() const;
    // "estimated time: " text or its Persian form for the current language.
    static std::string WaitText(int seconds);

    // Posted: the own name and avatar on the menu and in the current room view's own slot.
    void SetStatus();
    const std::string& HostId() const { return hostId_; }
    bool IsHost() const;

    bool StartedMatchMaker = false;  // a status check is in flight
    int _timerMatch = 0;             // wait estimate of the current search
    bool imReady = false;            // the ready record went out
    bool serverStatus = false;       // the own name and avatar are shown
    bool BotStatus = false;
    std::array<engine::Ref<MatchMakerHandler>, 3> room;  // views for 2, 4 and 6 players
    engine::Ref<MatchMakerHandler> currentRoom;
    engine::Ref<engine::RtlText> myName;
    engine::Ref<SeatAvatar> myAvatarSet;  // the menu avatar's picture
    // Presences of the current match; a bot seat holds none.
    std::vector<std::optional<backend::UserPresence>> ConnectedOpponents;

    // Waiting-room roster. OnMatchPresence may run on the socket's thread: it posts the whole
    // event as one main-thread action, so the roster and the slots change only there, in order.
    void OnMatchPresence(const backend::MatchPresenceEvent& presence);
    // Posts the filling of the lowest free slot of the current room view; any thread.
    engine::Task<void> AddPlayerPlayer(std::string name);
    // Posts the freeing of slot `i`; any thread.
    void RemovePlayerPlayer(int i);
    // Every opponent pawn and avatar hidden. Main thread.
    void removeAll();

    // Match start hand-over (each posted): back button locked; the board 2 s later.
    void DeActiveBack();
    void SetStartGame();
    // Stores the match id and sends the ready record once.
    void SetJoinGame();

    static constexpr const char* kCityRewardKey = "cityReward";
    // ==== end of matchmaking ==================================================================

    // The stored-settings key of the remembered match id.
    static constexpr const char* kMatchmakerMatchedKey = "MatchmakerMatched";

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    std::optional<std::string> CurrentMatchId() const;
    static engine::Task<bool> SendBody(std::shared_ptr<MatchStateSocket> socket,
                                       std::optional<std::string> matchId, std::int64_t opCode,
                                       std::string body);
    static void HandOff(const engine::Ref<NakamaManager>& hub, const backend::MatchState& state);

    // Dispatcher steps (each throws to end its state's handling).
    std::string Own() const;
    bool IsOwn(const std::optional<std::string>& name) const;
    int SeatOf(const std::string& name) const;
    engine::GameObject& PawnOf(const std::string& name) const;
    ClientMove& ClientOf(const std::string& name) const;
    move& Move() const;
    // Tells boardCalled of a call on a board object; `call` only runs when someone listens.
    template <class F>
    void Heard(const char* type, const engine::Behaviour& target, F&& call) const {
        if (boardCalled)
            boardCalled(std::string(type) + "(" + target.gameObject()->name() + ")." +
                        std::string(call()));
    }
    void Send(std::int64_t opCode);
    // The shared match fields of the scene's GameManager (empty when it has none), and their one
    // write path: the patch onto them as a SetMatchFields command.
    const MatchState& Fields() const;
    void ApplyFields(const MatchFieldsPatch& patch);
    void BuildSeatTables(const std::vector<std::string>& seats, bool showPawns);
    void DressSeats(const std::array<const std::optional<std::string>*, 6>& skins);
    // The own seat's panel name and avatar and the own pawn's picture, from the own account.
    void PlaceOwnSeat();
    void KickLabels(engine::GameObject& pawn);
    // Board calls the handlers share, each told to boardCalled first.
    void SetCharacterText(PlayerFace& face, const std::string& label);
    void SetTextInfo(Profile& panel, const std::string& label);
    void KickFromRank(const std::string& user);
    void ExitFromRank(const std::string& user);
    void OwnTurnPass(move& controller, int turnPass);
    void OwnGoToStart(move& controller);
    void OffUi();
    void StartSeatRoll(int dice1, int dice2, bool botPlayer, std::vector<int> memories,
                       const std::string& turn);
    void StartBoard(bool rejoin);
    void ResetBoard();
    void ShowOutTree();
    enum class TurnKind { Turn, TurnWithBots, Kicked };  // ops 3, 35, 666
    void PassTurn(const std::string& sender, bool own, int turnPass, TurnKind kind);
    void StartTurn(const std::string& turn, int dice1, int dice2, bool botPlayer,
                   std::vector<int> memories);
    void OnStart(const std::string& body);
    void OnMove(const std::string& body);
    void OnTurn(const std::string& body);
    void OnTurnWithBots(const std::string& body);
    void OnKicked(const std::string& body);
    void OnBotTurn(const std::string& body);
    void OnGuess(const std::string& body, bool mayBeBot);
    void OnChat(std::int64_t opCode, const std::string& body);
    void OnPlayerLeft(const std::string& body);
    void OnBotInfo(const std::string& body);
    void OnResult(const std::string& body);
    void OnPlaces(const std::string& body);
    void OnEventResult(const std::string& body);
    void OnBackToGame(const std::string& body);
    void OnResync(const std::string& body);
    void ResumeTurn(const std::optional<std::string>& turn, int dice1, int dice2, int turnTime,
                    const std::optional<std::string>& botUserHandle, std::vector<int> memoriesBot);
    void ShowWin(EndGameHandler* panel, int reward, bool doubleButton);
    void ShowLoss(int reward);
    void RatingPrompt();
    void ReturnToMenu();
    void Subscribe();
    void Unsubscribe();

    // ==== matchmaking (private) ===============================================================
    enum class StartKind { Ordinary, Event, Friends };
    void StatusCheck(std::string table, StartKind kind);
    engine::Task<void> RunStatusCheck(std::string table, StartKind kind);
    engine::Task<void> CallBackServerStatus(nlohmann::json reply, std::string table,
                                            StartKind kind);
    engine::Task<bool> StartMatchmakerAsync(std::string mode);
    engine::Task<bool> StartMatchmakerEventAsync(std::string mode);
    engine::Task<bool> StartMatchmakerFriendsAsync(std::string mode);
    engine::Task<void> JoinMatch(std::string matched);
    // Searches only: every room view hidden, `_timerMatch` 0, no current room view.
    void ClearRooms();
    void ShowRoom(std::size_t index);
    bool HasFee(int slot);
    void ShowSearchScreen();
    void StartFailed(const std::string& why);
    // The start call (logging in again first if the session lapsed): the match id it answered, or
    // none after the start-failure path ran. `logReply` logs the reply (the event start does).
    engine::Task<std::optional<std::string>> RequestStart(const char* rpc, std::string payload,
                                                          bool logReply);
    void ChooseHost(const std::vector<backend::UserPresence>& matched);
    void HandlePresence(const backend::MatchPresenceEvent& presence);
    engine::Task<void> FillSlot(std::string name);
    void FreeSlot(int i);
    engine::Routine StartGameScene();
    void StartGame();
    // The socket the presence handler was attached to.
    std::shared_ptr<MatchStateSocket> presenceSocket_;
    engine::EventToken presenceSubscription_;
    void SubscribePresences();
    void UnsubscribePresences();
    std::shared_ptr<MatchmakingPorts> matchmakingPorts_ = std::make_shared<MatchmakingPorts>();
    std::string hostId_;
    // ==== end of matchmaking (private) =======================================================

    std::shared_ptr<MatchPorts> ports_ = std::make_shared<MatchPorts>();
    bool matchPlayed_ = false;  // a match ran on this client since the last return to the menu

    std::shared_ptr<MatchStateSocket> socket_;
    // The socket the subscription was made on, so it is removed from the right event.
    std::shared_ptr<MatchStateSocket> subscribedSocket_;
    engine::EventToken subscription_;
    // Weak handle to this hub, made at construction; the socket thread only copies it.
    engine::Ref<NakamaManager> self_;

    // ==== developer operations (NakamaManagerDev.cpp) ===========================================
  public:
    // For developer controls only; results go to the log. Each starts on the main thread and
    // returns at once; a failed server call ends it with an error in the log.
    void ListTournaments();
    void JoinTournament();
    void WriteTournamentRecord();
    void ListTournamentRecords();
    void CreateTournament();
    void DeleteTournament();
    // Logs in again when the session lapsed, then runs the player search for a fixed name; its
    // failures are dropped.
    void castumRPC();
    void MyListener(bool isInternetAvailable);
    // "x y|x y|...": one point per entry; an entry that is not two numbers is (0, 0).
    static std::vector<engine::Vector2> DeserializeVector3Array(const std::string& aData);
    // The create call's payload as sent (its repeated key and trailing spaces included).
    static const char* const kCreateTournamentPayload;
    // ==== end of developer operations ============================================================
};

}  // namespace forest
