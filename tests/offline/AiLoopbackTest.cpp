// This client plays the bots: a player's and two bots' turns through the stand-in dispatcher,
// the test answering as the match handler would (a bot's echo names the bot as its sender),
// first in process, then over loopback to the stand-in server's authoritative match.
#include "offline/AiManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backend/IoService.h"
#include "backend/Session.h"
#include "backend/Socket.h"
#include "board/TurnRig.h"
#include "engine/MainThread.h"
#include "engine/Random.h"
#include "match/MatchMessageMove.h"
#include "match/MatchMessageMoveBack.h"
#include "match/MatchMessageTurnBot.h"
#include "match/MatchOpCode.h"
#include "match/NakamaManager.h"
#include "offline/AiRig.h"
#include "testkit/BoardRouter.h"
#include "testkit/server/StandInServer.h"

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
            const auto seat = forest::Ai::testing::MakeSeat(rig, *router);
            router->seats.push_back(
                {m.Pos[static_cast<size_t>(i)], seat.face, false, 3, seat.pawn, seat.brain});
            brains.push_back(seat.brain);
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

// Hands every state the socket brings to the test's dispatcher stand-in, on the main thread.
class RoutingHub : public NakamaManager {
  public:
    std::function<void(const backend::MatchState&)> onState;
    void GetEvenetExecutedOnTheMainThread(const backend::MatchState& state) override {
        if (onState) onState(state);
    }
};

// The match handler's side (IO thread): each move from this client comes back as the echo of
// the seat on turn, its dice counted down; a guess request is counted.
struct Handler {
    std::mutex lock;
    std::string turn;
    int dice1 = 0, dice2 = 0;
    std::vector<std::string> moves;  // op-1 bodies this client sent, in order
    int guessRequests = 0;
    std::vector<std::string> bad;  // a state from someone else, or one that does not parse

    std::optional<std::string> Echo(const testkit::MatchStateIn& in) {
        std::lock_guard<std::mutex> hold(lock);
        if (in.sender.username != "me") {
            bad.push_back("state from " + in.sender.username);
            return std::nullopt;
        }
        if (in.opCode == MatchOpCode::BotGuess) ++guessRequests;
        if (in.opCode != MatchOpCode::Move) return std::nullopt;
        moves.push_back(in.data);
        MatchMessageMove move;
        try {
            move = MatchMessageMove::Parse(in.data);
        } catch (const std::exception& e) {
            bad.push_back(e.what());
            return std::nullopt;
        }
        if (move.Dice == dice1) {
            dice1 = 0;
        } else if (move.Dice == dice2) {
            dice2 = 0;
        }
        MatchMessageMoveBack echo;
        echo.Position = move.Position;
        echo.Dice = move.Dice;
        echo.Turn = echo.Sender = turn;
        echo.Dice1 = dice1;
        echo.Dice2 = dice2;
        echo.TurnTime = dice1 || dice2 ? 20 : 0;
        echo.IdPos = move.IdPos;
        echo.BotUserHandle = "me";
        echo.Steps = move.Steps;
        return MatchMessageMoveBack::ToJson(echo);
    }
};

class BotHandlerSocket : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Random::SetSource(std::make_shared<ScriptedRandom>(std::vector<int>{1, 0}));
        matchId = server.CreateAuthoritativeMatch();
        server.OnMatchState([this](const testkit::MatchStateIn& in) {
            // A bot's echo carries no presence: the handler sends it as the server.
            if (auto echo = handler.Echo(in))
                server.SendMatchState(matchId, MatchOpCode::Move, *echo);
        });
        const std::string userId = server.CreateDeviceAccount("bot-handler-device", "me");
        socket = backend::Socket::Create(backend::detail::IoService::Shared(), "http",
                                         server.Host(), server.Port());
        auto connect = socket->ConnectAsync(backend::Session::Restore(server.IssueToken(userId)));
        ASSERT_TRUE(lb.rig.harness.RunUntil([&] { return connect.IsCompleted(); }));
        connect.Result();
        hub = engine::GameObject::Create("MatchHub")->AddComponent<RoutingHub>();
        hub->SetSocket(socket);
        auto join = socket->JoinMatchAsync(matchId);
        ASSERT_TRUE(lb.rig.harness.RunUntil([&] { return join.IsCompleted(); }));
        hub->match = join.Result();
        hub->onState = [this](const backend::MatchState& s) { Dispatch(s); };
        hub->SubscribeMatchStates();
    }

    void TearDown() override {
        engine::Random::SetSource(nullptr);
        if (socket) {
            auto close = socket->CloseAsync();
            lb.rig.harness.RunUntil([&] { return close.IsCompleted(); });
        }
    }

    void Dispatch(const backend::MatchState& s) {
        if (s.opCode == MatchOpCode::TurnWithBots || s.opCode == MatchOpCode::BotTurn) {
            const auto r = MatchMessageTurnBot::Parse(s.state);
            lb.SetTurn(r.Turn.value_or(""));
            if (s.opCode == MatchOpCode::BotTurn) {
                lb.router->BotTurn(r.Turn.value_or(""), r.Dice1, r.Dice2,
                                   r.Memories.value_or(std::vector<int>{}));
            } else {
                lb.router->TurnState(r.Turn.value_or(""), r.Dice1, r.Dice2, r.TurnPass,
                                     r.BotUserHandle.value_or("") == "me",
                                     r.Memories.value_or(std::vector<int>{}));
            }
        } else if (s.opCode == MatchOpCode::Move) {
            lb.router->Echo(forest::Ai::testing::EchoOf(MatchMessageMoveBack::Parse(s.state)));
        }
    }

    // What this client sends goes out on the match socket.
    void Forward() {
        while (forwarded < lb.router->sent.size()) {
            const std::string& s = lb.router->sent[forwarded++];
            const size_t space = s.find(' ');
            socket->SendMatchStateAsync(matchId, std::stoll(s.substr(0, space)),
                                        s.substr(space + 1));
        }
    }

    // States arrive on the socket's thread: frames run as work comes in, up to a real-time limit.
    bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine::MainThread::WaitForWork(std::chrono::milliseconds(5));
            lb.rig.harness.RunFrames(3);
            Forward();
        }
        return done();
    }

    size_t Moves() {
        std::lock_guard<std::mutex> hold(handler.lock);
        return handler.moves.size();
    }

    void BotTurn(std::int64_t op, const std::string& bot, int dice1, int dice2) {
        {
            std::lock_guard<std::mutex> hold(handler.lock);
            handler.turn = bot;
            handler.dice1 = dice1;
            handler.dice2 = dice2;
        }
        MatchMessageTurnBot t;
        t.Turn = bot;
        t.Dice1 = dice1;
        t.Dice2 = dice2;
        t.Memories = std::vector<int>{};
        t.BotUserHandle = "me";
        t.TurnPass = 3;
        server.SendMatchState(matchId, op, MatchMessageTurnBot::ToJson(t));
    }

    testkit::StandInServer server;
    Loopback lb;
    Handler handler;
    std::string matchId;
    std::shared_ptr<backend::Socket> socket;
    RoutingHub* hub = nullptr;
    size_t forwarded = 0;
};

TEST_F(BotHandlerSocket, BotTurnsMakeThisClientSendTheBotsMovesAndEchoesReplay) {
    // Op 35, bot1 with 1 and 2: two moves, the second from the tile the first echo left it on.
    BotTurn(MatchOpCode::TurnWithBots, "bot1", 1, 2);
    ASSERT_TRUE(RunUntil([&] { return Moves() >= 2 && lb.Tile(2) == 4; }));
    // Op 10, bot2 with 2 and 3: onto the sought tree, then the key, then one guess request.
    BotTurn(MatchOpCode::BotTurn, "bot2", 2, 3);
    ASSERT_TRUE(RunUntil([&] {
        std::lock_guard<std::mutex> hold(handler.lock);
        return handler.guessRequests >= 1;
    }));
    lb.rig.harness.RunFor(3);
    Forward();
    std::lock_guard<std::mutex> hold(handler.lock);
    EXPECT_EQ(handler.moves,
              (std::vector<std::string>{
                  R"({"Position":3,"Dice":2,"IdPos":[2,3],"TreeSee":-1,"Steps":2})",
                  R"({"Position":4,"Dice":1,"IdPos":[4],"TreeSee":7,"Steps":1})",
                  R"({"Position":8,"Dice":3,"IdPos":[2,9,8],"TreeSee":11,"Steps":3})",
                  R"({"Position":6,"Dice":2,"IdPos":[7,6],"TreeSee":-1,"Steps":2})"}));
    EXPECT_EQ(handler.guessRequests, 1);
    EXPECT_TRUE(handler.bad.empty());
    EXPECT_EQ(lb.Tile(3), 6);
}

}  // namespace
}  // namespace forest::Ai
