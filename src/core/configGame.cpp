/*
 * Drives the boot screen from the logo to the login. StartLate resumes a saved login mode or shows
 * the login button, and the sign-in callbacks save their mode and join the same path at startLate.
 * From there getData requests the server status, ParseStatus checks the reply, checkConfigGame
 * either stops at a panel or goes on, and loginLocal connects. LoadMenu and LoadTutorial later
 * take the logo away. The status fields are shared state: getData fills them before
 * checkConfigGame reads them.
 */
#include "core/configGame.h"

#include <charconv>
#include <exception>

#include <nlohmann/json.hpp>

#include "backend/Client.h"
#include "core/CafeBazaarEventListener.h"
#include "core/GamePorts.h"
#include "core/GameSettings.h"
#include "core/SigninSampleScript.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "platform/Device.h"
#include "platform/OpenUrl.h"

namespace forest {

namespace {

// An object that cannot be resolved is skipped, so the boot runs on when a panel is not set.
void SetActive(const configGame::Obj& obj, bool active) {
    if (auto* go = obj.TryGet()) go->SetActive(active);
}

MenuPresenter* Menu() {
    return GamePorts::Menu();
}

// The server writes the members as JSON values or as their text ("true", "12").
bool ReadBool(const nlohmann::json& object, const char* key, bool& out) {
    auto it = object.find(key);
    if (it == object.end()) return false;
    if (it->is_boolean()) {
        out = it->get<bool>();
        return true;
    }
    if (it->is_string()) {
        const auto& text = it->get_ref<const std::string&>();
        // Just these two exact words are accepted; "True" or "1" returns false and leaves out
        // unchanged.
        if (text == "true" || text == "false") {
            out = text == "true";
            return true;
        }
    }
    return false;
}

// The number 12 and the text "12" both give 12, while 3000000000, "" and "12a" are refused. For
// "12a" the value 12 is already written to out, so a caller must ignore out when this returns
// false.
bool ReadInt(const nlohmann::json& object, const char* key, int& out) {
    auto it = object.find(key);
    if (it == object.end()) return false;
    if (it->is_number_integer()) {
        auto value = it->get<long long>();
        if (value < INT32_MIN || value > INT32_MAX) return false;
        out = static_cast<int>(value);
        return true;
    }
    if (it->is_string()) {
        const auto& text = it->get_ref<const std::string&>();
        if (text.empty()) return false;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
    return false;
}

}  // namespace

void configGame::Start() {
    Opening();
}

// The two coroutines run side by side, and the login path does not wait for the asset catalogue.
void configGame::Opening() {
    StartCoroutine(StartLate());
    StartCoroutine(StartAddres());
}

engine::Routine configGame::StartAddres() {
    co_await engine::AssetCatalogue::InitializeAsync();
}

engine::Routine configGame::StartLate() {
    SetActive(logo, true);
    co_await engine::WaitForSeconds(0.5);
    PlayLogo("intro");
    // Google and Cafe modes count only with their stored id. A saved mode without one falls
    // through to the login button, as on a first start.
    const std::string mode = engine::Prefs::GetString("loginMode", "");
    if (mode == "GuestLogin") {
        startLate();
    } else if (mode == "GoogleLogin" && !engine::Prefs::GetString("GoogleId", "").empty()) {
        if (auto* settings = GamePorts::LoginMode()) settings->GoogleLogin();
        startLate();
    } else if (mode == "CafeLogin" && !engine::Prefs::GetString("CafeId", "").empty()) {
        if (auto* cafe = CafeBazaarEventListener::Instance()) cafe->SilentSignInCafeBazaar();
        if (auto* settings = GamePorts::LoginMode()) settings->CafeLogin();
        startLate();
    } else {
        co_await engine::WaitForSeconds(1.0);
        SetActive(loadingNakama, true);
        SetActive(loginButton, true);
    }
}

void configGame::PlayLogo(const char* clip) {
    if (auto* anim = logoAnim.TryGet()) anim->Play(clip);
}

void configGame::GuestLogin() {
    // Saved before Opening, because StartLate reads the mode again after its half second and must
    // then take the guest branch.
    engine::Prefs::SetString("loginMode", "GuestLogin");
    SetActive(loginButton, false);
    Opening();
}

void configGame::GoogleLogin() {
    // The loading display stays up until an answer arrives: CallBackGoogleLogin hides it on
    // success, the sign-in adapter on a fault or a cancel.
    if (auto* menuHub = Menu()) menuHub->ShowLoading();
    if (auto* google = SigninSampleScript::Instance()) google->OnSignIn();
}

void configGame::CafeLogin() {
    if (auto* menuHub = Menu()) menuHub->ShowLoading();
    if (auto* cafe = CafeBazaarEventListener::Instance()) cafe->SignInCafeBazaar();
}

void configGame::CallBackGoogleLogin() {
    engine::Prefs::SetString("loginMode", "GoogleLogin");
    SetActive(loginButton, false);
    if (auto* settings = GamePorts::LoginMode()) settings->GoogleLogin();
    if (auto* menuHub = Menu()) menuHub->HideLoading();
    // Goes straight to the server request. Unlike GuestLogin it does not replay the opening, whose
    // logo is already on screen.
    startLate();
}

void configGame::CallBackCafeLogin() {
    engine::Prefs::SetString("loginMode", "CafeLogin");
    SetActive(loginButton, false);
    if (auto* settings = GamePorts::LoginMode()) settings->CafeLogin();
    if (auto* menuHub = Menu()) menuHub->HideLoading();
    startLate();
}

void configGame::SetLoadInfo(const char* persian, const char* english) {
    if (auto* label = LoadInfo.TryGet())
        label->SetText(engine::Localization::IsPersian() ? persian : english);
}

// Differs from StartLate by its first letter alone: that coroutine plays the logo and chooses the
// login, this method begins the connection.
void configGame::startLate() {
    engine::Application::SetTargetFrameRate(lowFrame ? 30 : 60);
    platform::Device::SetNeverSleep(true);
    engine::Application::SetVSyncCount(0);
    SetLoadInfo("در حال اتصال به سرور...", "Connecting to server");
    StartCoroutine(getData());
}

// The retry path: the same steps as startLate, with the logo switched on again as the background
// for another status request.
void configGame::Reconnect() {
    engine::Application::SetTargetFrameRate(lowFrame ? 30 : 60);
    platform::Device::SetNeverSleep(true);
    engine::Application::SetVSyncCount(0);
    SetLoadInfo("در حال اتصال به سرور...", "Connecting to server");
    SetActive(logo, true);
    StartCoroutine(getData());
}

// Nakama accepts an RPC without a user session when the http_key parameter is given, which is
// needed here because the login comes after this request.
std::string configGame::StatusUrl() const {
    const auto settings = engine::Settings::Current();
    return "http://" + servarName + ":" +
           std::to_string(settings.Get(backend::ClientOptions::kPortSetting)) +
           "/v2/rpc/getServerStatus?http_key=" + settings.Get(GameSettings::kHttpKeySetting);
}

void configGame::ShowUnreachable() {
    if (auto* menuHub = Menu()) menuHub->ShowErrorNakama();
    SetActive(offlineButton, true);
}

// The reply is JSON inside JSON: Nakama returns the RPC's result as a text in "payload", so it is
// parsed twice. On failure the result is empty and the reason goes to why, which may be null.
std::optional<ServerStatusReply> configGame::ParseStatus(const std::string& body,
                                                         MarketInApp edition, std::string* why) {
    auto fail = [why](const char* reason) -> std::optional<ServerStatusReply> {
        if (why != nullptr) *why = reason;
        return std::nullopt;
    };
    auto envelope = nlohmann::json::parse(body, nullptr, false);
    if (envelope.is_discarded() || !envelope.is_object())
        return fail("the body is not a JSON object");
    auto payloadIt = envelope.find("payload");
    if (payloadIt == envelope.end() || !payloadIt->is_string()) return fail("no payload text");
    auto payload = nlohmann::json::parse(payloadIt->get_ref<const std::string&>(), nullptr, false);
    if (payload.is_discarded() || !payload.is_object())
        return fail("the payload is not a JSON object");

    ServerStatusReply reply;
    // These stay null for editions other than the two below. The version block is then skipped,
    // the reply's optional members stay empty and getData keeps the values it had.
    const char* open = nullptr;
    const char* required = nullptr;
    const char* recommended = nullptr;
    if (edition == MarketInApp::CafeBazaar) {
        open = "serverStatus", required = "apkV", recommended = "apkVNoForce";
    } else if (edition == MarketInApp::Myket) {
        open = "serverStatusMyket", required = "apkVMyket", recommended = "apkVNoForceMyket";
    }
    if (open != nullptr) {
        bool status = false;
        int apk = 0, app = 0, noForce = 0;
        if (!ReadBool(payload, open, status)) return fail("open flag missing or malformed");
        if (!ReadInt(payload, required, apk)) return fail("required build missing or malformed");
        if (!ReadInt(payload, "appV", app)) return fail("game version missing or malformed");
        if (!ReadInt(payload, recommended, noForce))
            return fail("recommended build missing or malformed");
        // Filled after the four reads have succeeded, so getData can test serverStatus alone and
        // then dereference the other three.
        reply.serverStatus = status;
        reply.apkVersion = apk;
        reply.appVersion = app;
        reply.apkVersionNoForce = noForce;
    }
    // The chat flags are required for every edition; a missing one makes the whole reply unusable.
    if (!ReadBool(payload, "chatStatus", reply.chatStatus)) return fail("chatStatus malformed");
    if (!ReadBool(payload, "chatHistory", reply.chatHistory)) return fail("chatHistory malformed");
    return reply;
}

engine::Routine configGame::getData() {
    co_await engine::WaitForSeconds(1.2);
    SetActive(loadingNakama, true);
    engine::WebRequest request;
    request.url = StatusUrl();
    request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    request.timeoutSeconds = timeOut;
    // A webGet that is set takes the place of the real request; the response is handled the same
    // way.
    engine::Task<engine::WebResponse> pending =
        webGet ? webGet(std::move(request)) : engine::Web::Get(std::move(request));
    engine::WebResponse response = co_await pending;
    if (response.IsNetworkError() || response.IsHttpError()) {
        engine::log().warn(
            "server status request failed: {}",
            response.IsNetworkError() ? response.error : "HTTP " + std::to_string(response.status));
        // Gives the next attempt more time: 5 becomes 10 and 7 becomes 12, while a value above 7
        // stays as it is.
        if (timeOut <= 7) timeOut += 5;
        ShowUnreachable();
        co_return;
    }
    std::string why;
    auto reply = ParseStatus(response.body, StoreEdition::_marketInApp, &why);
    if (!reply) {
        // An answer the boot cannot read leaves the player no way on but the retry and the
        // offline game, as when the server cannot be reached.
        engine::log().error("server status reply unusable: {}", why);
        ShowUnreachable();
        co_return;
    }
    // Taken over after the reply has proved readable; loginLocal passes this address to the
    // session manager.
    serverAddress = servarName;
    if (reply->serverStatus) {
        serverStatus = *reply->serverStatus;
        apkVersion = *reply->apkVersion;
        appVersion = *reply->appVersion;
        apkVersionNoForce = *reply->apkVersionNoForce;
    }
    chatStatus = reply->chatStatus;
    chatHistory = reply->chatHistory;
    checkConfigGame();
}

// The order matters: a closed server stops the boot before versions are compared. With build 10
// installed, a required 12 stops at the update panel, while a required 9 and a recommended 12 show
// the optional panel and still log in.
void configGame::checkConfigGame() {
    if (!serverStatus) {
        SetActive(backUpServer, true);
        return;
    }
    if (apkVersionInApp < apkVersion) {
        SetLoadInfo("بازی خود را بروزرسانی کنید ...", "Update your game");
        SetActive(newVersion, true);
        return;
    }
    if (apkVersionInApp < apkVersionNoForce) SetActive(newVersionNoForce, true);
    engine::Forget(loginLocal());
}

engine::Task<void> configGame::loginLocal() {
    // Set before connecting, so that the session manager has the address from the status check
    // when ConnectAsync runs.
    NakamaSessionManager::serverAdress = serverAddress;
    SetLoadInfo("در حال دریافت اطلاعات بازی..", "Fetching game data");
    engine::Ref<configGame> self(this);
    // Starts as Error, so the branch without a session manager also ends at the error panel.
    AuthenticationResponse result = AuthenticationResponse::Error;
    try {
        if (connect) {
            // A connect function that is set is used instead of the session manager, so the login
            // then needs no manager in the scene.
            result = co_await connect();
        } else if (auto* session = NakamaSessionManager::Instance()) {
            result = co_await session->ConnectAsync();
        } else {
            engine::log().error("login: no session manager in the scene");
        }
    } catch (const std::exception& e) {
        engine::log().error("login failed: {}", e.what());
        result = AuthenticationResponse::Error;
    }
    // A failed login must not leave the boot screen waiting: the panel's button retries.
    if (result == AuthenticationResponse::Error && self) {
        if (auto* menuHub = Menu()) menuHub->ShowErrorNakama();
    }
}

void configGame::LoadMenu() {
    StartCoroutine(LoadMenuLate());
}

void configGame::LoadTutorial() {
    StartCoroutine(LoadTutorialLate());
}

engine::Routine configGame::LoadMenuLate() {
    co_await engine::WaitForSeconds(1.0);
    PlayLogo("outtro");
    SetActive(loadingNakama, false);
    // Leaves half a second for the closing clip before the logo object is switched off.
    co_await engine::WaitForSeconds(0.5);
    if (auto* hub = GamePorts::MatchHub()) hub->PlayMenuMusic();
    SetActive(logo, false);
    SetActive(vip, true);
}

engine::Routine configGame::LoadTutorialLate() {
    co_await engine::WaitForSeconds(1.0);
    PlayLogo("outtro");
    SetActive(loadingNakama, false);
    // The menu is exchanged for the tutorial while the logo is still active; the logo goes off
    // half a second later.
    SetActive(menu, false);
    SetActive(gameT, true);
    co_await engine::WaitForSeconds(0.5);
    if (auto* hub = GamePorts::MatchHub()) hub->PlayMenuMusic();
    SetActive(logo, false);
}

void configGame::GamePage() {
    const std::string packageId = GameSettings::Current().packageId;
    // Each of the two stores is opened through its own link scheme with the package id; for other
    // editions the call does nothing.
    switch (StoreEdition::_marketInApp) {
        case MarketInApp::CafeBazaar:
            platform::OpenUrl::Open("bazaar://details?id=" + packageId);
            break;
        case MarketInApp::Myket:
            platform::OpenUrl::Open("myket://details?id=" + packageId);
            break;
        default:
            break;
    }
}

void configGame::ReconnectSecneLoad() {
    engine::SceneManager::LoadScene(0);
}

}  // namespace forest
