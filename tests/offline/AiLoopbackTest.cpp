// This client plays the bots: a player's and two bots' turns through the stand-in dispatcher,
// the test answering as the match handler would (a bot's echo names the bot as its sender).
#include "offline/AiManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/TurnRig.h"
#include "engine/Random.h"
#include "offline/AiRig.h"
#include "testkit/BoardRouter.h"

namespace forest::Ai {
namespace {

using forest::testing::TurnRig;

using forest::Ai::testing::ScriptedRandom;

// The ring board (home 1; trees 4 and 8 hide 7 and 11, 11 sought; key 6). Seats: "me" 0, this
// client and the bot handler; "rival" 1, a player; "bot1" 2 and "bot2" 3.
struct Loopback {
    TurnRig rig;
    engine::Behaviour* hub = nullptr;
    std::unique_ptr<testkit::BoardRouter> router;
    std::vector<AiManager*> brains;  // by seat, none for seat 0

    Loopback() {
        MatchState m = rig.Match();
        m.Pos = {"me", "rival", "bot1", "bot2"};
        m.BotUserHandle = "me";
        m.turn = "rival";
        rig.SetMatch(m);
        hub = engine::GameObject::Create("Hub")->AddComponent<engine::Behaviour>();
        router = std::make_unique<testkit::BoardRouter>(*rig.controller, *rig.key, nullptr, nullptr,
                                                        rig.match, *hub);
        router->seats.push_back({"me", nullptr});
        brains.push_back(nullptr);
        for (int i = 1; i < 4; ++i) {
            engine::GameObject* o = engine::GameObject::Create("Seat");
            auto* pawn = o->AddComponent<ClientMove>();
            auto* brain = o->AddComponent<AiManager>();
            auto* face = o->AddComponent<PlayerFace>();
            face->SetPic("BoyJean");
            pawn->playerFace = brain->playerFace = engine::Ref<PlayerFace>(face);
            pawn->allDice = engine::Ref<engine::GameObject>(TurnRig::Object("SeatDice"));
            pawn->profile =
                engine::Ref<Profile>(TurnRig::Object("SeatPanel", true)->AddComponent<Profile>());
            brain->client = engine::Ref<ClientMove>(pawn);
            pawn->Bind(rig.board, &rig.match, &rig.services, router.get(), brain);
            brain->Bind(rig.board, &rig.match, &rig.controller->dice);
            router->seats.push_back({m.Pos[static_cast<size_t>(i)], face, false, 3, pawn, brain});
            brains.push_back(brain);
        }
        BoardServices s = rig.controller->services();
        rig.controller->Bind(rig.board, &rig.match, s, router.get());
        rig.key->Bind(&rig.match, router.get());
        rig.controller->StartGame(true);  // fills every seat's unseen trees
    }

    void SetTurn(const std::string& turn) {
        MatchState m = rig.Match();
        m.turn = turn;
        rig.SetMatch(m);
    }
    // The handler's echo of a move this client sent (or a player's own).
    void Echo(const std::string& who, int position, std::vector<int> route, int dice1, int dice2,
              std::optional<std::string> kickName = std::nullopt) {
        MoveEcho e;
        e.Position = position;
        e.Sender = e.Turn = who;
        e.IdPos = std::move(route);
        e.Dice1 = dice1;
        e.Dice2 = dice2;
        e.TurnTime = dice1 || dice2 ? 20 : 0;
        e.Kick = kickName.has_value();
        e.KickName = std::move(kickName);
        e.BotUserHandle = "me";
        router->Echo(e);
    }
    bool WaitSent(size_t n, double seconds = 10) {
        return rig.harness.RunUntil([&] { return router->sent.size() >= n; }, seconds);
    }
    int Tile(int seat) const { return brains[static_cast<size_t>(seat)]->seat.currentPosition + 1; }
};

TEST(BotHandlerLoop, PlayersReplayAndBotsPlayThroughThisClient) {
    engine::Random::SetSource(std::make_shared<ScriptedRandom>(std::vector<int>{1, 0}));
    Loopback lb;
    auto& sent = lb.router->sent;

    // The rival's echo captures the local pawn on tile 3: it walks home; nothing goes out.
    lb.rig.controller->SetPlayerBackToGame(3);
    lb.Echo("rival", 3, {2, 3}, 0, 0, "me");
    lb.rig.harness.RunFor(3);
    EXPECT_EQ(lb.Tile(1), 3);
    EXPECT_EQ(lb.rig.Here(), 1);
    EXPECT_EQ(lb.router->Count("SendOwnPawnHome"), 1);
    EXPECT_TRUE(sent.empty());

    // Op 35 for bot1 (dice 1, 2): from home a random die-2 tile (the second: 3).
    lb.SetTurn("bot1");
    lb.router->TurnState("bot1", 1, 2, 3, true);
    ASSERT_TRUE(lb.WaitSent(1));
    EXPECT_EQ(sent[0], R"(1 {"Position":3,"Dice":2,"IdPos":[2,3],"TreeSee":-1,"Steps":2})");
    // Its echo replays; the landing plays die 1 onto the tree on 4, exactly a step away.
    lb.Echo("bot1", 3, {2, 3}, 1, 0);
    ASSERT_TRUE(lb.WaitSent(2));
    EXPECT_EQ(sent[1], R"(1 {"Position":4,"Dice":1,"IdPos":[4],"TreeSee":7,"Steps":1})");
    lb.Echo("bot1", 4, {4}, 0, 0);
    lb.rig.harness.RunFor(6);
    EXPECT_EQ(lb.Tile(2), 4);
    EXPECT_EQ(sent.size(), 2u);
    ASSERT_EQ(lb.brains[2]->seat.memories.size(), 1u);  // it saw 7 and still seeks 11

    // Op 10 for bot2 (dice 2, 3): from home onto the sought tree on 8 by die 2; the landing
    // shows it the target, so die 1 takes it onto the key, where one guess request goes out.
    lb.SetTurn("bot2");
    lb.router->BotTurn("bot2", 2, 3);
    ASSERT_TRUE(lb.WaitSent(3));
    EXPECT_EQ(sent[2], R"(1 {"Position":8,"Dice":3,"IdPos":[2,9,8],"TreeSee":11,"Steps":3})");
    lb.Echo("bot2", 8, {2, 9, 8}, 2, 0);
    ASSERT_TRUE(lb.WaitSent(4));
    EXPECT_TRUE(lb.brains[3]->seat.seeCurrentImage);
    EXPECT_EQ(sent[3], R"(1 {"Position":6,"Dice":2,"IdPos":[7,6],"TreeSee":-1,"Steps":2})");
    lb.Echo("bot2", 6, {7, 6}, 0, 0);
    ASSERT_TRUE(lb.WaitSent(5));
    EXPECT_EQ(sent[4], "55 {}");
    lb.rig.harness.RunFor(5);
    EXPECT_EQ(sent.size(), 5u);
    engine::Random::SetSource(nullptr);
}

TEST(BotHandlerLoop, AResynchronisationInABotTurnRestoresAndTheBotPlaysOn) {
    engine::Random::SetSource(std::make_shared<ScriptedRandom>(std::vector<int>{}));
    Loopback lb;
    lb.SetTurn("bot1");
    // The server lists 11 as seen by bot1: it knows the target, and the key is a step away.
    lb.router->Resync({1, 3, 5, 6}, "bot1", 1, 3, 12, {11});
    EXPECT_EQ(lb.Tile(1), 3);
    EXPECT_EQ(lb.Tile(2), 5);
    EXPECT_EQ(lb.Tile(3), 6);
    EXPECT_TRUE(lb.brains[3]->seat.keyPositionActivate);
    ASSERT_TRUE(lb.WaitSent(1));
    EXPECT_EQ(lb.router->sent[0],
              R"(1 {"Position":6,"Dice":1,"IdPos":[6],"TreeSee":-1,"Steps":1})");
    EXPECT_TRUE(lb.brains[2]->seat.seeCurrentImage);
    engine::Random::SetSource(nullptr);
}

TEST(BotHandlerLoop, ABotTurnForNoOtherSeatStartsNothing) {
    Loopback lb;
    lb.rig.controller->dice = {3, 4, true, true};
    for (const char* who : {"me", "stranger"}) {
        lb.router->BotTurn(who, 5, 6);
        lb.router->Resync({1, 1, 1, 1}, who, 5, 6, 10, {});
    }
    lb.router->TurnState("stranger", 5, 6, 3, true);
    lb.rig.harness.RunFor(6);
    EXPECT_TRUE(lb.router->sent.empty());
    EXPECT_EQ(lb.router->Count("StartBotTurn 0 me"), 0);
    EXPECT_EQ(lb.rig.controller->dice.diceNumber1, 3);  // the own dice stay
    EXPECT_TRUE(lb.rig.controller->dice.dice2Status);
}

}  // namespace
}  // namespace forest::Ai
