// The lobby after a guest's login on the stand-in server: the fixed daily mission reaches the
// menu's Mission screen, the button carries badge and countdown, the reward bubble points at the
// button without ever covering a screen opened over the lobby (reference pictures of the lobby
// and of the open screen in both languages); no lobby button lies over another; a new guest with a
// win under the guest name is asked for a name and sees the starter pack's countdown.
#include "app/scenes/EventPanels.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenes/LoginScene.h"
#include "core/CheckPing.h"
#include "core/NakamaSessionManager.h"
#include "core/StreamNakama.h"
#include "core/configGame.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Prefs.h"
#include "engine/RectTransform.h"
#include "engine/RtlText.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "items/Gift.h"
#include "items/SpinWheel.h"
#include "liveops/GetPlayerStat.h"
#include "liveops/MissionManager.h"
#include "offline/DialogManagerMenu.h"
#include "platform/Device.h"
#include "shop/PromotionManager.h"
#include "shop/VipPorts.h"
#include "testkit/Harness.h"
#include "testkit/InputDriver.h"
#include "testkit/LocalSettings.h"
#include "testkit/Screenshot.h"
#include "testkit/server/StandInServer.h"
#include "ui/MenuManager.h"

namespace forest {
namespace {

using testkit::LocalSettings;
using testkit::ScopedSettings;

bool Shown(const engine::GameObject* go) {
    return go && go->activeInHierarchy();
}

std::string Text(const engine::Ref<engine::RtlText>& label) {
    return label ? label->text() : "<none>";
}

class LobbyLogin : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        saved = engine::Localization::CurrentLanguage();
        engine::Localization::SetLanguage(GetParam());
        server.LoadDataSet(std::string(FOREST_ASSETS_DIR) + "/devserver");
        server.RegisterRpc("getServerStatus", [](const std::string&, const std::string&) {
            return testkit::RpcReply::Ok(
                R"({"serverStatus":true,"apkV":1,"apkVNoForce":1,"appV":1,"chatStatus":true,)"
                R"("chatHistory":true,"rate":false,"botStatus":true})");
        });
        meId = server.CreateDeviceAccount("lobby-mission-device", "guest1");
        scoped.emplace(LocalSettings(server));
        engine::Time::SetVirtualWallTime(std::chrono::system_clock::now());
        platform::Device::SetUniqueIdentifier("lobby-mission-device");
        NakamaSessionManager::serverAdress.clear();
        engine::Application::SetScreenSize(kLoginScreenWidth, kLoginScreenHeight);
        engine::FontLibrary::SetDefault(nullptr);
    }
    void TearDown() override {
        platform::Device::SetUniqueIdentifier("");
        engine::Localization::SetLanguage(saved);
    }

    // Logs the guest in and runs until the menu is up and the mission reply is drawn.
    void Login() {
        scene = BuildLoginScene();
        engine::GameObject::Find("Ping")->GetComponent<CheckPing>()->SetEnabled(false);
        ASSERT_TRUE(h.RunUntil([&] { return Shown(scene.boot->loginButton.Get()); }, 3));
        input.Tap(scene.guestButton);
        ASSERT_TRUE(h.RunUntil([&] { return Shown(scene.boot->vip.Get()); }, 30)) << "no menu";
        mission = MissionManager::Instance();
        ASSERT_NE(mission, nullptr) << "no mission manager in the lobby";
        ASSERT_TRUE(h.RunUntil([&] { return mission->generate; }, 10)) << "no mission drawn";
        h.RunFor(1.1);  // a countdown step
    }

    std::string saved;
    testkit::StandInServer server;
    std::string meId;
    testkit::Harness h;
    std::optional<ScopedSettings> scoped;
    testkit::InputDriver input{h};
    LoginSceneObjects scene;
    MissionManager* mission = nullptr;
};

class LobbyMission : public LobbyLogin {};
class LobbyNewGuest : public LobbyLogin {};

TEST_P(LobbyMission, TheLoginsMissionReachesTheMissionScreenAndItsButton) {
    ASSERT_NO_FATAL_FAILURE(Login());
    const bool persian = std::string(GetParam()) == "Persian";
    engine::GameObject* page = scene.menu->mission.Get();
    engine::GameObject* button = scene.menu->missionButton.Get();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(Shown(page));

    // The fixed mission: first place in 3 games, rewards 100 and 200 coins and a wheel turn;
    // the second claimable.
    EXPECT_EQ(Text(mission->title), persian ? "3 بازی ،نفر اول شو! " : "Be the first in 3 games");
    EXPECT_EQ(Text(mission->reward[0]), persian ? "100 سکه" : "100 coin");
    EXPECT_EQ(Text(mission->reward[2]), persian ? "گردونه شانس" : "Spin");
    EXPECT_TRUE(Shown(mission->alert.Get()));
    EXPECT_EQ(Text(mission->alertText), "1");
    EXPECT_EQ(mission->alert->transform()->parent(), button->transform());
    // A day less the seconds the login took.
    EXPECT_EQ(Text(mission->menuTimer).substr(0, 3), "23:");
    EXPECT_EQ(mission->menuTimer->transform()->parent(), button->transform());
    EXPECT_EQ(Text(mission->timer), Text(mission->menuTimer));

    // The button opens the screen with the manager's parts; its close button shuts it.
    input.Tap(button);
    ASSERT_TRUE(Shown(page));
    EXPECT_TRUE(mission->title->transform()->IsChildOf(page->transform()));
    EXPECT_TRUE(Shown(mission->rewardButton[1].Get()));
    EXPECT_TRUE(Shown(mission->tik[0].Get()));
    input.Tap(page->transform()->Find("Close")->gameObject());
    EXPECT_FALSE(Shown(page));

    // The claim wheel is the gift screen's mission wheel.
    auto* gift = Gift::Instance();
    ASSERT_NE(gift, nullptr);
    ASSERT_TRUE(gift->spineMission);
    EXPECT_EQ(mission->spin.Get(), gift->spineMission->gameObject());
}

TEST_P(LobbyMission, TheRewardBubbleNeverTakesATapMeantForAScreenOverTheLobby) {
    ASSERT_NO_FATAL_FAILURE(Login());
    engine::GameObject* bubble = mission->popUpReward.Get();
    ASSERT_TRUE(Shown(bubble)) << "the claimable reward shows the bubble after the tutorial";
    EXPECT_EQ(engine::Prefs::GetInt("showRewarded"), 1);
    engine::GameObject* close = bubble->transform()->Find("Close")->gameObject();

    // The lobby's Play beside it takes its tap; the table picker then lies over the bubble, and
    // a tap on the bubble's close reaches the picker.
    input.Tap(engine::GameObject::Find("Play"));
    ASSERT_TRUE(Shown(scene.menu->mode.Get()));
    input.Tap(close);
    EXPECT_TRUE(bubble->activeSelf());
    EXPECT_TRUE(Shown(scene.menu->mode.Get()));
    scene.menu->mode->SetActive(false);
    EXPECT_TRUE(Shown(bubble));

    // On the lobby the player closes it.
    input.Tap(close);
    EXPECT_FALSE(bubble->activeSelf());
}

// Corners of the lobby buttons that take taps, with their names; a button inside another (the
// mission bubble's close) belongs to it, a hidden or see-through one takes no tap.
struct ButtonBox {
    std::string name;
    float left, bottom, right, top;
};
std::vector<ButtonBox> LobbyButtons(engine::GameObject* lobby) {
    std::vector<ButtonBox> boxes;
    for (auto* button : lobby->GetComponentsInChildren<engine::Button>()) {
        engine::GameObject* go = button->gameObject();
        bool inner = false, seeThrough = false;
        for (engine::GameObject* up = go->Parent(); up && up != lobby; up = up->Parent()) {
            inner = inner || up->GetComponent<engine::Button>() != nullptr;
            if (auto* group = up->GetComponent<engine::CanvasGroup>())
                seeThrough = seeThrough || !group->blocksRaycasts || group->alpha <= 0;
        }
        if (inner || seeThrough) continue;
        engine::Vector3 c[4];
        go->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        boxes.push_back({go->name(), c[0].x, c[0].y, c[2].x, c[2].y});
    }
    return boxes;
}

TEST_P(LobbyMission, NoLobbyButtonLiesOverAnother) {
    ASSERT_NO_FATAL_FAILURE(Login());
    // The data set runs both events: their entries are among the lobby's buttons.
    for (const char* entry : {"LiveEventButton", "LiveEventVer2Button"})
        ASSERT_TRUE(Shown(engine::GameObject::Find(entry))) << entry;
    engine::GameObject* lobby = scene.menu->playButtons->Parent();
    for (const auto& [width, height] :
         {std::pair{kLoginScreenWidth, kLoginScreenHeight}, std::pair{540, 960}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        engine::Application::SetScreenSize(width, height);
        h.RunFrame();
        const auto boxes = LobbyButtons(lobby);
        EXPECT_GE(boxes.size(), 14u);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const ButtonBox& a = boxes[i];
                const ButtonBox& b = boxes[j];
                const bool apart = a.right <= b.left || b.right <= a.left || a.top <= b.bottom ||
                                   b.top <= a.bottom;
                EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
            }
        }
    }
}

TEST_P(LobbyMission, ReferencePictures) {
    ASSERT_NO_FATAL_FAILURE(Login());
    // A countdown that does not depend on how long the login took.
    constexpr double kNow = 1'700'000'000'000;
    mission->GetMission({{"time", kNow},
                         {"mission",
                          {{"time", kNow + 5 * 3'600'000.0 + 61'000},
                           {"miss", "2,4,3"},
                           {"rew1", 100},
                           {"rew2", 200},
                           {"rew3", 0},
                           {"status1", "c"},
                           {"status2", "r"}}},
                         {"mis", {{"v", 2}}}});
    h.RunFor(1.01);
    ASSERT_EQ(Text(mission->menuTimer), "05:01:00");
    // The room counters draw random figures below their floors: fixed for the pictures.
    auto* rooms = StreamNakama::Instance();
    ASSERT_NE(rooms, nullptr);
    for (auto* label :
         {rooms->room1text.TryGet(), rooms->room2text.TryGet(), rooms->room3text.TryGet()})
        if (label) label->SetText(StreamNakama::RoomText(20));
    h.RunFrame();
    const std::string language = GetParam();
    testkit::ExpectFrameMatchesReference("app", "lobby_mission_bubble_" + language,
                                         kLoginScreenWidth, kLoginScreenHeight);
    input.Tap(scene.menu->missionButton.Get());
    h.RunFor(0.2);
    testkit::ExpectFrameMatchesReference("app", "lobby_mission_" + language, kLoginScreenWidth,
                                         kLoginScreenHeight);
}

TEST_P(LobbyNewGuest, AWinUnderTheGuestNameStartsTheNamePromptAndTheStarterCountdown) {
    server.SetDisplayName(meId, GetPlayerStat::kGuestName);
    server.SetMetadata(meId, R"({"GamesWin2":1,"GamesPlayed2":1})");
    ASSERT_NO_FATAL_FAILURE(Login());
    // The VIP pop-up rotation and the starter pack read this fill.
    EXPECT_TRUE(VipPorts::Current().NewUser());
    EXPECT_EQ(VipPorts::Current().GamePlayed(), 1);
    auto* hints = DialogManagerMenu::Instance();
    ASSERT_NE(hints, nullptr);
    // The princess speaks on the dialog strip, then points at the profile; the pointer leads
    // on to the name change.
    EXPECT_TRUE(h.RunUntil([&] { return Shown(hints->profile.Get()); }, 10));
    EXPECT_TRUE(Shown(hints->princes.Get()));
    EXPECT_FALSE(hints->text[1]->text().empty());
    input.Tap(hints->profile.Get());
    EXPECT_FALSE(Shown(hints->panel.Get()));
    EXPECT_TRUE(Shown(hints->changeName.Get()));

    // The account is minutes old: the starter pack runs out 48 hours after its creation.
    auto* promotions = PromotionManager::Instance();
    ASSERT_NE(promotions, nullptr);
    EXPECT_TRUE(promotions->_timerShow);
    const double left = promotions->endTime - promotions->startTime;
    EXPECT_GT(left, 47 * 3600.0);
    EXPECT_LE(left, 48 * 3600.0);
    auto* label = dynamic_cast<engine::TextLabel*>(promotions->menuTimer.TryGet());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().rfind("47", 0), 0u) << label->text();
}

const auto kLanguages = ::testing::Values("Persian", "English");
std::string LanguageName(const ::testing::TestParamInfo<const char*>& info) {
    return info.param;
}
INSTANTIATE_TEST_SUITE_P(Languages, LobbyMission, kLanguages, LanguageName);
INSTANTIATE_TEST_SUITE_P(Languages, LobbyNewGuest, kLanguages, LanguageName);

}  // namespace
}  // namespace forest
