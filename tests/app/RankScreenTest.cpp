// The leaderboard screen the menu opens, on the stand-in server's seeded boards: it opens on the
// all-time board with the own rank; the tabs switch exactly one page and marker; the daily board
// shows its countdown to the reset; the global board pages; screenshots in both languages.
#include "app/scenes/RankScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/scenes/LeaderboardPanel.h"
#include "app/scenes/LoginScene.h"
#include "backend/Client.h"
#include "backend/Socket.h"
#include "core/CheckPing.h"
#include "core/GameSettings.h"
#include "core/NakamaSessionManager.h"
#include "core/configGame.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/RtlText.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "liveops/Leadrbord.h"
#include "platform/Device.h"
#include "testkit/Harness.h"
#include "testkit/InputDriver.h"
#include "testkit/LocalSettings.h"
#include "testkit/Screenshot.h"
#include "testkit/server/LeaderboardSeed.h"
#include "testkit/server/StandInServer.h"
#include "ui/MenuManager.h"

namespace forest {
namespace {

using testkit::LocalSettings;
using testkit::ScopedSettings;

// A null object counts as not shown, and so does an active one under a hidden parent.
bool Shown(engine::GameObject* go) {
    return go && go->activeInHierarchy();
}

// The parameter is the interface language. The fixture holds no state, so the test body does the
// set-up and puts the global settings back.
class RankScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(RankScreen, OpensOnAllTimeWinsAndEachTabShowsOneBoard) {
    const std::string language = GetParam();
    // Kept as a copy, because the language changes on the next line and is restored at the end.
    const std::string savedLanguage = engine::Localization::CurrentLanguage();
    engine::Localization::SetLanguage(language);
    // The server is declared before the harness and the scoped settings, so it is destroyed after
    // them and outlives whatever is still using it.
    testkit::StandInServer server;
    server.LoadDataSet(std::string(FOREST_ASSETS_DIR) + "/devserver");
    server.RegisterRpc("getServerStatus", [](const std::string&, const std::string&) {
        return testkit::RpcReply::Ok(
            R"({"serverStatus":true,"apkV":1,"apkVNoForce":1,"appV":1,"chatStatus":true,)"
            R"("chatHistory":true,"rate":false,"botStatus":true})");
    });
    testkit::LeaderboardSeed seed{server};
    // The account is tied to the device identifier set further down, so the guest login lands in
    // this account and not in a new one.
    const std::string meId = server.CreateDeviceAccount("rank-screen-device", "guest1");
    // The own record gives the player a place on the all-time board, which the check for a
    // non-empty position below needs.
    server.WriteLeaderboardRecord("allWin", meId, 1);
    testkit::Harness h;
    ScopedSettings scoped(LocalSettings(server));
    // The game's clock is lined up with the server's, which is the wall clock, so that the times
    // the two exchange agree.
    engine::Time::SetVirtualWallTime(std::chrono::system_clock::now());
    platform::Device::SetUniqueIdentifier("rank-screen-device");
    // The address is static, so a value kept from an earlier test is dropped before the scene
    // starts.
    NakamaSessionManager::serverAdress.clear();
    engine::Application::SetScreenSize(800, 600);
    engine::FontLibrary::SetDefault(nullptr);

    const LoginSceneObjects scene = BuildLoginScene();
    engine::GameObject::Find("Ping")->GetComponent<CheckPing>()->SetEnabled(false);
    // The waits poll a condition under a time limit, so the test moves on as soon as the state is
    // reached. An ASSERT stops it here, as there would be nothing to tap.
    ASSERT_TRUE(h.RunUntil([&] { return Shown(scene.boot->loginButton.Get()); }, 3));
    testkit::InputDriver input(h);
    input.Tap(scene.guestButton);
    // The appearance of this object is taken as the sign that the login is through; its longer
    // limit leaves room for the exchange with the server.
    ASSERT_TRUE(h.RunUntil([&] { return Shown(scene.boot->vip.Get()); }, 30));

    input.Tap(engine::GameObject::Find("RankButton"));
    engine::GameObject* rank = scene.menu->rank.Get();
    ASSERT_TRUE(Shown(rank));
    auto* screen = rank->GetComponent<leadrbord>();
    ASSERT_NE(screen, nullptr);
    // The screen shows before its rows have arrived, so the test waits for a full list before it
    // reads the own rank.
    ASSERT_TRUE(
        h.RunUntil([&] { return screen->parent->childCount() == leadrbord::kListLimit; }, 10));
    EXPECT_TRUE(Shown(screen->allPage.Get()));
    EXPECT_TRUE(Shown(screen->allOn.Get()));
    EXPECT_EQ(screen->myRankAll->playerName->text(), language == "Persian" ? "شما" : "you");
    EXPECT_FALSE(screen->myRankAll->position->text().empty());

    // Ties a tab's button to the page it must show and to the parent of that page's rows.
    struct Tab {
        const char* button;
        engine::GameObject* page;
        engine::Transform* rows;
    } const tabs[] = {
        {"TrueTab", screen->truePage.Get(), screen->parentTrue.Get()},
        {"KickTab", screen->kickPage.Get(), screen->ParentKick.Get()},
        {"WeeklyTab", screen->weeklyPage.Get(), screen->parentWeekly.Get()},
        {"DailyTab", screen->dailyPage.Get(), screen->parentDaily.Get()},
        {"AllTab", screen->allPage.Get(), screen->parent.Get()},
    };
    // AllTab comes last in the list because its page is open at the start: tapped first it would
    // change nothing, while here it has to replace the daily page.
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.button);
        input.Tap(rank->transform()->Find("Tabs")->Find(tab.button)->gameObject());
        EXPECT_TRUE(h.RunUntil([&] { return tab.rows->childCount() > 0; }, 10));
        // The five pages are compared with the expected one, so a page that stays open behind the
        // new one fails as well as one that does not open.
        for (engine::GameObject* page :
             {screen->allPage.Get(), screen->truePage.Get(), screen->kickPage.Get(),
              screen->weeklyPage.Get(), screen->dailyPage.Get()}) {
            EXPECT_EQ(Shown(page), page == tab.page) << page->name();
        }
    }

    // The daily board counts down to its reset (the server's clock is the wall clock, so the
    // figure itself changes from run to run).
    input.Tap(rank->transform()->Find("Tabs")->Find("DailyTab")->gameObject());
    EXPECT_TRUE(h.RunUntil([&] { return !screen->dailyEndTime->text().empty(); }, 10));
    // The picture is taken on the all-time board, since the daily board's running figure could not
    // match a fixed image.
    input.Tap(rank->transform()->Find("Tabs")->Find("AllTab")->gameObject());
    h.RunFor(1.2);
    testkit::ExpectFrameMatchesReference("app", "rank_all_" + language, 800, 600);

    // The global board: a panel of the stack over the screen, 100 records a page.
    input.Tap(rank->transform()->Find("GlobalButton")->gameObject());
    auto* global = engine::GameObject::Find("GlobalLeaderboard")->GetComponent<LeaderboardPanel>();
    ASSERT_NE(global, nullptr);
    EXPECT_TRUE(h.RunUntil([&] { return global->IsShown(); }, 10));
    // A full page is 100 rows, and waiting for that count keeps the picture from catching a
    // half-filled list.
    ASSERT_TRUE(h.RunUntil([&] { return global->_userList->childCount() == 100; }, 10));
    h.RunFor(0.5);
    testkit::ExpectFrameMatchesReference("app", "global_board_" + language, 800, 600);
    ASSERT_TRUE(global->_nextPageButton->interactable());
    input.Tap(global->_nextPageButton->gameObject());
    // The second page holds the remaining 30 of 130 records. The exact count also shows that the
    // rows are replaced: appending would give 130.
    EXPECT_TRUE(h.RunUntil([&] { return global->_userList->childCount() == 30; }, 10));
    input.Tap(global->backButton->gameObject());
    // No frame is run in between, so the panel has to be closed by the time the tap returns.
    EXPECT_FALSE(global->IsShown());

    // The identifier and the address are shared by the whole process and are cleared so that the
    // next test does not start as this guest.
    platform::Device::SetUniqueIdentifier("");
    NakamaSessionManager::serverAdress.clear();
    engine::Localization::SetLanguage(savedLanguage);
}

// The language becomes the suffix of the test's name, so a failure tells which one it belongs to.
INSTANTIATE_TEST_SUITE_P(Languages, RankScreen, ::testing::Values("Persian", "English"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace forest
