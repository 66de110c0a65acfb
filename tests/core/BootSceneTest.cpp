// The boot scene as built for the app: its screenshots in both languages, and a fresh start
// against the stand-in server through the logo, the login buttons and a guest login to the menu.
#include "app/scenes/LoginScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "backend/Client.h"
#include "backend/Socket.h"
#include "core/CheckPing.h"
#include "core/CurancyManager.h"
#include "core/GameSettings.h"
#include "core/configGame.h"
#include "engine/Application.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Prefs.h"
#include "engine/Presentation.h"
#include "engine/SdlRenderer.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "platform/Device.h"
#include "testkit/Harness.h"
#include "testkit/InputDriver.h"
#include "testkit/LocalSettings.h"
#include "testkit/Screenshot.h"
#include "testkit/server/StandInServer.h"
#include "ui/MenuManager.h"

namespace forest {
namespace {

// Settings for one test, put back afterwards.
using testkit::LocalSettings;
using testkit::ScopedSettings;

bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

// The server is up and this client's version is current; the load after login is answered from
// the data set.
void AnswerStatus(testkit::StandInServer& server) {
    server.LoadDataSet(std::string(FOREST_ASSETS_DIR) + "/devserver");
    server.RegisterRpc("getServerStatus", [](const std::string&, const std::string&) {
        return testkit::RpcReply::Ok(
            R"({"serverStatus":true,"apkV":1,"apkVNoForce":1,"appV":1,"chatStatus":true,"chatHistory":true})");
    });
}

// Screens are checked at the desktop size the scene is laid out for and at a phone held upright
// (half of 1080x1920).
struct ScreenSize {
    int w, h;
};
constexpr ScreenSize kScreenSizes[] = {{kLoginScreenWidth, kLoginScreenHeight}, {540, 960}};

std::string ShotName(const char* screen, const char* language, ScreenSize size) {
    return std::string(screen) + "_" + language + "_" + std::to_string(size.w) + "x" +
           std::to_string(size.h);
}

void ExpectMatchesReference(const std::string& name, ScreenSize size) {
    testkit::ExpectFrameMatchesReference("core", name, size.w, size.h);
}

TEST(BootScreenshot, LoginButtonsInBothLanguages) {
    for (const char* language : {"Persian", "English"}) {
        for (const ScreenSize size : kScreenSizes) {
            SCOPED_TRACE(ShotName("boot", language, size));
            testkit::Harness h;
            engine::Settings s = engine::Settings::Current();
            s.Set(backend::ClientOptions::kPortSetting, 1);  // nothing answers
            ScopedSettings scoped(s);
            engine::Localization::SetLanguage(language);
            engine::Application::SetScreenSize(size.w, size.h);
            engine::FontLibrary::SetDefault(nullptr);
            const LoginSceneObjects scene = BuildLoginScene();
            // The ping read-out answers from a thread of its own, whenever: kept out of the
            // picture.
            engine::GameObject::Find("Ping")->GetComponent<CheckPing>()->SetEnabled(false);
            ASSERT_TRUE(h.RunUntil([&] { return Shown(scene.boot->loginButton); }, 3));
            h.RunFor(0.1);
            ExpectMatchesReference(ShotName("boot", language, size), size);
        }
    }
    engine::Localization::SetLanguage("Persian");
}

// A fresh data folder: logo, then the login buttons; the guest button logs in by device id,
// stores the token, and the menu is handed over.
TEST(BootEndToEnd, FreshStartGuestLoginReachesTheMenu) {
    testkit::StandInServer server;
    AnswerStatus(server);
    testkit::Harness h;
    ScopedSettings scoped(LocalSettings(server));
    engine::Time::SetVirtualWallTime(std::chrono::system_clock::now());
    platform::Device::SetUniqueIdentifier("boot-end-to-end-device");
    NakamaSessionManager::serverAdress.clear();
    engine::Application::SetScreenSize(kLoginScreenWidth, kLoginScreenHeight);

    const LoginSceneObjects scene = BuildLoginScene();
    h.RunFor(0.2);
    EXPECT_TRUE(Shown(scene.boot->logo));
    EXPECT_FALSE(Shown(scene.boot->loginButton));
    ASSERT_TRUE(h.RunUntil([&] { return Shown(scene.boot->loginButton); }, 3));

    testkit::InputDriver input(h);
    input.Tap(scene.guestButton);
    EXPECT_EQ(engine::Prefs::GetString("loginMode"), "GuestLogin");
    EXPECT_FALSE(Shown(scene.boot->loginButton));
    ASSERT_TRUE(h.RunUntil([&] { return Shown(scene.boot->vip); }, 30));
    EXPECT_FALSE(Shown(scene.boot->logo));
    EXPECT_FALSE(Shown(scene.menu->errorNakama));
    EXPECT_FALSE(Shown(scene.boot->backUpServer));
    EXPECT_EQ(NakamaSessionManager::serverAdress, "127.0.0.1");
    EXPECT_FALSE(engine::Prefs::GetString("nakama.authToken").empty());
    EXPECT_EQ(server.AccountCount(), 1u);
    const auto& plays = engine::AudioSource::playLog();
    EXPECT_TRUE(std::any_of(plays.begin(), plays.end(), [](const engine::AudioPlay& p) {
        return p.source == "NakamaManager" && p.clip == "music/menu";
    })) << "the menu music plays";
    platform::Device::SetUniqueIdentifier("");
    NakamaSessionManager::serverAdress.clear();
}

// The lobby a guest reaches: the bar shows the seeded wallet; the friends and clan buttons open
// their screens.
TEST(BootEndToEnd, TheLobbyShowsTheWalletAndOpensFriendsAndClans) {
    testkit::StandInServer server;
    AnswerStatus(server);
    testkit::Harness h;
    ScopedSettings scoped(LocalSettings(server));
    engine::Localization::SetLanguage("English");
    platform::Device::SetUniqueIdentifier("lobby-device");
    engine::Application::SetScreenSize(kLoginScreenWidth, kLoginScreenHeight);
    const LoginSceneObjects scene = BuildLoginScene();
    ASSERT_TRUE(h.RunUntil([&] { return Shown(scene.boot->loginButton); }, 3));
    testkit::InputDriver input(h);
    input.Tap(scene.guestButton);
    ASSERT_TRUE(h.RunUntil([&] { return Shown(scene.boot->vip); }, 30));
    ASSERT_NE(CurancyManager::Instance(), nullptr);
    EXPECT_TRUE(
        h.RunUntil([&] { return CurancyManager::Instance()->goldText->text() == "1000"; }, 5));
    EXPECT_EQ(CurancyManager::Instance()->ticketText->text(), "3");

    // Hidden screens are not found by name until their button opens them.
    EXPECT_EQ(engine::GameObject::Find("FriendsPage"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("ClanPage"), nullptr);
    input.Tap(engine::GameObject::Find("ClanButton"));
    h.RunFor(0.5);
    engine::GameObject* clanPage = engine::GameObject::Find("ClanPage");
    ASSERT_TRUE(Shown(clanPage));
    input.Tap(clanPage->transform()->Find("Close")->gameObject());
    EXPECT_FALSE(Shown(clanPage));
    input.Tap(engine::GameObject::Find("FriendsButton"));
    EXPECT_TRUE(Shown(engine::GameObject::Find("FriendsPage")));
    platform::Device::SetUniqueIdentifier("");
    NakamaSessionManager::serverAdress.clear();
    engine::Localization::SetLanguage("Persian");
}

// The menu hub a guest reaches and the table picker its play button opens, in both languages,
// against their references.
TEST(MenuScreenshot, HubAndTablePickerAfterAGuestLoginInBothLanguages) {
    for (const char* language : {"Persian", "English"}) {
        for (const ScreenSize size : kScreenSizes) {
            SCOPED_TRACE(ShotName("menu", language, size));
            testkit::StandInServer server;
            AnswerStatus(server);
            testkit::Harness h;
            ScopedSettings scoped(LocalSettings(server));
            engine::Localization::SetLanguage(language);
            platform::Device::SetUniqueIdentifier("menu-screenshot-device");
            engine::Application::SetScreenSize(size.w, size.h);
            engine::FontLibrary::SetDefault(nullptr);
            const LoginSceneObjects scene = BuildLoginScene();
            engine::GameObject::Find("Ping")->GetComponent<CheckPing>()->SetEnabled(false);
            ASSERT_TRUE(h.RunUntil([&] { return Shown(scene.boot->loginButton); }, 3));
            testkit::InputDriver input(h);
            input.Tap(scene.guestButton);
            ASSERT_TRUE(h.RunUntil([&] { return Shown(scene.boot->vip); }, 30));
            h.RunFor(0.5);
            ExpectMatchesReference(ShotName("menu", language, size), size);

            engine::Transform* play = scene.menu->playButtons->transform()->Find("Play");
            ASSERT_NE(play, nullptr);
            input.Tap(play->gameObject());
            h.RunFor(0.5);
            ASSERT_TRUE(Shown(scene.menu->mode));
            ExpectMatchesReference(ShotName("picker", language, size), size);
            platform::Device::SetUniqueIdentifier("");
            NakamaSessionManager::serverAdress.clear();
        }
    }
    engine::Localization::SetLanguage("Persian");
}

// The status request goes through but the server refuses logins: the unreachable panel, whose
// button runs the check again.
TEST(BootEndToEnd, RefusedLoginOffersTheRetry) {
    testkit::StandInServer server;
    server.RegisterRpc("getServerStatus", [](const std::string&, const std::string&) {
        return testkit::RpcReply::Ok(
            R"({"serverStatus":true,"apkV":1,"apkVNoForce":1,"appV":1,"chatStatus":true,"chatHistory":true})");
    });
    testkit::Harness h;
    engine::Settings s = engine::Settings::Current();
    s.Set(backend::ClientOptions::kHostSetting, "127.0.0.1");
    s.Set(backend::ClientOptions::kPortSetting, server.Port());
    s.Set(backend::ClientOptions::kServerKeySetting, "not-the-server-key");
    s.Set(GameSettings::kHttpKeySetting, server.options().httpKey);
    s.Set(backend::ClientOptions::kRequestTimeoutSetting, 5);
    s.Set(backend::SocketOptions::kConnectTimeoutSetting, 5);
    ScopedSettings scoped(s);
    platform::Device::SetUniqueIdentifier("boot-refused-device");
    engine::Prefs::SetString("loginMode", "GuestLogin");
    engine::Application::SetScreenSize(kLoginScreenWidth, kLoginScreenHeight);

    const LoginSceneObjects scene = BuildLoginScene();
    ASSERT_TRUE(h.RunUntil([&] { return Shown(scene.menu->errorNakama); }, 30));
    EXPECT_FALSE(Shown(scene.boot->vip));
    EXPECT_TRUE(Shown(scene.boot->loadingNakama));

    testkit::InputDriver input(h);
    input.Tap(scene.reconnectButton);
    EXPECT_FALSE(Shown(scene.menu->errorNakama));
    ASSERT_TRUE(h.RunUntil([&] { return Shown(scene.menu->errorNakama); }, 30));
    platform::Device::SetUniqueIdentifier("");
    NakamaSessionManager::serverAdress.clear();
}

}  // namespace
}  // namespace forest
