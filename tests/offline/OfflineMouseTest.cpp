// A person and a bot play through the boot scene with pointer events at screen points only:
// the menu's offline button, resume, the bot's turn, the person's guess on the
// key tile, the banner and its leave button.
#include "app/scenes/OfflineScene.h"

#include <gtest/gtest.h>

#include <string>

#include "OfflineTable.h"
#include "app/scenes/LoginScene.h"
#include "backend/Client.h"
#include "core/CheckPing.h"
#include "core/configGame.h"
#include "engine/Application.h"
#include "engine/Font.h"
#include "engine/Localization.h"
#include "engine/Settings.h"
#include "testkit/InputDriver.h"
#include "testkit/LocalSettings.h"

namespace forest {
namespace {

using offlinetest::QueuedRandom;
using offlinetest::ScriptedBots;
using offlinetest::Table;

constexpr int kKeyId = 34;

using testkit::ScopedSettings;

engine::Vector2 PointOf(const std::string& name) {
    const engine::GameObject* go = engine::GameObject::Find(name);
    EXPECT_NE(go, nullptr) << name;
    return go ? testkit::InputDriver::ScreenCenterOf(go) : engine::Vector2{};
}

TEST(OfflineMouse, APersonAndABotPlayFromThePageToTheBanner) {
    testkit::Harness h(0.02);
    engine::Settings s = engine::Settings::Current();
    s.Set(backend::ClientOptions::kPortSetting, 1);
    ScopedSettings scoped(s);
    engine::Localization::SetLanguage("English");
    engine::Application::SetScreenSize(kLoginScreenWidth, kLoginScreenHeight);
    engine::FontLibrary::SetDefault(nullptr);
    auto random = std::make_shared<QueuedRandom>(5);
    engine::Random::SetSource(random);
    const LoginSceneObjects scene = BuildLoginScene();
    engine::GameObject::Find("Ping")->GetComponent<CheckPing>()->SetEnabled(false);
    ScriptedBots bots;
    auto* loop = GameManagerOffline::Instance();
    auto* page = OfflineMode::Instance();
    ASSERT_TRUE(loop && page);
    loop->SetBots(&bots);
    // The boot settles on its login buttons; the menu is brought up as a login would.
    ASSERT_TRUE(h.RunUntil([&] { return scene.boot->loginButton->activeSelf(); }, 5));
    scene.boot->logo->SetActive(false);
    scene.boot->loginButton->SetActive(false);
    page->menu->SetActive(true);
    // Seat 1 is a bot on turn; seat 0, a person with two cards, waits on the key tile.
    Table::SetBot(1, true);
    SavedGame g = Table::Game(2, 1);
    g.pos[0] = kKeyId;
    g.cards[0] = 2;
    g.currentImageNumber = 2;
    WriteNewGame(g);
    h.RunFor(0.1);

    testkit::InputDriver input(h);
    input.Tap(PointOf("OfflineButton"));
    ASSERT_TRUE(page->resume->activeInHierarchy());
    random->queue = {1, 2};  // the bot's dice
    input.Tap(PointOf("Resume"));
    ASSERT_TRUE(h.RunUntil([&] { return loop->turnsStarted >= 2; }, 20));
    EXPECT_GE(bots.decisions, 1);
    ASSERT_EQ(loop->turn, 0);
    ASSERT_TRUE(loop->treeTaps);
    // Tree 2 hides picture 2, the sought one; it stands on tile 12.
    input.Tap(PointOf("Tile12"));
    ASSERT_TRUE(h.RunUntil([&] { return loop->winner; }, 5));
    h.RunFor(0.1);
    EXPECT_TRUE(engine::GameObject::Find("winner")->activeInHierarchy());
    EXPECT_EQ(engine::Prefs::GetInt(SeatKey(0, "True"), 0), 3);
    input.Tap(PointOf("Leave"));
    EXPECT_EQ(engine::Prefs::GetInt("gameActive", -1), 0);
    EXPECT_TRUE(page->offlinePage->activeInHierarchy());
    EXPECT_TRUE(page->menu->activeSelf());
    engine::Random::SetSource(nullptr);
    engine::Localization::SetLanguage("Persian");
}

}  // namespace
}  // namespace forest
