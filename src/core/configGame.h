#pragma once
// The boot screen: logo, login choice, server-status gate and the hand-over to the menu or the
// tutorial. Main thread only; routines are stepped by the frame loop.
#include <functional>
#include <optional>
#include <string>

#include "core/NakamaSessionManager.h"
#include "core/StoreEdition.h"
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RtlText.h"
#include "engine/Singleton.h"
#include "engine/Task.h"
#include "engine/Web.h"

namespace forest {

// The members of a server-status reply the boot reads for one store edition.
struct ServerStatusReply {
    std::optional<bool> serverStatus;  // absent for editions that read no open flag
    std::optional<int> apkVersion;
    std::optional<int> appVersion;
    std::optional<int> apkVersionNoForce;
    bool chatStatus = false;
    bool chatHistory = false;
};

class configGame : public engine::Singleton<configGame> {
  public:
    using Obj = engine::Ref<engine::GameObject>;

    bool lowFrame = false;  // 30 frames per second instead of 60
    int apkVersionInApp = 9;
    std::string servarName;     // the game server's host for the status request
    std::string serverAddress;  // handed to the login once a status reply arrived
    bool serverStatus = false;
    int apkVersion = 0;  // required build number (also written by the matchmaking check)
    int appVersion = 0;  // the server's game version
    int apkVersionNoForce = 0;
    engine::Ref<engine::RtlText> LoadInfo;  // the status line
    Obj logo;
    Obj loadingNakama;
    Obj loginButton;
    Obj newVersion;
    Obj newVersionNoForce;
    Obj backUpServer;
    Obj menu;
    Obj vip;
    Obj gameT;
    Obj reloadGameForLinking;  // "restart the game" after a link
    Obj offlineButton;
    engine::Ref<engine::Animation> logoAnim;  // clips "intro" and "outtro"
    bool chatStatus = false;
    bool chatHistory = false;
    int timeOut = 7;

    void GuestLogin();
    void GoogleLogin();
    void CafeLogin();
    // Called by the sign-in adapters after a successful interactive sign-in.
    void CallBackGoogleLogin();
    void CallBackCafeLogin();

    // Two members differ only in case: `startLate` (lower case) goes on from the chosen login to
    // the status check; `StartLate` (upper case) is the opening's login-choice routine, which ends
    // in `startLate`.
    void startLate();
    void Reconnect();
    engine::Routine getData();
    void checkConfigGame();
    engine::Task<void> loginLocal();

    // Hand-over to the main menu or the tutorial match; both return at once.
    void LoadMenu();
    void LoadTutorial();
    engine::Routine LoadMenuLate();
    engine::Routine LoadTutorialLate();

    void GamePage();
    void ReconnectSecneLoad();

    engine::Routine StartLate();  // the login-choice routine; see `startLate` above
    engine::Routine StartAddres();

    // The status request's URL (it carries the HTTP key: never log it).
    std::string StatusUrl() const;
    // Reads the reply body (an RPC envelope whose "payload" is JSON text) for an edition.
    // nullopt, with the reason in `why`, when it is not parseable or a member the edition reads
    // is missing or not well formed.
    static std::optional<ServerStatusReply> ParseStatus(const std::string& body,
                                                        MarketInApp edition, std::string* why);

    // Seams for tests: the HTTP GET and the login; empty uses engine::Web and the session
    // manager's ConnectAsync.
    std::function<engine::Task<engine::WebResponse>(engine::WebRequest)> webGet;
    std::function<engine::Task<AuthenticationResponse>()> connect;

  protected:
    void Start() override;

  private:
    void Opening();
    void SetLoadInfo(const char* persian, const char* english);
    void ShowUnreachable();
    void PlayLogo(const char* clip);
};

}  // namespace forest
