// The match the game really loads, end to end on the stand-in server's game master: a guest
// logs in, picks the two-player table, the master seats a bot and starts the match; on the own
// turn a tap on a lit tile goes out as the move, and its echo walks the pawn there. The guest's
// client is the one that plays the bot: the bot's turns are decided and sent here, and their
// echoes walk the bot's pawn on the screen.
#include "app/scenes/MatchScene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include "app/scenes/LoginScene.h"
#include "app/scenes/MatchBoardView.h"
#include "backend/Client.h"
#include "backend/Socket.h"
#include "board/GameManager.h"
#include "core/GameSettings.h"
#include "core/NakamaSessionManager.h"
#include "core/configGame.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "match/NakamaManager.h"
#include "offline/AiManager.h"
#include "platform/Device.h"
#include "testkit/Harness.h"
#include "testkit/InputDriver.h"
#include "testkit/LocalSettings.h"
#include "testkit/server/GameMaster.h"
#include "testkit/server/StandInServer.h"
#include "ui/MenuManager.h"

namespace forest {
namespace {

using namespace std::chrono_literals;

using testkit::LocalSettings;
using testkit::ScopedSettings;

bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

class LiveMatch : public ::testing::Test {
  protected:
    // Logs the guest in, searches on the two-player table and runs until the master's match
    // with its bot has started and the board is up.
    void StartCity1() {
        server.LoadDataSet(std::string(FOREST_ASSETS_DIR) + "/devserver");
        server.RegisterRpc("getServerStatus", [](const std::string&, const std::string&) {
            return testkit::RpcReply::Ok(
                R"({"serverStatus":true,"apkV":1,"apkVNoForce":1,"appV":1,"chatStatus":true,)"
                R"("chatHistory":true,"rate":false,"botStatus":true})");
        });
        master.emplace(server);
        // The guest's account holds the table fee.
        const std::string meId = server.CreateDeviceAccount("live-match-device", "guest1");
        server.SetWallet(meId, R"({"gold":1000})");
        scoped.emplace(LocalSettings(server));
        engine::Time::SetVirtualWallTime(std::chrono::system_clock::now());
        platform::Device::SetUniqueIdentifier("live-match-device");
        NakamaSessionManager::serverAdress.clear();
        engine::Application::SetScreenSize(kLoginScreenWidth, kLoginScreenHeight);

        scene = BuildLoginScene();
        ASSERT_TRUE(h.RunUntil([&] { return Shown(scene.boot->loginButton); }, 3));
        input.Tap(scene.guestButton);
        ASSERT_TRUE(h.RunUntil([&] { return Shown(scene.boot->vip); }, 30)) << "no menu";
        hub = NakamaManager::Inst.TryGet();
        ASSERT_NE(hub, nullptr);
        screen = hub->game ? hub->game->GetComponent<scenes::MatchScreen>() : nullptr;
        ASSERT_NE(screen, nullptr) << "the match screen is not in the scene";

        // Menu -> picker -> the two-player table -> search.
        input.Tap(engine::GameObject::Find("Play"));
        ASSERT_TRUE(Shown(scene.menu->mode));
        input.Tap(scene.menu->mode->transform()->Find("City1")->gameObject());
        EXPECT_FALSE(Shown(scene.menu->mode));
        input.Tap(engine::GameObject::Find("PlayGame"));
        ASSERT_TRUE(h.RunUntil([&] { return hub->matchMakerTicket; }, 30)) << "never joined";
        EXPECT_TRUE(Shown(hub->matchMakeMenu));
        EXPECT_TRUE(Shown(hub->game));

        // The master seats its bot and starts; the board follows 2 s later, the search screen
        // closes.
        master->Advance(30s);
        ASSERT_TRUE(h.RunUntil([&] { return hub->imInGame; }, 30)) << "no match start";
        h.RunFor(3);
        EXPECT_FALSE(Shown(hub->matchMakeMenu));
        EXPECT_FALSE(engine::Camera::main() == nullptr);
        EXPECT_EQ(engine::Camera::main(), screen->view->screen.camera);
        me = hub->core.ownUserName();
        ASSERT_EQ(GameManager::Instance()->match().Pos.size(), 2u);
    }

    testkit::StandInServer server;
    std::optional<testkit::GameMaster> master;
    testkit::Harness h;
    std::optional<ScopedSettings> scoped;
    testkit::InputDriver input{h};
    LoginSceneObjects scene;
    NakamaManager* hub = nullptr;
    scenes::MatchScreen* screen = nullptr;
    std::string me;
};

TEST_F(LiveMatch, AGuestOnCity1PlaysTheOwnTurnAgainstTheMastersBot) {
    ASSERT_NO_FATAL_FAILURE(StartCity1());
    move& controller = *screen->view->controller;
    GameManager& game = *GameManager::Instance();

    // The bot plays on the master's clock until the turn is ours.
    for (int i = 0; i < 120 && game.match().turn != me; ++i) {
        master->Advance(1s);
        h.RunFor(0.5);
    }
    ASSERT_EQ(game.match().turn, me) << "the own turn never came";
    ASSERT_TRUE(h.RunUntil([&] { return Shown(controller.diceRoll); }, 30)) << "no roll offered";
    const int home = controller.currentPosition();

    // Tap the roll, then a lit tile: the move goes out and its echo walks the pawn.
    input.Tap(controller.diceRoll.Get());
    EXPECT_FALSE(Shown(controller.diceRoll));
    h.RunFor(3.1);
    const BoardModel& model = screen->view->screen.board->model();
    int lit = kNoTile;
    for (int i = 0; i < model.size() && lit == kNoTile; ++i) {
        if (model[i].pathActivate && !model[i].keyLocation) lit = i;
    }
    ASSERT_NE(lit, kNoTile) << "nothing lit";
    const BoardPoint at = model[lit].position;
    const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint({at.x, at.y, at.z});
    const std::size_t sends = server.SocketMessageCount("match_data_send");
    input.Tap(engine::Vector2{s.x, s.y});
    EXPECT_TRUE(
        h.RunUntil([&] { return server.SocketMessageCount("match_data_send") > sends; }, 10))
        << "no move sent";
    const auto seat = static_cast<std::size_t>(game.state().SeatOf(me));
    EXPECT_TRUE(h.RunUntil(
        [&] {
            const auto& ids = game.match().positionId;
            return seat < ids.size() && ids[seat] == lit + 1;
        },
        20))
        << "no echo of the move";
    h.RunFor(10);
    EXPECT_EQ(controller.currentPosition(), lit);
    EXPECT_NE(controller.currentPosition(), home);
}

// Any line of the master's state log holding both texts.
bool Logged(const std::vector<std::string>& log, const std::string& a, const std::string& b) {
    for (const auto& line : log) {
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    }
    return false;
}

TEST_F(LiveMatch, ThisClientPlaysTheBotsTurnsAndTheirEchoesWalkTheBotsPawn) {
    ASSERT_NO_FATAL_FAILURE(StartCity1());
    GameManager& game = *GameManager::Instance();
    ASSERT_EQ(game.match().BotUserHandle, me) << "the master names this client for its bot";
    std::string bot;
    for (const auto& name : game.match().Pos) {
        if (name != me) bot = name;
    }
    const auto seat = static_cast<std::size_t>(game.state().SeatOf(bot));
    engine::GameObject* pawn = hub->allPlayer.at(seat).TryGet();
    ASSERT_NE(pawn, nullptr);
    auto* brain = pawn->GetComponent<Ai::AiManager>();
    ASSERT_NE(brain, nullptr) << "the bot's pawn carries no seat record";
    const BoardModel& model = screen->view->screen.board->model();
    const engine::Vector3 start = pawn->transform()->position();
    ASSERT_EQ(brain->CurrentTile(), model.StartTile());

    // Nobody taps: the own turns lapse on the master's clock while the bot's turns are decided
    // here, sent, echoed by the master and replayed on the bot's pawn.
    const std::string matchId = master->MatchIds().at(0);
    const std::string botEcho = "\"Sender\":\"" + bot + "\"";
    auto botMoved = [&] {
        const auto& ids = game.match().positionId;
        return seat < ids.size() && ids[seat] > 1 &&
               Logged(master->StateLog(matchId), "out op=1 ", botEcho);
    };
    for (int i = 0; i < 60 && !botMoved(); ++i) {
        master->Advance(1s);
        h.RunFor(0.5);
    }
    ASSERT_TRUE(botMoved()) << "no bot move was sent and echoed";
    EXPECT_TRUE(Logged(master->StateLog(matchId), " in " + me + " op=1 ", ""))
        << "the bot's move did not come from this client";
    EXPECT_EQ(master->Rejections(), 0u) << "the master refused a bot decision";

    // The echo's walk ends with the pawn on the echoed tile and the seat record there.
    h.RunFor(8);
    const int tile = model.IndexOfId(game.match().positionId[seat]);
    ASSERT_NE(tile, kNoTile);
    EXPECT_EQ(brain->CurrentTile(), tile);
    EXPECT_TRUE(pawn->activeInHierarchy()) << "the bot's pawn is not on the board";
    const engine::Vector3 at = pawn->transform()->position();
    EXPECT_NEAR(at.x, model[tile].position.x, 0.1f);
    EXPECT_NEAR(at.z, model[tile].position.z, 0.1f);
    EXPECT_GT(std::abs(at.x - start.x) + std::abs(at.y - start.y), 0.1f) << "the pawn never moved";
}

}  // namespace
}  // namespace forest
