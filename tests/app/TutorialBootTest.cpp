// Three starts of the app on one device against the stand-in server: the first boots into the
// tutorial match, which is played to its finish panel (the server told "step2"), whose button
// reloads the start scene; the second opens the lobby's first finger, whose four taps show the
// play buttons (the server told "finished"); the third asks no tutorial state and opens the menu.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "TutorialPlay.h"
#include "app/scenes/LoginScene.h"
#include "backend/Client.h"
#include "core/CheckPing.h"
#include "core/GameSettings.h"
#include "core/NakamaSessionManager.h"
#include "core/configGame.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "offline/DialogManagerMenu.h"
#include "platform/Analytics.h"
#include "platform/Device.h"
#include "testkit/Harness.h"
#include "testkit/InputDriver.h"
#include "testkit/LocalSettings.h"
#include "testkit/server/StandInServer.h"
#include "testkit/server/TutorialHandlers.h"
#include "ui/MenuManager.h"

namespace forest {
namespace {

constexpr int kBootScene = 0;

using testkit::LocalSettings;
using testkit::ScopedSettings;

bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

configGame* Boot() {
    return configGame::Instance();
}

TEST(TutorialBoot, TheTutorialTheLobbyHintsAndThenTheMenuOverThreeStarts) {
    testkit::StandInServer server;
    server.LoadDataSet(std::string(FOREST_ASSETS_DIR) + "/devserver");
    server.RegisterRpc("getServerStatus", [](const std::string&, const std::string&) {
        return testkit::RpcReply::Ok(
            R"({"serverStatus":true,"apkV":1,"apkVNoForce":1,"appV":1,"chatStatus":true,)"
            R"("chatHistory":true,"rate":false,"botStatus":true})");
    });
    testkit::TutorialHandlers tutorial(server);
    std::atomic<int> checks{0};
    server.RegisterRpc("TutorialCheck", [&](const std::string& user, const std::string&) {
        ++checks;
        return tutorial.TutorialCheck(user);
    });
    const std::string me = server.CreateDeviceAccount("tutorial-boot-device", "guest1");
    testkit::Harness h(0.02);
    ScopedSettings scoped(LocalSettings(server));
    engine::Time::SetVirtualWallTime(std::chrono::system_clock::now());
    platform::Device::SetUniqueIdentifier("tutorial-boot-device");
    NakamaSessionManager::serverAdress.clear();
    engine::Localization::SetLanguage("English");
    engine::Application::SetScreenSize(kLoginScreenWidth, kLoginScreenHeight);
    platform::Analytics::Clear();
    engine::SceneManager::Register(kBootScene, "tutorialBoot", [](engine::Scene&) {
        BuildLoginScene();
        engine::GameObject::Find("Ping")->GetComponent<CheckPing>()->SetEnabled(false);
    });
    auto start = [&] {
        engine::SceneManager::LoadScene(kBootScene);
        h.RunFrames(1);
    };

    // First start: a new player, the guest button, the tutorial.
    start();
    ASSERT_TRUE(h.RunUntil([] { return Shown(Boot()->loginButton); }, 3));
    testkit::InputDriver input(h);
    input.Tap(engine::GameObject::Find("GuestLogin"));
    ASSERT_TRUE(h.RunUntil([] { return Shown(Boot()->gameT); }, 30)) << "no tutorial";
    EXPECT_EQ(checks.load(), 1);
    tutorialplay::PlayTutorialThroughTheGuess(h);
    ASSERT_TRUE(h.RunUntil([&] { return tutorial.StatusOf(me) == "step2"; }, 10));
    EXPECT_EQ(engine::Prefs::GetInt("Tutorial"), 2);
    auto* script = TutorialManager::Instance();
    ASSERT_TRUE(h.RunUntil([&] { return script->finish->activeSelf(); }, 12));
    input.Tap(engine::GameObject::Find("ToMenu"));  // the finish panel's button

    // Second start: the remembered guest logs in again; the lobby's first finger shows.
    h.RunFrames(1);
    ASSERT_TRUE(h.RunUntil([] { return Shown(Boot()->vip); }, 30)) << "no menu";
    EXPECT_EQ(checks.load(), 2);
    auto* hints = DialogManagerMenu::Instance();
    ASSERT_NE(hints, nullptr);
    EXPECT_TRUE(Shown(hints->menuFinger1));
    for (auto* finger :
         {&hints->menuFinger1, &hints->menuFinger2, &hints->menuFinger3, &hints->menuFinger4}) {
        ASSERT_TRUE(Shown(*finger));
        input.Tap(finger->Get());
    }
    EXPECT_TRUE(Shown(MenuManager::Instance()->playButtons));
    EXPECT_EQ(engine::Prefs::GetInt("Tutorial"), 4);
    ASSERT_TRUE(h.RunUntil([&] { return tutorial.StatusOf(me) == "finished"; }, 10));

    // Third start: no tutorial state asked, the menu.
    start();
    ASSERT_TRUE(h.RunUntil([] { return Shown(Boot()->vip); }, 30)) << "no menu";
    EXPECT_EQ(checks.load(), 2);
    EXPECT_FALSE(Shown(Boot()->gameT));

    std::vector<std::string> tutorialEvents;
    for (const auto& e : platform::Analytics::Events()) {
        if (e.rfind("Tutorial", 0) == 0) tutorialEvents.push_back(e);
    }
    EXPECT_EQ(
        tutorialEvents,
        (std::vector<std::string>{
            "Tutorial:FirstDice", "Tutorial:Move1", "Tutorial:Move2", "Tutorial:FallPlayers",
            "Tutorial:RollDice2", "Tutorial:MoveDouble", "Tutorial:RollDice3", "Tutorial:Move4",
            "Tutorial:Move5", "Tutorial:Guess", "Tutorial:FinishInGame", "Tutorial:FinishInMenu"}));
    engine::Localization::SetLanguage(engine::Localization::kPersian);
}

}  // namespace
}  // namespace forest
