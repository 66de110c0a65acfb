/*
 * Logs the player in, holds the session, the account and the realtime socket, and restores them
 * after a loss. ConnectAsync reuses the stored token or authenticates with a Google, Cafe or
 * device id, reads the account, connects the socket and, for a login that ends as Authenticated,
 * starts the data load. A closed socket is reported from its own thread through a locked link and
 * handled on the main thread. Account updates and linking work on the same Session and Account,
 * and log in again first when the session has lapsed.
 */
#include "core/NakamaSessionManager.h"

#include <array>
#include <cctype>
#include <memory>
#include <mutex>
#include <random>
#include <string_view>

#include "backend/ApiError.h"
#include "backend/TransportError.h"
#include "core/AvatarAddress.h"
#include "core/CafeBazaarEventListener.h"
#include "core/GamePorts.h"
#include "core/SigninSampleScript.h"
#include "core/configGame.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Prefs.h"
#include "engine/Routine.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "platform/Device.h"

namespace forest {

// Overrides the host from the settings when not empty. It is read when Client() builds the client,
// so it has to be set before the first use of the client.
std::string NakamaSessionManager::serverAdress;

namespace {

constexpr const char* kTokenKey = "nakama.authToken";
constexpr const char* kDeviceKey = "nakama.deviceId";

// How a socket refuses a connect while it is connected: this client's socket, and the wording of
// other socket stacks. The probe answers "still connected" for either.
constexpr std::array<std::string_view, 2> kAlreadyConnectedRefusals{
    "Socket is already connected", "A connect request was made on an already connected socket"};

// A fire-and-forget operation: its failure is logged, and its task goes to callers that wait.
engine::Task<void> Started(engine::Task<void> operation) {
    engine::Forget(operation);
    return operation;
}

bool IsBlank(const std::string& s) {
    // isspace is undefined for negative values, hence the unsigned char. An empty text counts as
    // blank too.
    for (unsigned char c : s) {
        if (!std::isspace(c)) return false;
    }
    return true;
}

void ShowObject(const engine::Ref<engine::GameObject>& object) {
    if (object) object->SetActive(true);
}

}  // namespace

// The socket thread reaches the manager through this, under a lock, so a handler raised while
// the manager is being destroyed never touches freed memory.
struct NakamaSessionManager::SocketCheckLink {
    std::mutex mutex;
    // Null once the manager is gone; read and written under the mutex.
    NakamaSessionManager* owner = nullptr;
};

NakamaSessionManager::NakamaSessionManager() {
    _port = engine::Settings::Current().Get(backend::ClientOptions::kPortSetting);
    // Shared ownership lets a socket handler hold the link after the manager has been destroyed.
    socketCheckLink_ = std::make_shared<SocketCheckLink>();
    socketCheckLink_->owner = this;
    OnConnectionSuccess.Add([] { engine::log().info(">> Connection Success"); });
    OnNewAccountCreated.Add([] { engine::log().info(">> New Account Created"); });
    OnConnectionFailure.Add([] {
        engine::log().info(">> Connection Error");
        // The hub is looked up when the event is raised, so the page goes to whichever hub exists
        // at that moment, or nowhere.
        if (auto* hub = GamePorts::MatchHub()) hub->ShowDisconectPage();
    });
    OnDisconnected.Add([] {
        engine::log().info(">> Disconnected");
        if (auto* hub = GamePorts::MatchHub()) hub->ShowDisconectPage();
    });
}

NakamaSessionManager::~NakamaSessionManager() {
    // Waits for a handler that is running on the socket thread right now. Handlers that come later
    // find a null owner and do nothing.
    std::lock_guard lock(socketCheckLink_->mutex);
    socketCheckLink_->owner = nullptr;
}

// ---- client, socket, state ------------------------------------------------------------------

backend::Client& NakamaSessionManager::Client() {
    // Built on first use and then kept, so the host and port are fixed from that moment on.
    if (!client_) {
        auto options = backend::ClientOptions::FromSettings(engine::Settings::Current());
        if (!serverAdress.empty()) options.host = serverAdress;
        options.port = static_cast<std::uint16_t>(_port);
        client_ = std::make_unique<backend::Client>(options);
    }
    return *client_;
}

std::shared_ptr<backend::Socket> NakamaSessionManager::SocketNakama() {
    // One socket object serves all connects and reconnects; ConnectSocketOnce closes and reopens
    // it. Callers share ownership, so it stays alive while they use it.
    if (!socket_) {
        socket_ =
            Client().NewSocket(backend::SocketOptions::FromSettings(engine::Settings::Current()));
    }
    return socket_;
}

bool NakamaSessionManager::IsConnected() const {
    // This is about the login only: a session that exists and has not expired. The state of the
    // socket is answered by IsConnectedSocket().
    return Session && !Session->IsExpired(engine::Time::UtcNow());
}

void NakamaSessionManager::SetIp(const std::string& ip) {
    // Ignored while a valid session exists, since that session belongs to the current server.
    if (IsConnected()) return;
    serverAdress = ip;
}

bool NakamaSessionManager::IsConnectedSocket() const {
    return socket_ && socket_->IsConnected();
}

void NakamaSessionManager::Start() {
    platform::Device::SetNeverSleep(true);
    // Forgetting the token and the device id makes the next login start without either. It must
    // happen before GetDeviceId, which would otherwise pick up the stored id.
    if (_erasePlayerPrefsOnStart) {
        engine::Prefs::SetString(kTokenKey, "");
        engine::Prefs::SetString(kDeviceKey, "");
    }
    GetDeviceId();
}

void NakamaSessionManager::GetDeviceId() {
    // The id is taken from memory, then from the stored settings, then from the device, and the
    // last is stored for later starts. The stored copy comes before the device's own answer, so
    // the login keeps its id even if that answer changes.
    if (!_deviceId.empty()) return;
    _deviceId = engine::Prefs::GetString(kDeviceKey, "");
    if (!IsBlank(_deviceId)) return;
    _deviceId = platform::Device::UniqueIdentifier();
    engine::Prefs::SetString(kDeviceKey, _deviceId);
    if (_randomUser) {
        std::random_device rd;
        std::uniform_int_distribution<int> pick(0, 1111110);
        _deviceId += _sufix + std::to_string(pick(rd));
    }
}

engine::Task<backend::Session> NakamaSessionManager::RequestSession(bool device, std::string id) {
    // Only the device id has a request of its own; Google and Cafe ids both log in as custom ids.
    if (device) return Client().AuthenticateDeviceAsync(id, "", true);
    return Client().AuthenticateCustomAsync(id, "", true);
}

std::string NakamaSessionManager::IdentityId(Identity identity) const {
    switch (identity) {
        case Identity::Google:
            return engine::Prefs::GetString("GoogleId", "");
        case Identity::Cafe:
            return engine::Prefs::GetString("CafeId", "");
        case Identity::Device:
            break;
    }
    // Empty until GetDeviceId() has run, so callers run it first for the device identity.
    return _deviceId;
}

// Google goes before Cafe, and the device id is the fallback. With both a GoogleId and a CafeId
// stored, the login uses Google.
NakamaSessionManager::Identity NakamaSessionManager::ChooseIdentity() const {
    if (!engine::Prefs::GetString("GoogleId", "").empty()) return Identity::Google;
    if (!engine::Prefs::GetString("CafeId", "").empty()) return Identity::Cafe;
    return Identity::Device;
}

void NakamaSessionManager::StoreSessionToken() {
    if (!Session) {
        engine::log().warn("Session is null; cannot store in player prefs");
        return;
    }
    engine::Prefs::SetString(kTokenKey, Session->AuthToken());
}

// ---- login -----------------------------------------------------------------------------------

engine::Task<AuthenticationResponse> NakamaSessionManager::ConnectAsync() {
    // Two logins at once would write Session and Account in turn and run the load twice.
    if (connecting_ && !connecting_->IsCompleted()) return *connecting_;
    // The task is kept so that a second caller gets the same login and result. Once it has
    // completed, the next call starts a new one.
    connecting_ = RunConnect();
    return *connecting_;
}

engine::Task<AuthenticationResponse> NakamaSessionManager::RunConnect() {
    auto r = co_await RestoreTokenAsync();
    // Only Authenticated runs the load here; NewAccountCreated and Error go straight back to the
    // caller.
    if (r == AuthenticationResponse::Authenticated) {
        // Rethrows when the load stops, so the success event below is not raised and the waiting
        // caller gets the exception.
        co_await GetUserData();
        // A stored match means the player left in the middle of one; the hub is told after the
        // data has been loaded.
        if (!engine::Prefs::GetString("MatchmakerMatched", "").empty()) {
            if (auto* hub = GamePorts::MatchHub()) hub->ConectedAgin();
        }
        OnConnectionSuccess.Raise();
    }
    co_return r;
}

// Tries the stored token first and falls back to a full login when it is blank, unreadable or
// expired, or when the account cannot be read with it.
engine::Task<AuthenticationResponse> NakamaSessionManager::RestoreTokenAsync() {
    std::string token = engine::Prefs::GetString(kTokenKey, "");
    if (IsBlank(token)) co_return co_await LoginWithIdentity();

    // Remembered in a flag because C++ does not allow co_await inside a catch block; the new login
    // has to wait until after it.
    bool restored = false;
    try {
        Session = backend::Session::Restore(token);
        restored = true;
    } catch (const std::exception& e) {
        // A token that cannot be read would otherwise fail every start: drop it, log in afresh.
        engine::log().warn("Stored session token could not be read ({}); logging in again",
                           e.what());
        engine::Prefs::SetString(kTokenKey, "");
    }
    // The order of the test matters: if the restore failed, Session may be empty and must not be
    // dereferenced.
    if (!restored || Session->IsExpired(engine::Time::UtcNow())) {
        co_return co_await LoginWithIdentity();
    }

    Account = co_await GetAccountAsync();
    // The token looked valid here but gave no account, so log in from the start.
    if (!Account) co_return co_await LoginWithIdentity();

    bool ok = co_await ConnectSocketAsync();
    // Session and Account stay set on this path, and ConnectSocketAsync has already planned
    // another try.
    if (!ok) co_return AuthenticationResponse::Error;
    engine::log().info("Session restored with token:");
    co_return AuthenticationResponse::Authenticated;
}

// Full login in a fixed order: authenticate, read the account, connect the socket. An error in any
// step ends it.
engine::Task<AuthenticationResponse> NakamaSessionManager::LoginWithIdentity() {
    auto r = co_await Authenticate(ChooseIdentity());
    if (r == AuthenticationResponse::Error) co_return r;
    Account = co_await GetAccountAsync();
    if (!Account) co_return AuthenticationResponse::Error;
    bool ok = co_await ConnectSocketAsync();
    if (!ok) co_return AuthenticationResponse::Error;
    // Stored last, so a login that broke off halfway does not leave its token for the next start.
    StoreSessionToken();
    co_return r;
}

// Gets a session for one identity and touches neither Account nor the socket. A caller may pass an
// id to use instead of the stored one, as the linking code does after the sign-in has replaced it.
engine::Task<AuthenticationResponse> NakamaSessionManager::Authenticate(
    Identity identity, std::optional<std::string> id) {
    // Makes sure _deviceId is filled before IdentityId reads it.
    if (identity == Identity::Device) GetDeviceId();
    if (!id) id = IdentityId(identity);
    // Set in the handler and acted on after it, since co_await is not allowed inside a catch
    // block.
    bool notFound = false;
    std::string failure;
    try {
        auto session = co_await RequestSession(identity == Identity::Device, *id);
        Session = session;
        if (identity == Identity::Device) engine::log().info("Device authenticated with token:");
        co_return AuthenticationResponse::Authenticated;
    } catch (const backend::ApiError& e) {
        // 404 means that the server knows no such user, which leads to CreateAccount. Any other
        // status ends as Error.
        if (e.StatusCode() == 404) {
            notFound = true;
            // A failed Google login leaves no log line here; the caller sees it in the returned
            // value.
            if (identity != Identity::Google) {
                engine::log().info(
                    "Couldn't find DeviceId in database, creating new user; message: {}", e.what());
            }
        } else if (identity != Identity::Google) {
            engine::log().error("An error occurred reaching the game server: {}", e.what());
        }
    } catch (const std::exception& e) {
        if (identity != Identity::Google) {
            engine::log().error("The client failed to connect to the game server: {}", e.what());
        }
    }
    if (notFound) co_return co_await CreateAccount(identity, *id);
    co_return AuthenticationResponse::Error;
}

engine::Task<AuthenticationResponse> NakamaSessionManager::CreateAccount(Identity identity,
                                                                         std::string id) {
    try {
        // Sends the same request as Authenticate; the difference is that success is reported as
        // NewAccountCreated.
        auto session = co_await RequestSession(identity == Identity::Device, id);
        Session = session;
        co_return AuthenticationResponse::NewAccountCreated;
    } catch (const std::exception& e) {
        if (identity != Identity::Google) {
            engine::log().error("Couldn't create account using DeviceId; message: {}", e.what());
        }
    }
    co_return AuthenticationResponse::Error;
}

engine::Task<bool> NakamaSessionManager::AuthenticateAsyncAgain() {
    // The identity is chosen anew from the stored settings, so an id that a sign-in has just
    // stored already counts.
    return ReLogin(ChooseIdentity(), std::nullopt);
}

// Renews Session alone; Account and the socket stay as they were. It reports failure by returning
// false and showing the reconnect panel, so callers that ignore the result must check Session
// themselves.
engine::Task<bool> NakamaSessionManager::ReLogin(Identity identity, std::optional<std::string> id) {
    bool ok = false;
    try {
        auto r = co_await Authenticate(identity, std::move(id));
        // A newly created account counts as success here too.
        ok = r != AuthenticationResponse::Error;
    } catch (const std::exception& e) {
        engine::log().error("Re-login failed: {}", e.what());
    }
    auto* menu = GamePorts::Menu();
    if (!ok) {
        if (menu) {
            menu->HideLoading();
            menu->ShowErrorNakama();
        }
        co_return false;
    }
    // Without this the next start would restore the older token.
    StoreSessionToken();
    if (menu) menu->HideLoading();
    co_return true;
}

void NakamaSessionManager::ConnectToGameError() {
    // ReLogin takes the overlay down again, whether the login works or not.
    if (auto* menu = GamePorts::Menu()) menu->ShowLoading();
    engine::Forget(AuthenticateAsyncAgain());
}

engine::Task<void> NakamaSessionManager::GetMyAccount() {
    return Started(RunGetMyAccount());
}

engine::Task<void> NakamaSessionManager::RunGetMyAccount() {
    if (!IsConnected()) co_await AuthenticateAsyncAgain();
    auto account = co_await GetAccountAsync();
    // A failed read keeps the Account from before.
    if (!account) co_return;
    Account = account;
    if (auto* menu = GamePorts::Menu()) {
        co_await menu->RefreshPlayerStat(Account->user);
    }
}

engine::Task<void> NakamaSessionManager::GetUserAccount(std::vector<std::string> usernames) {
    return Started(RunGetUserAccount(std::move(usernames)));
}

engine::Task<void> NakamaSessionManager::RunGetUserAccount(std::vector<std::string> usernames) {
    auto users = co_await GetAccountAsync(std::move(usernames));
    if (!users) co_return;
    // The match hub owns the seats; without one there is nothing to fill.
    if (auto* hub = GamePorts::MatchHub()) hub->PlaceSeats(*users);
}

// ---- socket ----------------------------------------------------------------------------------

void NakamaSessionManager::AttachSocketCheck() {
    // Dropping an earlier registration first keeps the handler from being attached twice, which
    // would report one loss two times.
    DetachSocketCheck();
    if (!socket_) return;
    // The handler captures the link and not this, because it may still run on the socket thread
    // while the manager is being destroyed.
    socketCheck_ = socket_->Closed.Add([link = socketCheckLink_] {
        std::lock_guard lock(link->mutex);
        // Runs with the lock held, and the destructor waits for that lock, so SocketCheck must
        // stay short and must not destroy the manager.
        if (link->owner) link->owner->SocketCheck();
    });
}

void NakamaSessionManager::DetachSocketCheck() {
    // An id of 0 stands for no registration.
    if (socket_ && socketCheck_.id != 0) socket_->Closed.Remove(socketCheck_);
    socketCheck_ = {};
}

void NakamaSessionManager::SocketCheck() {
    // Socket thread: only the counter, the log and the main-thread queue.
    _reConnectCounter = 0;
    engine::log().info("==========> You are disconnected ");
    // The hub may only be used on the main thread. The posted lambda captures nothing and looks
    // the hub up when it runs, so it does not depend on the manager still being there.
    engine::MainThread::Post([] {
        try {
            if (auto* hub = GamePorts::MatchHub()) engine::Forget(hub->ConnectSocketAgain());
        } catch (const std::exception& e) {
            engine::log().error("error{}", e.what());
        }
    });
}

engine::Task<void> NakamaSessionManager::ConnectSocketOnce(const backend::Session& session) {
    auto socket = SocketNakama();
    // A socket that is still connected refuses a new connect, so it is closed first.
    co_await socket->CloseAsync();
    DetachSocketCheck();
    const double connectTimeout =
        engine::Settings::Current().Get(backend::SocketOptions::kConnectTimeoutSetting);
    co_await socket->ConnectAsync(session, false, static_cast<int>(connectTimeout), "en");
    // Attached after the connect went through. If the connect throws, no handler is left behind
    // and the retry is up to the caller.
    AttachSocketCheck();
}

engine::Task<bool> NakamaSessionManager::ConnectSocketAsync() {
    std::string failure;
    try {
        if (!Session) throw std::runtime_error("no session");
        co_await ConnectSocketOnce(*Session);
        co_return true;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    engine::log().error("An error has occured while connecting socket: {}", failure);
    // Starts the retry chain: conectAganie waits 3 seconds and calls ConnectSocketAgain, which
    // comes back here. The chain ends on a connect or when the counter runs out.
    StartCoroutine(conectAganie());
    co_return false;
}

engine::Routine NakamaSessionManager::conectAganie() {
    co_await engine::WaitForSeconds(3);
    engine::Forget(ConnectSocketAgain());
}

engine::Task<void> NakamaSessionManager::ConnectSocketAgain() {
    // Another path may have connected during the wait.
    if (IsConnectedSocket()) co_return;
    bool ok = false;
    // Counting from 0, the tries run with the counter at 0, 1, 2, 3 and 4. The fifth failure
    // raises it to 5, and the test below shows the hub error. SocketCheck sets it back to 0 when a
    // connection is lost.
    if (_reConnectCounter <= 4) {
        ok = co_await ConnectSocketAsync();
        engine::log().info("Dobare vasle shode : {}", ok ? "True" : "False");
        ++_reConnectCounter;
    }
    if (_reConnectCounter >= 5 && !ok) {
        if (auto* hub = GamePorts::MatchHub()) hub->ShowHubError();
    }
}

// Makes a single attempt and returns the outcome to the caller; unlike ConnectSocketAsync it plans
// no retry of its own.
engine::Task<SocketReconnectResult> NakamaSessionManager::ConnectSocketAsyncPing() {
    if (auto* hub = GamePorts::MatchHub()) hub->ShowWifiStatus();
    std::string failure;
    try {
        if (!IsConnected()) co_await AuthenticateAsyncAgain();
        // The login above may have failed without throwing, so the session is tested before it is
        // dereferenced.
        if (!Session) throw std::runtime_error("no session");
        co_await ConnectSocketOnce(*Session);
        co_return SocketReconnectResult::Connected;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    engine::log().error("An error has occured while connecting socket: {}", failure);
    co_return ProbeAnswer(failure);
}

// Sorts a failed connect by its message. A text that contains "Socket is already connected" means
// the line is still up and gives AlreadyConnected; any other text, such as one about a timeout,
// gives Failed.
SocketReconnectResult NakamaSessionManager::ProbeAnswer(const std::string& errorMessage) {
    for (std::string_view refusal : kAlreadyConnectedRefusals) {
        if (errorMessage.find(refusal) != std::string::npos) {
            return SocketReconnectResult::AlreadyConnected;
        }
    }
    return SocketReconnectResult::Failed;
}

engine::Task<void> NakamaSessionManager::Disconnect() {
    return Started(DisconnectAsync());
}

engine::Task<void> NakamaSessionManager::DisconnectAsync() {
    // Cleared before the close is awaited, so IsConnected() is false at once and not only when the
    // socket has finished closing.
    Session.reset();
    Account.reset();
    if (socket_) {
        // Detached before the close, or this wanted close would be taken for a loss and start a
        // reconnect.
        DetachSocketCheck();
        try {
            co_await socket_->CloseAsync();
        } catch (const std::exception& e) {
            // Still a disconnect: the player must see the panel.
            engine::log().error("Closing the socket failed: {}", e.what());
        }
    }
    engine::log().info("Client disconnected from the game server");
    // Raised whether or not the close worked; the handler added in the constructor then shows the
    // disconnect page.
    OnDisconnected.Raise();
}

void NakamaSessionManager::OnApplicationPause(bool paused) {
    double stamp = engine::Time::BootTime();
    if (paused) {
        // The pause only notes its start; the decision is made on resume.
        time = stamp;
        pausedSeen_ = true;
        return;
    }
    timeFocus = stamp;
    // The resume at start-up has no pause before it.
    if (!pausedSeen_) return;
    double elapsed = timeFocus - time;
    auto* hub = GamePorts::MatchHub();
    // Without a match hub there is no page to show and no game to leave, so the connection is
    // kept.
    if (!hub) return;
    auto* video = GamePorts::Video();
    bool videoShowing = video && video->IsShowing();
    const bool inGame = hub->InGame();
    // The limit is longer outside a game and does not apply while a video is showing. After a
    // pause of 30, a player in a game is disconnected (30 > 25), while one in the menu stays (30
    // is not above 60). In a game the video makes no difference.
    if (!inGame && !videoShowing && elapsed > 60) {
        Disconnect();
    } else if (inGame && elapsed > 25) {
        Disconnect();
    }
}

void NakamaSessionManager::OnApplicationQuit() {
    Disconnect();
}

void NakamaSessionManager::OnDestroy() {
    // Clears the same state as DisconnectAsync but raises no OnDisconnected, so no page is shown
    // while the object is being destroyed.
    Session.reset();
    Account.reset();
    if (socket_) {
        DetachSocketCheck();
        // The close outlives this object: the socket's pending operations own it.
        engine::Forget(socket_->CloseAsync());
    }
    engine::log().info("Client disconnected from the game server");
}

// ---- account calls ---------------------------------------------------------------------------

engine::Task<std::optional<backend::Account>> NakamaSessionManager::GetAccountAsync() {
    // Returns nullopt on failure and logs it, a missing session included. It does not write
    // Account; callers decide whether to replace the one they have.
    try {
        if (!Session) throw std::runtime_error("no session");
        co_return co_await Client().GetAccountAsync(*Session);
    } catch (const std::exception& e) {
        engine::log().warn("An error has occured while retrieving account: {}", e.what());
    }
    co_return std::nullopt;
}

engine::Task<std::optional<backend::Users>> NakamaSessionManager::GetAccountAsync(
    std::vector<std::string> usernames) {
    try {
        if (!Session) throw std::runtime_error("no session");
        // The list of ids stays empty: these users are looked up by name alone.
        std::vector<std::string> noIds;
        co_return co_await Client().GetUsersAsync(*Session, noIds, usernames);
    } catch (const std::exception& e) {
        engine::log().warn("An error has occured while retrieving account: {}", e.what());
    }
    co_return std::nullopt;
}

engine::Task<std::optional<backend::User>> NakamaSessionManager::GetUserInfoAsync(
    std::string userId, std::string username) {
    try {
        if (!Session) throw std::runtime_error("no session");
        std::vector<std::string> ids(1, userId);
        std::vector<std::string> names(1, username);
        auto users = co_await Client().GetUsersAsync(*Session, ids, names);
        // An unknown user comes back as an empty list and not as an error, so front() needs this
        // test.
        if (users.users.empty()) {
            engine::log().warn("Couldn't find user with id: {}", userId);
            co_return std::nullopt;
        }
        co_return users.users.front();
    } catch (const std::exception& e) {
        engine::log().warn("An error has occured while retrieving user info: {}", e.what());
    }
    co_return std::nullopt;
}

engine::Task<void> NakamaSessionManager::UpdateUserInfoAsync(std::string displayName) {
    backend::AccountUpdate update;
    update.displayName = std::move(displayName);
    // Started logs a failure even if the caller drops the returned task.
    return Started(RunUpdate(std::move(update)));
}

engine::Task<void> NakamaSessionManager::UpdateUserAvatarAsync(std::string avatar) {
    std::optional<std::string> stored;
    if (Account) stored = Account->user.avatarUrl;
    // An unchanged avatar costs no request and gives a finished task. The stored address is first
    // reduced by AvatarBodyAddress so that the two compare in the same form.
    if (avatar == AvatarBodyAddress(stored)) return engine::CompletedTask();
    backend::AccountUpdate update;
    update.avatarUrl = std::move(avatar);
    return Started(RunUpdate(std::move(update)));
}

engine::Task<void> NakamaSessionManager::UpdateUserUsername(std::string username,
                                                            std::string displayName) {
    backend::AccountUpdate update;
    update.username = std::move(username);
    update.displayName = std::move(displayName);
    return Started(RunUpdate(std::move(update)));
}

// Common end of the three update methods: sends the change, reads the account back and refreshes
// the menu from it.
engine::Task<void> NakamaSessionManager::RunUpdate(backend::AccountUpdate update) {
    bool rejected = false;
    try {
        if (!IsConnected()) co_await AuthenticateAsyncAgain();
        // This error is not caught below. It can occur only after a login has just failed, and
        // ReLogin has then already hidden the overlay and shown its own panel.
        if (!Session) throw std::runtime_error("no session");
        co_await Client().UpdateAccountAsync(*Session, update);
        // Read back so that Account holds what the server stored and not what was asked for.
        auto account = co_await GetAccountAsync();
        // The update went through even if the re-read failed: keep the account we had then.
        if (account) Account = account;
        if (auto* menu = GamePorts::Menu()) {
            menu->HideLoading();
            // The refresh runs on its own; the update counts as done without it.
            if (Account) engine::Forget(menu->RefreshPlayerStat(Account->user));
        }
    } catch (const backend::ApiError& e) {
        engine::log().error("Couldn't update user info with code {}: {}", e.StatusCode(), e.what());
        rejected = true;
    } catch (const backend::TransportError& e) {
        engine::log().error("Couldn't update user info: {}", e.what());
        rejected = true;
    }
    if (rejected) {
        // Whatever the status, the player must not be left behind an overlay.
        ShowError(false);
    }
}

void NakamaSessionManager::ShowError(bool nakama) {
    auto* menu = GamePorts::Menu();
    if (!menu) return;
    // The overlay goes first, so the panel is not left behind it.
    menu->HideLoading();
    if (nakama) {
        menu->ShowErrorNakama();
    } else {
        menu->ShowError();
    }
}

engine::Task<void> NakamaSessionManager::LinkDeviceId() {
    return Started(RunLinkDevice());
}

engine::Task<void> NakamaSessionManager::RunLinkDevice() {
    // Three outcomes are told apart: linked, refused by the server (an ApiError), and failed in
    // some other way. The last one leaves the login as it is.
    bool linked = false;
    bool refused = false;
    try {
        if (!Session) throw std::runtime_error("no session");
        co_await Client().LinkDeviceAsync(*Session, platform::Device::UniqueIdentifier());
        linked = true;
    } catch (const backend::ApiError& e) {
        engine::log().warn("Device link refused: {}", e.what());
        refused = true;
    } catch (const std::exception& e) {
        engine::log().warn("Device link failed: {}", e.what());
    }
    if (linked) {
        // Signing out of Cafe comes after the link, so the account can already be reached through
        // the device id.
        UnLinkToCafeBazaar();
        co_return;
    }
    if (!refused) {
        // Nothing changed on the server, and a guest's stored device id is its account: a sign-out
        // here would lose it.
        ShowError(false);
        co_return;
    }
    if (auto* settings = GamePorts::LoginMode()) settings->CafeLogOut();
    if (auto* boot = configGame::Instance()) ShowObject(boot->reloadGameForLinking);
}

void NakamaSessionManager::LinkToGoogle() {
    // Both values have to be saved before the sign-in starts, because it overwrites the stored
    // GoogleId. A rejected link puts the old id back.
    previousGoogleId_ = engine::Prefs::GetString("GoogleId", "");
    RememberLinkLogin();
    if (auto* menu = GamePorts::Menu()) menu->ShowLoading();
    if (auto* signIn = SigninSampleScript::Instance()) signIn->OnSignInLink();
}

engine::Task<void> NakamaSessionManager::CallBackLinkedGoogle() {
    // Lets the caller have a task at once, although the work starts later on the main thread.
    auto done = std::make_shared<engine::TaskCompletionSource<void>>();
    engine::MainThread::Post(this, [this, done] {
        auto run = Started(RunCallBackLinked(true));
        // Passes the result on to the waiting caller. The lambda holds its own copy of run so that
        // it can ask for the exception.
        run.OnComplete([done, run] {
            if (auto error = run.Exception()) {
                done->SetException(error);
            } else {
                done->SetResult();
            }
        });
    });
    return done->GetTask();
}

void NakamaSessionManager::RememberLinkLogin() {
    Identity identity = ChooseIdentity();
    // IdentityId would return an empty text for a device login whose id has not been loaded yet.
    if (identity == Identity::Device) GetDeviceId();
    linkLogin_ = LoginIdentity{identity, IdentityId(identity)};
}

void NakamaSessionManager::LinkToCafeBazaar() {
    // Same order as for Google: remember the old id and login first, since the sign-in stores a
    // new CafeId.
    previousCafeId_ = engine::Prefs::GetString("CafeId", "");
    RememberLinkLogin();
    if (auto* menu = GamePorts::Menu()) menu->ShowLoading();
    if (auto* store = CafeBazaarEventListener::Instance()) store->SignInCafeBazaarForLink();
}

engine::Task<void> NakamaSessionManager::CallBackLinked() {
    return Started(RunCallBackLinked(false));
}

engine::Task<void> NakamaSessionManager::RunCallBackLinked(bool google) {
    std::string key = "CafeId";
    if (google) key = "GoogleId";
    std::string id = engine::Prefs::GetString(key, "");
    // No id was stored by the sign-in, so there is nothing to link.
    if (id.empty()) {
        ShowError(false);
        co_return;
    }
    // The sign-in has stored the new id already: the identity choice would now pick it and log in
    // to a new account made for it. A lapsed session logs in again as it was before the sign-in.
    std::optional<LoginIdentity> before = std::move(linkLogin_);
    // A moved-from optional still counts as holding a value; without the reset, a later link would
    // find an emptied login in it.
    linkLogin_.reset();
    bool linked = false;
    try {
        if (!IsConnected()) {
            if (before) {
                // The returned value is not used; the checks on Session and Account below decide
                // whether the link may go ahead.
                co_await ReLogin(before->kind, before->id);
            } else {
                // No login was remembered for this link, so the choice is made from the stored
                // settings.
                co_await AuthenticateAsyncAgain();
            }
        }
        if (!Session) throw std::runtime_error("no session");
        // The id goes only to the account the player asked from.
        if (!Account || Session->UserId() != Account->user.id) {
            throw std::runtime_error("the session is not the linking account's");
        }
        co_await Client().LinkCustomAsync(*Session, id);
        linked = true;
    } catch (const std::exception& e) {
        engine::log().warn("Account link failed: {}", e.what());
    }
    if (!linked) {
        // A rejected link must not switch the next login to an identity the account lacks.
        engine::Prefs::SetString(key, google ? previousGoogleId_ : previousCafeId_);
        ShowError(false);
        co_return;
    }
    std::string mode = "CafeLogin";
    if (google) mode = "GoogleLogin";
    // UnLinkToGoogle and UnLinkToCafeBazaar compare against exactly these texts, so a change here
    // has to be made there as well.
    engine::Prefs::SetString("loginMode", mode);
    if (auto* settings = GamePorts::LoginMode()) {
        if (google) {
            settings->GoogleLogin();
        } else {
            settings->CafeLogin();
        }
    }
    if (auto* menu = GamePorts::Menu()) menu->HideLoading();
    // The login now has another identity; this brings up the object that offers to reload the
    // game.
    if (auto* boot = configGame::Instance()) ShowObject(boot->reloadGameForLinking);
}

void NakamaSessionManager::UnLinkToGoogle() {
    try {
        // Both conditions must hold: an id is stored and Google is the current login mode. With a
        // GoogleId but loginMode "CafeLogin", the player gets the error panel and nothing changes.
        if (!engine::Prefs::GetString("GoogleId", "").empty() &&
            engine::Prefs::GetString("loginMode", "") == "GoogleLogin") {
            if (auto* settings = GamePorts::LoginMode()) settings->GoogleLogOut();
            if (auto* boot = configGame::Instance()) ShowObject(boot->reloadGameForLinking);
        } else {
            ShowError(false);
        }
    } catch (const std::exception&) {
    }
}

void NakamaSessionManager::UnLinkToCafeBazaar() {
    try {
        // The mirror of UnLinkToGoogle for Cafe. RunLinkDevice also calls it after a successful
        // device link, so the same two conditions apply there.
        if (!engine::Prefs::GetString("CafeId", "").empty() &&
            engine::Prefs::GetString("loginMode", "") == "CafeLogin") {
            if (auto* settings = GamePorts::LoginMode()) settings->CafeLogOut();
            if (auto* boot = configGame::Instance()) ShowObject(boot->reloadGameForLinking);
        } else {
            ShowError(false);
        }
    } catch (const std::exception&) {
    }
}

}  // namespace forest
