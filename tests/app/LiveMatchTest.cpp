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
#include "board/PathManager.h"
#include "board/PathObj.h"
#include "board/TurnPeers.h"
#include "core/GameSettings.h"
#include "core/NakamaSessionManager.h"
#include "core/configGame.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "liveops/EventItems.h"
#include "liveops/EventManager.h"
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
    // with its bot has started and the board is up. With `itemEvent`, the item-collection event
    // (running in the data set) is left running or stopped before the search.
    void StartCity1(std::optional<bool> itemEvent = std::nullopt) {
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
        if (itemEvent) {
            ASSERT_TRUE(h.RunUntil(
                [] {
                    auto* event = EventManagerVer2::Instance();
                    return event && event->activeEvent;
                },
                30))
                << "the data set's item event never ran";
            EventManagerVer2::Instance()->activeEvent = *itemEvent;
        }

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

// The item on a tile of the online board, by tile number from 1.
EventItems* ItemAt(const scenes::MatchScreen& screen, int tileNumber) {
    PathObj* tile = screen.view->screen.board->TileById(tileNumber);
    return tile ? dynamic_cast<EventItems*>(tile->itemSet.TryGet()) : nullptr;
}

std::size_t LinkedTiles(const scenes::MatchScreen& screen) {
    std::size_t n = 0;
    for (const auto& tile : screen.view->screen.board->daBoss)
        if (tile && tile->itemSet) ++n;
    return n;
}

TEST_F(LiveMatch, WhileTheItemEventRunsTheFirstItemsLieOnTheBoardAndWalksCollectThem) {
    ASSERT_NO_FATAL_FAILURE(StartCity1(true));
    GameManager& game = *GameManager::Instance();
    move& controller = *screen->view->controller;
    TurnPeers& peers = *screen->peers;
    const std::vector<int> list = game.match().items;
    const int shown = game.match().itemEvent;
    ASSERT_GT(list.size(), static_cast<std::size_t>(shown)) << "the master deals more items";
    ASSERT_TRUE(h.RunUntil([&] { return game.itemsObj.size() == std::size_t(shown); }, 15))
        << "the first items were not placed";
    for (int k = 0; k < shown; ++k) {
        EventItems* item = ItemAt(*screen, list[std::size_t(k)]);
        ASSERT_NE(item, nullptr) << "no item on tile " << list[std::size_t(k)];
        EXPECT_TRUE(item->gameObject()->activeInHierarchy());
    }
    EXPECT_EQ(game.match().itemNumber, 0);

    // Turns go on until `collected` items were collected: the own ones end on an item's tile
    // when `toItems` and a lit tile holds one, off the items otherwise. Gives the item the own
    // pawn went for, if any.
    auto playUntil = [&](int collected, bool toItems) -> EventItems* {
        EventItems* wanted = nullptr;
        for (int i = 0; i < 240 && game.match().itemNumber < collected; ++i) {
            if (game.match().turn != me || !Shown(controller.diceRoll)) {
                master->Advance(1s);
                h.RunFor(0.5);
                continue;
            }
            input.Tap(controller.diceRoll.Get());
            h.RunFor(3.1);
            const BoardModel& model = screen->view->screen.board->model();
            int lit = kNoTile;
            for (int t = 0; t < model.size(); ++t) {
                if (!model[t].pathActivate || model[t].keyLocation) continue;
                if (lit == kNoTile || peers.ItemOn(t) == toItems) lit = t;
            }
            if (lit == kNoTile) continue;
            if (toItems && peers.ItemOn(lit)) wanted = ItemAt(*screen, lit + 1);
            const BoardPoint at = model[lit].position;
            const engine::Vector3 s =
                engine::Camera::main()->WorldToScreenPoint({at.x, at.y, at.z});
            input.Tap(engine::Vector2{s.x, s.y});
            h.RunFor(1);
        }
        return wanted;
    };
    auto hiddenOf = [&](std::vector<EventItems*> items) {
        std::vector<EventItems*> hidden;
        for (EventItems* item : items)
            if (item && !item->gameObject()->activeSelf()) hidden.push_back(item);
        return hidden;
    };

    // The own pawn collects: its item flies over the board and is hidden; entry 7 of the list
    // comes on its tile.
    std::vector<EventItems*> placed;
    for (int k = 0; k < shown; ++k) placed.push_back(ItemAt(*screen, list[std::size_t(k)]));
    EventItems* own = playUntil(1, true);
    ASSERT_EQ(game.match().itemNumber, 1) << "no walk collected an item";
    ASSERT_NE(own, nullptr) << "another seat collected first";
    h.RunFor(2);
    EXPECT_EQ(hiddenOf(placed), std::vector<EventItems*>{own});
    EXPECT_EQ(own->itemImage->sortingOrder, EventItems::kTopSortingOrder) << "not the own flight";
    EXPECT_EQ(game.itemsObj.size(), std::size_t(shown) + 1);
    EventItems* next = ItemAt(*screen, list[std::size_t(shown)]);
    ASSERT_NE(next, nullptr) << "the next entry's item is not on its tile";
    EXPECT_TRUE(next->gameObject()->activeInHierarchy());
    EXPECT_EQ(LinkedTiles(*screen), std::size_t(shown)) << "the collected tile is still linked";

    // The bot's pawn collects one too: straight to its panel, drawn below the board's top.
    placed.push_back(next);
    playUntil(2, false);
    ASSERT_EQ(game.match().itemNumber, 2) << "the bot's walks collected nothing";
    h.RunFor(1);
    const std::vector<EventItems*> hidden = hiddenOf(placed);
    ASSERT_EQ(hidden.size(), 2u);
    EventItems* bots = hidden[0] == own ? hidden[1] : hidden[0];
    EXPECT_NE(bots->itemImage->sortingOrder, EventItems::kTopSortingOrder);
    EXPECT_NE(ItemAt(*screen, list[std::size_t(shown) + 1]), nullptr);
    EXPECT_EQ(LinkedTiles(*screen), std::size_t(shown));
}

TEST_F(LiveMatch, WithoutTheItemEventNoItemLiesOnTheBoard) {
    ASSERT_NO_FATAL_FAILURE(StartCity1(false));
    GameManager& game = *GameManager::Instance();
    h.RunFor(8);
    EXPECT_TRUE(game.itemsObj.empty());
    EXPECT_EQ(LinkedTiles(*screen), 0u);
    for (int t = 0; t < screen->view->screen.board->model().size(); ++t)
        EXPECT_FALSE(screen->peers->ItemOn(t)) << "tile " << t;
}

}  // namespace
}  // namespace forest
