#pragma once
// The client's one door to the game server: the backend client, the realtime socket, the session
// and the own account; the login (restore the stored token or authenticate), the re-login before
// server calls, socket recovery, the pause rule, the disconnect, and the account calls.
// Thread-safety: main thread only, except the socket-closed handler (socket thread; touches only
// the atomic retry counter and the main-thread queue) and adding/removing event handlers.
// Lifetime: the client and socket live as long as this object; a pending socket close outlives it.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/ApiTypes.h"
#include "backend/Client.h"
#include "backend/Session.h"
#include "backend/Socket.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Singleton.h"
#include "engine/Task.h"

namespace forest {

enum class AuthenticationResponse { Authenticated = 0, Error = 1, NewAccountCreated = 2 };

// The answer of the socket probe: 0 reconnected, 1 it was still connected, 2 failed.
enum class SocketReconnectResult : int { Connected = 0, AlreadyConnected = 1, Failed = 2 };

class NakamaSessionManager : public engine::Singleton<NakamaSessionManager> {
  public:
    NakamaSessionManager();
    ~NakamaSessionManager() override;

    // Host of the game server, set by the boot flow before login; survives scene loads.
    static std::string serverAdress;
    int _port = 7350;
    bool _erasePlayerPrefsOnStart = false;
    bool _randomUser = false;
    std::string _sufix;

    std::optional<backend::Session> Session;
    std::optional<backend::Account> Account;

    engine::Event<> OnConnectionSuccess;
    engine::Event<> OnNewAccountCreated;
    engine::Event<> OnConnectionFailure;
    engine::Event<> OnDisconnected;

    std::atomic<int> _reConnectCounter{0};
    // Pause and resume stamps, in seconds of the suspend-counting clock.
    double time = 0;
    double timeFocus = 0;
    std::string _deviceId;

    // Received flags of the server data fetchers.
    bool tutorialRecived = false, _chatPackReceived = false, diceReceived = false,
         petReceived = false, randomize = false, suitReceived = false, skinReceived = false,
         vipReceived = false, _ConfigReceived = false, WalletRecived = false, eventRecived = false,
         promotionRecived = false, missionRecived = false;
    double nowTime = 0;  // server time in epoch milliseconds from the configuration reply
    // A server time stamp (epoch ms) still lies ahead of `nowTime`; never while the time is
    // unknown (0: no configuration reply yet).
    bool StillRunning(double untilMs) const { return nowTime > 0 && untilMs > nowTime; }
    std::string ShopABVariant = "ctrl";
    std::string VipABVariant = "ctrl";
    std::string shopKey = "ctrl";
    bool loadMenu = false;

    // Made on first use with the host of that moment; later host changes do not reach it.
    backend::Client& Client();
    std::shared_ptr<backend::Socket> SocketNakama();
    // A session is held and has not expired now. Says nothing about the socket.
    bool IsConnected() const;
    bool IsConnectedSocket() const;
    // The server-address menu's choice, for the next backend client: taken only while no live
    // session is held.
    void SetIp(const std::string& ip);

    // The full login. Single-flight: a call while one runs gets the running one's result.
    engine::Task<AuthenticationResponse> ConnectAsync();
    // The re-login before a server call; never raises.
    engine::Task<bool> AuthenticateAsyncAgain();
    void ConnectToGameError();
    // The operations below run on by themselves; the task they return is for callers that must
    // wait for the end.
    virtual engine::Task<void> GetMyAccount();
    virtual engine::Task<void> GetUserAccount(std::vector<std::string> usernames);

    // Socket side.
    engine::Task<bool> ConnectSocketAsync();
    engine::Task<SocketReconnectResult> ConnectSocketAsyncPing();
    engine::Task<void> ConnectSocketAgain();
    virtual engine::Task<void> Disconnect();
    engine::Task<void> DisconnectAsync();

    // Account calls.
    engine::Task<std::optional<backend::Account>> GetAccountAsync();
    engine::Task<std::optional<backend::Users>> GetAccountAsync(std::vector<std::string> usernames);
    engine::Task<std::optional<backend::User>> GetUserInfoAsync(std::string userId,
                                                                std::string username);
    virtual engine::Task<void> UpdateUserInfoAsync(std::string displayName);
    virtual engine::Task<void> UpdateUserAvatarAsync(std::string avatar);
    virtual engine::Task<void> UpdateUserUsername(std::string username, std::string displayName);
    virtual engine::Task<void> LinkDeviceId();
    void LinkToGoogle();
    // Callable from the sign-in service's thread: the link runs on the main thread, and the task
    // completes with it (never, when this manager is gone before it starts).
    virtual engine::Task<void> CallBackLinkedGoogle();
    void UnLinkToGoogle();
    void LinkToCafeBazaar();
    virtual engine::Task<void> CallBackLinked();
    void UnLinkToCafeBazaar();

    // The post-login load: the player's server-side state and the server-driven configuration
    // in a fixed order, each reply handed to its owner, then the hand-over to the menu. Fails
    // (and the login with it) when an awaited step fails, or when a first pass ends with neither
    // the menu nor the tutorial to hand over to; the boot's retry runs it again, and the steps
    // done before return at once by their received flags.
    virtual engine::Task<void> GetUserData();
    // The tutorial check (step 3 of the load).
    engine::Task<void> Tutorial();
    // The shop and VIP A/B variants, 0.05 s after the load started it.
    engine::Routine CheckConfigAB();

    // Server data fetchers: each writes its status text, returns at once once received, and
    // otherwise requests and hands the reply over; failures are absorbed as each one says.
    engine::Task<void> Config();
    engine::Task<void> GetMission();
    engine::Task<void> GetChatPack();  // the load does not wait for it
    engine::Task<void> GetVip();
    engine::Task<void> GetDic();
    engine::Task<void> GetPet();
    engine::Task<void> GetSuit();
    engine::Task<void> GetSkin();
    engine::Task<void> GetEvent();
    engine::Task<void> GetPromotion();  // the load does not wait for it
    // Re-fetchers, without flag or status text.
    engine::Task<void> GetEventAfterGame();
    engine::Task<void> GetEventClimeVer2();
    engine::Task<void> GetEventAfterGameVer2();
    engine::Task<void> GetMissionAfterReward();
    engine::Task<void> SetNewMission();
    engine::Task<void> GetRandomize();
    engine::Task<void> GetSuitConfig();

    // The last "getGoldResource" and "getVipResource" replies, applied again by the A/B check.
    nlohmann::json encodeResults2;
    nlohmann::json encodeResultsVipPack;
    engine::Ref<engine::GameObject> _suitConfig;

    // An RPC on the current session, the reply parsed as JSON. Throws, naming the RPC id, when
    // there is no session, the request fails or the reply does not parse.
    engine::Task<nlohmann::json> RpcJson(std::string id, std::string payload = {});

    // The probe's answer for the error text of a failed reconnect.
    static SocketReconnectResult ProbeAnswer(const std::string& errorMessage);

  protected:
    // One authentication request: a device id, or a custom id (Google or app-store identity).
    virtual engine::Task<backend::Session> RequestSession(bool device, std::string id);

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    // Replaces the base's destruction step.
    void OnDestroy() override;

  private:
    enum class FetchFailure { HideLoading, Nothing, Log, ErrorNakama };
    // The common fetch: status text (when given), flag test (when given), re-login when lapsed,
    // the body, the flag; a failure runs its action and ends the fetch normally.
    engine::Task<void> Fetch(const char* english, const char* persian, bool* flag,
                             FetchFailure failure, const char* name,
                             std::function<engine::Task<void>()> body);
    engine::Task<void> GetWallet();
    engine::Task<void> RunGetUserData();
    engine::Task<nlohmann::json> ListAll(std::string collection);
    // Writes a fetch's status text into the boot screen's status line.
    void Status(const char* english, const char* persian);
    bool tutorialHandOver_ = false;  // the tutorial check handed over to the tutorial match

    enum class Identity { Device, Google, Cafe };
    struct LoginIdentity {
        Identity kind;
        std::string id;
    };
    Identity ChooseIdentity() const;
    std::string IdentityId(Identity identity) const;
    void GetDeviceId();
    engine::Task<AuthenticationResponse> RunConnect();
    engine::Task<AuthenticationResponse> RestoreTokenAsync();
    engine::Task<AuthenticationResponse> LoginWithIdentity();
    // With no id given, the identity's current one.
    engine::Task<AuthenticationResponse> Authenticate(Identity identity,
                                                      std::optional<std::string> id = {});
    engine::Task<AuthenticationResponse> CreateAccount(Identity identity, std::string id);
    engine::Task<bool> ReLogin(Identity identity, std::optional<std::string> id);
    engine::Task<void> RunUpdate(backend::AccountUpdate update);
    engine::Task<void> RunGetMyAccount();
    engine::Task<void> RunGetUserAccount(std::vector<std::string> usernames);
    engine::Task<void> RunLinkDevice();
    engine::Task<void> RunCallBackLinked(bool google);
    void RememberLinkLogin();
    engine::Task<void> ConnectSocketOnce(const backend::Session& session);
    engine::Routine conectAganie();
    void StoreSessionToken();
    void AttachSocketCheck();
    void DetachSocketCheck();
    void SocketCheck();
    void ShowError(bool nakama);

    std::unique_ptr<backend::Client> client_;
    std::shared_ptr<backend::Socket> socket_;
    struct SocketCheckLink;
    std::shared_ptr<SocketCheckLink> socketCheckLink_;
    engine::EventToken socketCheck_{};
    std::optional<engine::Task<AuthenticationResponse>> connecting_;
    bool pausedSeen_ = false;
    // The stored ids before a link sign-in, put back when the server refuses the link.
    std::string previousGoogleId_;
    std::string previousCafeId_;
    // The login in force when a link sign-in started: a lapsed session logs in again with it,
    // not with the id the sign-in has just stored.
    std::optional<LoginIdentity> linkLogin_;
};

}  // namespace forest
