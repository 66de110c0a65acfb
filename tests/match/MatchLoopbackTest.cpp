// The match hub against the stand-in server's authoritative match over loopback: the test plays
// the server's match handler.
#include "match/NakamaManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/IoService.h"
#include "backend/Session.h"
#include "backend/Socket.h"
#include "engine/GameObject.h"
#include "engine/MainThread.h"
#include "engine/Object.h"
#include "match/MatchMessageEmpty.h"
#include "match/MatchMessageRank.h"
#include "match/MatchOpCode.h"
#include "testkit/Harness.h"
#include "testkit/server/StandInServer.h"

namespace forest {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kWideOp = (std::int64_t{1} << 32) + 1;

// Parses each score-board state where the dispatcher would, and notes every op code it sees.
class ParsingHub : public NakamaManager {
  public:
    struct Log {
        std::vector<std::int64_t> opCodes;
        std::vector<int> rankValues;  // TrueAnswer1 of each op-11 state, in handling order
        bool offMainThread = false;
    };
    void GetEvenetExecutedOnTheMainThread(const backend::MatchState& state) override {
        if (!engine::MainThread::IsMainThread()) log->offMainThread = true;
        log->opCodes.push_back(state.opCode);
        if (state.opCode == MatchOpCode::Rank) {
            log->rankValues.push_back(MatchMessageRank::Parse(state.state).TrueAnswer1);
        }
    }
    std::shared_ptr<Log> log = std::make_shared<Log>();
};

std::string RankBody(int trueAnswers) {
    MatchMessageRank rank;
    rank.User1 = "ali";
    rank.TrueAnswer1 = trueAnswers;
    return MatchMessageRank::ToJson(rank);
}

class MatchLoopbackTest : public ::testing::Test {
  protected:
    // States come in on the socket's thread with no task pending, so frames are run as work
    // arrives, up to a real-time limit.
    bool RunUntilHandled(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine::MainThread::WaitForWork(20ms);
            harness.RunFrames(1);
        }
        return done();
    }

    void SetUp() override {
        matchId = server.CreateAuthoritativeMatch();
        const std::string userId = server.CreateDeviceAccount("match-loopback-device", "ali");
        socket = backend::Socket::Create(backend::detail::IoService::Shared(), "http",
                                         server.Host(), server.Port());
        auto connect = socket->ConnectAsync(backend::Session::Restore(server.IssueToken(userId)));
        ASSERT_TRUE(harness.RunUntil([&] { return connect.IsCompleted(); }));
        connect.Result();

        hub = engine::GameObject::Create("hub")->AddComponent<ParsingHub>();
        hub->SetSocket(socket);
        auto join = socket->JoinMatchAsync(matchId);
        ASSERT_TRUE(harness.RunUntil([&] { return join.IsCompleted(); }));
        hub->match = join.Result();
        hub->SubscribeMatchStates();
    }

    void TearDown() override {
        if (socket) {
            auto close = socket->CloseAsync();
            harness.RunUntil([&] { return close.IsCompleted(); });
        }
    }

    // The burst below is queued faster than a socket drains; the queue limit itself is the
    // stand-in server's own test, so it is lifted here.
    static testkit::StandInServer::Options BurstOptions() {
        testkit::StandInServer::Options options;
        options.outgoingQueueSize = 4096;
        return options;
    }

    testkit::StandInServer server{BurstOptions()};
    testkit::Harness harness;
    std::string matchId;
    std::shared_ptr<backend::Socket> socket;
    ParsingHub* hub = nullptr;
};

TEST_F(MatchLoopbackTest, ScoreBoardRequestIsAnsweredAndABurstIsHandledInArrivalOrder) {
    // The handler answers a score-board request with the board, then with a burst of 1,000.
    server.OnMatchState([&](const testkit::MatchStateIn& in) {
        if (in.opCode != MatchOpCode::Rank) return;
        server.SendMatchState(matchId, MatchOpCode::Rank, RankBody(-1));
        for (int i = 0; i < 1000; ++i)
            server.SendMatchState(matchId, MatchOpCode::Rank, RankBody(i));
        server.SendMatchState(matchId, kWideOp, "{}");
    });

    auto sent = hub->SendMatchStateMessage(MatchOpCode::Rank, MatchMessageEmpty{});
    ASSERT_TRUE(harness.RunUntil([&] { return sent.IsCompleted(); }));
    EXPECT_TRUE(sent.Result());
    ASSERT_TRUE(server.WaitForMatchStates(matchId, 1, 5s));
    const auto received = server.MatchStates(matchId);
    EXPECT_EQ(received[0].opCode, MatchOpCode::Rank);
    EXPECT_EQ(received[0].data, "{}");

    auto log = hub->log;
    ASSERT_TRUE(RunUntilHandled([&] { return log->opCodes.size() >= 1002; }))
        << log->opCodes.size() << " states handled";
    EXPECT_EQ(log->opCodes.size(), 1002u);
    EXPECT_FALSE(log->offMainThread);
    ASSERT_EQ(log->rankValues.size(), 1001u);
    EXPECT_EQ(log->rankValues[0], -1);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(log->rankValues[i + 1], i) << "out of order at " << i;
    EXPECT_EQ(log->opCodes.back(), kWideOp) << "a 64-bit op code must not be cut to 32 bits";
    EXPECT_EQ(std::count(log->opCodes.begin(), log->opCodes.end(), MatchOpCode::Move), 0);
}

TEST_F(MatchLoopbackTest, StatesQueuedWhenTheHubGoesAwayAreDropped) {
    auto log = hub->log;
    for (int i = 0; i < 50; ++i) server.SendMatchState(matchId, MatchOpCode::Rank, RankBody(i));
    // Wait, without running a frame, until the socket thread has queued them all.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (engine::MainThread::PendingCount() < 50 && std::chrono::steady_clock::now() < deadline) {
        engine::MainThread::WaitForWork(10ms);
    }
    ASSERT_GE(engine::MainThread::PendingCount(), 50u);

    engine::Object::Destroy(hub->gameObject());  // what a scene reload does to the hub
    harness.RunFrames(3);
    EXPECT_TRUE(log->opCodes.empty());
    EXPECT_EQ(socket->ReceivedMatchState.Count(), 0u);

    // A later state finds no hub handler; a probe of the test's own sees it arrive.
    auto arrived = std::make_shared<std::atomic<int>>(0);
    socket->ReceivedMatchState.Add([arrived](const backend::MatchState&) { ++*arrived; });
    server.SendMatchState(matchId, MatchOpCode::Rank, RankBody(99));
    ASSERT_TRUE(RunUntilHandled([&] { return *arrived == 1; }));
    harness.RunFrames(2);
    EXPECT_TRUE(log->opCodes.empty());
}

TEST_F(MatchLoopbackTest, SendAfterTheSocketClosedReportsFailure) {
    auto close = socket->CloseAsync();
    ASSERT_TRUE(harness.RunUntil([&] { return close.IsCompleted(); }));
    auto sent = hub->SendMatchStateMessage(MatchOpCode::Resync, MatchMessageEmpty{});
    ASSERT_TRUE(harness.RunUntil([&] { return sent.IsCompleted(); }));
    EXPECT_FALSE(sent.IsFaulted());
    EXPECT_FALSE(sent.Result());
}

}  // namespace
}  // namespace forest
