// The boot screen's status gate, its time-out, the login choice and the hand-overs.
#include "core/configGame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "BootFixture.h"
#include "backend/Client.h"
#include "core/CafeBazaarEventListener.h"
#include "core/CheckPing.h"
#include "core/GameSettings.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Localization.h"
#include "engine/MainThread.h"
#include "engine/RtlText.h"
#include "engine/Settings.h"
#include "platform/Device.h"
#include "platform/OpenUrl.h"
#include "testkit/server/StandInServer.h"

namespace forest::boottest {
namespace {

// Both build limits lie below the fixture's 9, so this reply passes the gate with no update panel.
constexpr const char* kOpen =
    R"({"serverStatus":true,"apkV":5,"apkVNoForce":5,"appV":3,"chatStatus":true,"chatHistory":false})";

// One reply and what it should lead to. The defaults stand for no panel and no login, so a row
// names just what differs. The flags are not exclusive: an optional update shows its panel and
// still logs in.
struct GateCase {
    const char* name;
    engine::WebResponse reply;
    MarketInApp edition = MarketInApp::CafeBazaar;
    bool backUp = false, update = false, optionalUpdate = false, unreachable = false;
    bool login = false;
};

// Pins the order and the limits of the gate. A closed server wins over an old build: apkV 20
// against 9 shows the backup panel and no update panel. An update needs a strictly greater number,
// so 10 against 9 shows a panel and 9 against 9 does not. A reply that cannot be read in full,
// down to one missing member, counts as unreachable.
TEST(BootGate, RepliesShowTheirPanels) {
    auto reply = [](const char* payload) { return BootWorld::Reply(payload); };
    engine::WebResponse malformed;
    malformed.status = 200;
    malformed.body = "<html>gateway</html>";
    engine::WebResponse serverError;
    serverError.status = 500;
    serverError.body = "{}";
    // Panels not named stay hidden; the edition is CafeBazaar unless named.
    const GateCase cases[] = {
        {.name = "open", .reply = reply(kOpen), .login = true},
        {.name = "closed and too old",
         .reply = reply(
             R"({"serverStatus":false,"apkV":20,"apkVNoForce":20,"appV":3,"chatStatus":true,"chatHistory":true})"),
         .backUp = true},
        {.name = "forced update",
         .reply = reply(
             R"({"serverStatus":true,"apkV":10,"apkVNoForce":10,"appV":3,"chatStatus":true,"chatHistory":true})"),
         .update = true},
        {.name = "optional update",
         .reply = reply(
             R"({"serverStatus":true,"apkV":9,"apkVNoForce":10,"appV":3,"chatStatus":true,"chatHistory":true})"),
         .optionalUpdate = true,
         .login = true},
        {.name = "equal build numbers",
         .reply = reply(
             R"({"serverStatus":true,"apkV":9,"apkVNoForce":9,"appV":3,"chatStatus":true,"chatHistory":true})"),
         .login = true},
        {.name = "members as text",
         .reply = reply(
             R"({"serverStatus":"true","apkV":"9","apkVNoForce":"9","appV":"3","chatStatus":"false","chatHistory":"true"})"),
         .login = true},
        {.name = "edition members",
         .reply = reply(
             R"({"serverStatus":false,"serverStatusMyket":true,"apkV":99,"apkVMyket":9,"apkVNoForce":99,"apkVNoForceMyket":9,"appV":3,"chatStatus":true,"chatHistory":true})"),
         .edition = MarketInApp::Myket,
         .login = true},
        {.name = "edition that reads no open flag",
         .reply = reply(kOpen),
         .edition = MarketInApp::GooglePlay,
         .backUp = true},
        {.name = "body not JSON", .reply = malformed, .unreachable = true},
        {.name = "payload not JSON", .reply = reply("{serverStatus"), .unreachable = true},
        {.name = "member missing",
         .reply = reply(
             R"({"serverStatus":true,"apkV":5,"appV":3,"chatStatus":true,"chatHistory":true})"),
         .unreachable = true},
        {.name = "member malformed",
         .reply = reply(
             R"({"serverStatus":true,"apkV":"5a","apkVNoForce":5,"appV":3,"chatStatus":true,"chatHistory":true})"),
         .unreachable = true},
        {.name = "HTTP error", .reply = serverError, .unreachable = true},
        {.name = "unreachable", .reply = BootWorld::Refused(), .unreachable = true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BootWorld w;
        w.Build();
        // Build sets the edition to CafeBazaar, so the row's edition has to come after it, and
        // before the first frame runs the boot.
        StoreIABEventListener::_marketInApp = c.edition;
        w.replies = {c.reply};
        ASSERT_TRUE(w.RunUntilSent(1));
        // RunUntilSent returns once the request is recorded; the reply is acted on in the frames
        // after that.
        w.h.RunFor(0.5);
        EXPECT_EQ(BootWorld::Shown(w.boot->backUpServer), c.backUp);
        EXPECT_EQ(BootWorld::Shown(w.boot->newVersion), c.update);
        EXPECT_EQ(BootWorld::Shown(w.boot->newVersionNoForce), c.optionalUpdate);
        EXPECT_EQ(BootWorld::Shown(w.menu->errorNakama), c.unreachable);
        EXPECT_EQ(BootWorld::Shown(w.boot->offlineButton), c.unreachable);
        EXPECT_EQ(w.logins, c.login ? 1 : 0);
        // The loading indicator stays up whatever the gate decided.
        EXPECT_TRUE(BootWorld::Shown(w.boot->loadingNakama));
        // The address is handed to the session manager just in the rows that go on to log in. It
        // is static and outlives the world, so it is cleared for the next row.
        EXPECT_EQ(NakamaSessionManager::serverAdress == "127.0.0.1", c.login);
        NakamaSessionManager::serverAdress.clear();
    }
}

// The three numbers differ from each other and the two chat flags are opposite, so a value stored
// in the wrong field would show. 7 and 8 both stay below the fixture's 9, so the gate lets the
// reply through.
TEST(BootGate, ReplyValuesAreKept) {
    BootWorld w;
    w.Build();
    w.replies = {BootWorld::Reply(
        R"({"serverStatus":true,"apkV":7,"apkVNoForce":8,"appV":31,"chatStatus":true,"chatHistory":false})")};
    ASSERT_TRUE(w.RunUntilSent(1));
    w.h.RunFrames(2);
    EXPECT_EQ(w.boot->apkVersion, 7);
    EXPECT_EQ(w.boot->apkVersionNoForce, 8);
    EXPECT_EQ(w.boot->appVersion, 31);
    EXPECT_TRUE(w.boot->chatStatus);
    EXPECT_FALSE(w.boot->chatHistory);
    EXPECT_EQ(w.boot->serverAddress, "127.0.0.1");
    NakamaSessionManager::serverAdress.clear();
}

TEST(BootGate, StatusLineFollowsTheGateInEitherLanguage) {
    constexpr const char* kTooOld =
        R"({"serverStatus":true,"apkV":10,"apkVNoForce":10,"appV":3,"chatStatus":true,"chatHistory":true})";
    // A payload with the text expected before the request and the text expected once the gate has
    // decided.
    struct Case {
        const char* language;
        const char* payload;
        const char* connecting;
        const char* afterGate;
    };
    const Case cases[] = {
        {"English", kTooOld, "Connecting to server", "Update your game"},
        {"Persian", kTooOld, "در حال اتصال به سرور...", "بازی خود را بروزرسانی کنید ..."},
        {"English", kOpen, "Connecting to server", "Fetching game data"},
        {"Persian", kOpen, "در حال اتصال به سرور...", "در حال دریافت اطلاعات بازی.."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.afterGate);
        engine::Localization::SetLanguage(c.language);
        BootWorld w;
        w.Build();
        // The label is attached before the first frame, so the boot has it from its very start.
        auto* label = BootWorld::Panel("LoadInfo", true)->AddComponent<engine::RtlText>();
        w.boot->LoadInfo = label;
        w.replies = {BootWorld::Reply(c.payload)};
        // With a remembered login the choice falls between 1.4 and 1.6 s, so at 1.0 s no request
        // has gone out and the label still shows the connecting text.
        w.h.RunFor(1.0);
        EXPECT_EQ(label->text(), c.connecting);
        ASSERT_TRUE(w.RunUntilSent(1));
        w.h.RunFrames(2);
        EXPECT_EQ(label->text(), c.afterGate);
        NakamaSessionManager::serverAdress.clear();
    }
    // The language is shared by the whole process, so it is put back for the tests that follow.
    engine::Localization::SetLanguage("English");
}

// The host in the expected URL comes from the fixture's servarName, while the port and the key
// come from settings. Settings are process-wide, so they are changed before the world is built and
// restored at the end.
TEST(BootGate, RequestCarriesTheKeyAndPortFromSettings) {
    const engine::Settings saved = engine::Settings::Current();
    engine::Settings s = saved;
    s.Set(backend::ClientOptions::kPortSetting, 7444);
    s.Set(GameSettings::kHttpKeySetting, "k3y");
    engine::Settings::SetCurrent(s);
    BootWorld w;
    w.Build();
    w.replies = {BootWorld::Reply(kOpen)};
    ASSERT_TRUE(w.RunUntilSent(1));
    EXPECT_EQ(w.sent[0].url, "http://127.0.0.1:7444/v2/rpc/getServerStatus?http_key=k3y");
    engine::Settings::SetCurrent(saved);
    NakamaSessionManager::serverAdress.clear();
}

// After a failed request every later one of the scene waits 12 s; the first waits 7 s.
TEST(BootGate, TimeOutGrowsOnceAfterAFailure) {
    BootWorld w;
    w.Build();
    // One refusal is enough for all three requests, since the last reply repeats.
    w.replies = {BootWorld::Refused()};
    ASSERT_TRUE(w.RunUntilSent(1));
    // Gives the boot time to act on the refusal, so that the panel is up and the failure is noted
    // before the retry.
    w.h.RunFrames(2);
    ASSERT_TRUE(BootWorld::Shown(w.menu->errorNakama));
    w.boot->Reconnect();
    ASSERT_TRUE(w.RunUntilSent(2));
    w.h.RunFrames(2);
    w.boot->Reconnect();
    ASSERT_TRUE(w.RunUntilSent(3));
    EXPECT_EQ(w.sent[0].timeout, 7);
    EXPECT_EQ(w.sent[1].timeout, 12);
    // A second failure adds nothing: growing by 5 s each time would give 17 here.
    EXPECT_EQ(w.sent[2].timeout, 12);
    EXPECT_EQ(w.logins, 0);
}

// Going on to the status check keeps the screen awake, from the login choice and the retry.
TEST(BootGate, StatusCheckKeepsTheScreenAwake) {
    BootWorld w;
    w.Build();
    w.replies = {BootWorld::Refused(), BootWorld::Refused()};
    // Cleared before each call, so a true value afterwards can only come from that call.
    platform::Device::SetNeverSleep(false);
    w.boot->startLate();
    // No frame has run since startLate, so the flag has to be set within the call itself and not
    // in a later step of the check.
    EXPECT_TRUE(platform::Device::NeverSleep());
    ASSERT_TRUE(w.RunUntilSent(1));
    w.h.RunFrames(2);
    platform::Device::SetNeverSleep(false);
    w.boot->Reconnect();
    EXPECT_TRUE(platform::Device::NeverSleep());
    ASSERT_TRUE(w.RunUntilSent(2));
    platform::Device::SetNeverSleep(false);
}

// A real request over loopback: the stand-in server's key-authorised RPC route.
TEST(BootGate, StandInServerAnswersTheStatusRequest) {
    testkit::StandInServer server;
    server.RegisterRpc("getServerStatus", [](const std::string& userId, const std::string&) {
        // The call is authorised by the key alone and carries no user session, so the handler gets
        // an empty user id.
        EXPECT_TRUE(userId.empty());
        return testkit::RpcReply::Ok(kOpen);
    });
    const engine::Settings saved = engine::Settings::Current();
    struct Case {
        const char* name;
        std::string httpKey;
        bool login;
    };
    const Case cases[] = {{"right key", server.options().httpKey, true},
                          {"wrong key", "not-the-key", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from the saved settings, so a key set by the row before does not carry
        // over.
        engine::Settings s = saved;
        s.Set(backend::ClientOptions::kPortSetting, server.Port());
        s.Set(GameSettings::kHttpKeySetting, c.httpKey);
        engine::Settings::SetCurrent(s);
        BootWorld w;
        w.Build();
        // Dropping the fixture's lambda makes the boot send its own request. The connect lambda
        // stays, so the login is still counted and not really made.
        w.boot->webGet = nullptr;
        // Either outcome ends the wait, so a wrong key fails the checks below at once and does not
        // use up the 20 s.
        ASSERT_TRUE(w.h.RunUntil(
            [&] { return w.logins > 0 || BootWorld::Shown(w.menu->errorNakama); }, 20));
        EXPECT_EQ(w.logins, c.login ? 1 : 0);
        EXPECT_EQ(BootWorld::Shown(w.boot->offlineButton), !c.login);
        NakamaSessionManager::serverAdress.clear();
    }
    engine::Settings::SetCurrent(saved);
}

// A login can fail by returning Error or by throwing, and both have to end at the same panel. A
// new account is a success like any other.
TEST(BootLogin, FailedLoginShowsTheUnreachablePanel) {
    struct Case {
        const char* name;
        bool throws;
        AuthenticationResponse result;
        bool panel;
    };
    const Case cases[] = {
        {"authenticated", false, AuthenticationResponse::Authenticated, false},
        {"new account", false, AuthenticationResponse::NewAccountCreated, false},
        {"error", false, AuthenticationResponse::Error, true},
        {"exception", true, AuthenticationResponse::Error, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BootWorld w;
        w.Build();
        w.replies = {BootWorld::Reply(kOpen)};
        w.loginResult = c.result;
        if (c.throws) {
            // Replaces the fixture's lambda, so it has to count the call itself for the check on
            // logins below.
            w.boot->connect = [&w] {
                ++w.logins;
                return engine::FromException<AuthenticationResponse>(
                    std::make_exception_ptr(std::runtime_error("socket gone")));
            };
        }
        ASSERT_TRUE(w.RunUntilSent(1));
        w.h.RunFor(0.2);
        // One call even in the failing rows: the boot does not retry a login by itself in this
        // time.
        EXPECT_EQ(w.logins, 1);
        EXPECT_EQ(BootWorld::Shown(w.menu->errorNakama), c.panel);
        NakamaSessionManager::serverAdress.clear();
    }
}

// The remembered login mode decides between going on at once and offering the buttons.
TEST(BootLogin, RememberedModeOrButtons) {
    // The store and Google modes need their stored id as well as the mode; guest needs no id. An
    // unknown mode gets the buttons even when both ids are there.
    struct Case {
        const char* name;
        const char* mode;
        const char* googleId;
        const char* cafeId;
        bool goesOn;
    };
    const Case cases[] = {
        {"guest", "GuestLogin", "", "", true},
        {"google with id", "GoogleLogin", "g-1", "", true},
        {"google without id", "GoogleLogin", "", "", false},
        {"store with id", "CafeLogin", "", "c-1", true},
        {"store without id", "CafeLogin", "", "", false},
        {"no mode", "", "", "", false},
        {"unknown mode", "PhoneLogin", "g-1", "c-1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BootWorld w;
        // An empty id is not written at all, so those rows test a missing preference. Preferences
        // and the store listener are in place before the first frame, when the boot starts.
        if (*c.googleId) engine::Prefs::SetString("GoogleId", c.googleId);
        if (*c.cafeId) engine::Prefs::SetString("CafeId", c.cafeId);
        auto* cafe = engine::GameObject::Create("cafe")->AddComponent<CafeBazaarEventListener>();
        w.Build(c.mode);
        w.replies = {BootWorld::Reply(kOpen)};
        // The checks follow the opening: nothing is offered at 1.4 s, the choice is made by 1.6 s,
        // and by 1.9 s the request has gone out or is known not to.
        w.h.RunFor(1.4);
        EXPECT_FALSE(BootWorld::Shown(w.boot->loginButton));
        w.h.RunFor(0.2);
        EXPECT_EQ(BootWorld::Shown(w.boot->loginButton), !c.goesOn);
        // At this moment the indicator is up together with the buttons. When the boot goes on by
        // itself it is still hidden here and comes up later, with the status check.
        EXPECT_EQ(BootWorld::Shown(w.boot->loadingNakama), !c.goesOn);
        w.h.RunFor(0.3);
        EXPECT_EQ(w.sent.size(), c.goesOn ? 1u : 0u);
        // The silent store sign-in starts for the remembered store mode only, without being
        // waited for.
        EXPECT_EQ(cafe->silentMode, std::string(c.name) == "store with id");
        NakamaSessionManager::serverAdress.clear();
    }
}

TEST(BootLogin, GuestButtonReplaysTheOpening) {
    BootWorld w;
    w.Build("");
    auto* mark = BootWorld::Panel("mark", true);
    auto* anim = mark->AddComponent<engine::Animation>();
    // Keeps the clip from starting by itself, so intros counts just the plays that the boot
    // starts.
    anim->playAutomatically = false;
    int intros = 0;
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "intro";
    clip->length = 0.2f;
    // Fires early in the 0.2 s clip, so each play adds exactly one to the count.
    clip->events.push_back({0.05f, "", [&intros] { ++intros; }});
    anim->AddClip(clip);
    w.boot->logoAnim = anim;
    w.replies = {BootWorld::Reply(kOpen)};
    w.h.RunFor(1.6);
    ASSERT_TRUE(BootWorld::Shown(w.boot->loginButton));
    EXPECT_EQ(intros, 1);

    const double pressedAt = engine::Time::time();
    w.boot->GuestLogin();
    EXPECT_EQ(engine::Prefs::GetString("loginMode"), "GuestLogin");
    EXPECT_FALSE(BootWorld::Shown(w.boot->loginButton));
    w.h.RunFor(1.6);
    EXPECT_TRUE(w.sent.empty());
    ASSERT_TRUE(w.RunUntilSent(1, 1));
    // Both times are taken from the start of the boot. Pressed at about 1.6 s and sent at about
    // 3.3 s gives 1.7 s, the length of a whole opening rather than a direct jump to the request.
    EXPECT_NEAR(w.sent[0].at - (pressedAt - w.startedAt), 1.7, 0.1);
    EXPECT_EQ(intros, 2);
    NakamaSessionManager::serverAdress.clear();
}

// Each hand-over has its own scope, so the first world is gone before the second is built. The
// steps are checked at 0.9, 1.1 and 1.6 s after the call, which brackets both changes: one near 1
// s and the logo going by 1.6 s.
TEST(BootHandOver, MenuAndTutorial) {
    {
        SCOPED_TRACE("menu");
        BootWorld w;
        w.Build("");
        // Lets the opening finish, so its own panel changes do not mix with those of the
        // hand-over.
        w.h.RunFor(1.6);
        w.boot->LoadMenu();
        w.h.RunFor(0.9);
        EXPECT_TRUE(BootWorld::Shown(w.boot->loadingNakama));
        w.h.RunFor(0.2);
        EXPECT_FALSE(BootWorld::Shown(w.boot->loadingNakama));
        EXPECT_TRUE(BootWorld::Shown(w.boot->logo));
        w.h.RunFor(0.5);
        EXPECT_FALSE(BootWorld::Shown(w.boot->logo));
        EXPECT_TRUE(BootWorld::Shown(w.boot->vip));
        EXPECT_TRUE(BootWorld::Shown(w.boot->menu));
    }
    {
        SCOPED_TRACE("tutorial");
        BootWorld w;
        w.Build("");
        w.h.RunFor(1.6);
        w.boot->LoadTutorial();
        w.h.RunFor(0.9);
        // The menu root starts active in the fixture, so seeing it hidden at the next check proves
        // that the tutorial path switched it off.
        EXPECT_TRUE(BootWorld::Shown(w.boot->menu));
        w.h.RunFor(0.2);
        EXPECT_FALSE(BootWorld::Shown(w.boot->menu));
        EXPECT_TRUE(BootWorld::Shown(w.boot->gameT));
        EXPECT_TRUE(BootWorld::Shown(w.boot->logo));
        w.h.RunFor(0.5);
        EXPECT_FALSE(BootWorld::Shown(w.boot->logo));
        EXPECT_FALSE(BootWorld::Shown(w.boot->vip));
    }
}

// Uses a bare boot component without the fixture's panels, as opening the page needs none of them.
// The expected links take the package id from the current settings, so they follow a changed id.
TEST(BootStorePage, OpensTheEditionsStorePage) {
    testkit::Harness h;
    auto* boot = engine::GameObject::Create("boot")->AddComponent<configGame>();
    const std::string id = GameSettings::Current().packageId;
    struct Case {
        MarketInApp edition;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {MarketInApp::CafeBazaar, {"bazaar://details?id=" + id}},
        {MarketInApp::Myket, {"myket://details?id=" + id}},
        {MarketInApp::GooglePlay, {}},
        {MarketInApp::ZarinPal, {}},
    };
    for (const auto& c : cases) {
        // Opened links pile up in a shared list, so it is emptied before each edition. An empty
        // expected list means that nothing may be opened.
        platform::OpenUrl::Clear();
        StoreIABEventListener::_marketInApp = c.edition;
        boot->GamePage();
        EXPECT_EQ(platform::OpenUrl::Opened(), c.opened) << static_cast<int>(c.edition);
    }
    StoreIABEventListener::_marketInApp = MarketInApp::CafeBazaar;
}

}  // namespace
}  // namespace forest::boottest

namespace forest::boottest {
namespace {

// The adapters' success callbacks remember the mode and go on to the status check.
TEST(BootLogin, SignInCallbacksRememberTheModeAndGoOn) {
    struct Case {
        const char* mode;
        // A member pointer lets one body run both callbacks, which should differ only in the mode
        // they store.
        void (configGame::*callback)();
    };
    const Case cases[] = {{"GoogleLogin", &configGame::CallBackGoogleLogin},
                          {"CafeLogin", &configGame::CallBackCafeLogin}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        BootWorld w;
        w.Build("");
        w.replies = {BootWorld::Reply(kOpen)};
        w.h.RunFor(1.6);
        ASSERT_TRUE(BootWorld::Shown(w.boot->loginButton));
        // Raised first, so that finding it hidden after the callback shows that the callback took
        // it down.
        w.menu->ShowLoading();
        (w.boot->*c.callback)();
        EXPECT_EQ(engine::Prefs::GetString("loginMode"), c.mode);
        EXPECT_FALSE(BootWorld::Shown(w.boot->loginButton));
        EXPECT_FALSE(BootWorld::Shown(w.menu->loadingInMenu));
        // The guest button needs about 1.7 s because it replays the opening; a limit of 1.3 s
        // checks that these callbacks skip that.
        ASSERT_TRUE(w.RunUntilSent(1, 1.3));
        w.h.RunFrames(2);
        EXPECT_EQ(w.logins, 1);
        NakamaSessionManager::serverAdress.clear();
    }
}

TEST(CheckPingTest, ReadOutAgainstALoopbackListener) {
    testkit::StandInServer server;
    testkit::Harness h;
    auto* go = engine::GameObject::Create("ping");
    auto* label = go->AddComponent<engine::RtlText>();
    auto* ping = go->AddComponent<CheckPing>();
    ping->PingText = label;
    ping->address = "127.0.0.1";
    ping->port = server.Port();
    // The echo runs on a thread of its own: wait in real time for its answer to reach the label.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Virtual time cannot hurry a real thread, so each turn waits up to 50 ms for work to be
    // posted and then runs a frame. The deadline stops the loop if no answer comes.
    while (label->text().empty() && std::chrono::steady_clock::now() < deadline) {
        engine::MainThread::WaitForWork(std::chrono::milliseconds(50));
        h.RunFrame();
    }
    ASSERT_FALSE(label->text().empty());
    // A match at position 0 means that the text starts with the prefix; the measured time in
    // between varies and is not checked.
    EXPECT_EQ(label->text().rfind("PING  ", 0), 0u) << label->text();
    EXPECT_EQ(label->text().substr(label->text().size() - 2), "ms");
    // Nothing listening: no answer.
    EXPECT_FALSE(CheckPing::Echo("127.0.0.1", 1).ok);
}

}  // namespace
}  // namespace forest::boottest
