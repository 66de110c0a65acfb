#pragma once
// The client's one door to the game server: the backend client, the realtime socket, the session
// and the own account; the login (restore the stored token or authenticate), the re-login before
// server calls, socket recovery, the pause rule, the disconnect, and the account calls.
// Thread-safety: main thread only, except the socket-closed handler (socket thread; touches only
// the atomic retry counter and the main-thread queue) and adding/removing event handlers.
// Lifetime: the client and socket live as long as this object; a pending socket close outlives it.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/ApiTypes.h"
#include "backend/Client.h"
#include "backend/Session.h"
#include "backend/Socket.h"
#include "engine/Event.h"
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

    // The step after a login: marks `loadMenu` and hands the boot screen over to the menu.
    virtual engine::Task<void> GetUserData();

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
