// The socket side of the session manager: the own retry on the virtual clock, the drop hand-over,
// the probe, the pause rule and the disconnect.
#include "core/NakamaSessionManager.h"

#include <gtest/gtest.h>

#include "SessionWorld.h"
#include "engine/Application.h"
#include "items/VideoConfig.h"

namespace forest::sessiontest {
namespace {

using std::chrono::milliseconds;

TEST(SessionSocketTest, OwnRetryTriesFiveTimesThreeSecondsApartThenShowsThePanel) {
    SessionWorld w;
    w.server.RefuseConnects(testkit::RefuseMode::RejectUpgrade);
    ASSERT_EQ(w.Login(), AuthenticationResponse::Error);
    ASSERT_EQ(w.Requests(kUpgrade), 1u);

    for (std::size_t attempt = 2; attempt <= 6; ++attempt) {
        SCOPED_TRACE(attempt);
        w.h.RunFor(2.8);
        EXPECT_EQ(w.Requests(kUpgrade), attempt - 1);
        EXPECT_TRUE(w.h.RunUntil([&] { return w.Requests(kUpgrade) == attempt; }, 1.0));
        // Settle the failed attempt before the next wait starts counting.
        w.h.RunUntil([&] { return w.session->_reConnectCounter == int(attempt) - 1; }, 1.0);
        EXPECT_EQ(SessionWorld::Shown(w.hub->error), attempt == 6);
    }
    // Once more 3 s later without an attempt, then the chain stops.
    w.hub->error->SetActive(false);
    w.h.RunFor(3.5);
    EXPECT_TRUE(SessionWorld::Shown(w.hub->error));
    w.hub->error->SetActive(false);
    w.h.RunFor(10);
    EXPECT_EQ(w.Requests(kUpgrade), 6u);
    EXPECT_FALSE(SessionWorld::Shown(w.hub->error));
    // The failed login stays failed: the retry runs no load.
    EXPECT_FALSE(w.session->loadMenu);
}

TEST(SessionSocketTest, OwnRetryConnectsWhenTheServerComesBack) {
    SessionWorld w;
    w.server.RefuseConnects(testkit::RefuseMode::RejectUpgrade);
    ASSERT_EQ(w.Login(), AuthenticationResponse::Error);
    ASSERT_TRUE(w.h.RunUntil([&] { return w.session->_reConnectCounter == 2; }, 8));
    w.server.RefuseConnects(testkit::RefuseMode::None);

    EXPECT_TRUE(w.WaitForPost([&] { return w.session->IsConnectedSocket(); }));
    w.h.RunFor(10);
    EXPECT_EQ(w.Requests(kUpgrade), 4u);
    EXPECT_FALSE(SessionWorld::Shown(w.hub->error));
    EXPECT_TRUE(w.server.WaitForConnections(1, milliseconds(2000)));
}

TEST(SessionSocketTest, OwnRetryBudgetIsSpentBySuccessesAndSkippedWhileConnected) {
    SessionWorld w;
    ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    // Connected: nothing to do, nothing counted.
    w.Await(w.session->ConnectSocketAgain());
    EXPECT_EQ(w.session->_reConnectCounter, 0);
    EXPECT_EQ(w.Requests(kUpgrade), 1u);

    // Five earlier retries, successful or not, leave no attempt for a later failure.
    w.session->_reConnectCounter = 5;
    w.server.RefuseConnects(testkit::RefuseMode::RejectUpgrade);
    EXPECT_FALSE(w.Await(w.session->ConnectSocketAsync()));
    EXPECT_FALSE(SessionWorld::Shown(w.hub->error));
    w.h.RunFor(3.5);
    EXPECT_TRUE(SessionWorld::Shown(w.hub->error));
    EXPECT_EQ(w.Requests(kUpgrade), 2u);
}

TEST(SessionSocketTest, ServerDropHandsOverToTheLadderButOwnClosesDoNot) {
    SessionWorld w;
    ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    w.session->_reConnectCounter = 3;

    // Connecting again closes the socket first: no hand-over for that close.
    ASSERT_TRUE(w.Await(w.session->ConnectSocketAsync()));
    w.h.RunFor(0.5);
    EXPECT_EQ(w.hub->connectSocketAgainCalls, 0);

    // The server takes the new socket in after the client has its answer: drop only that one.
    ASSERT_TRUE(w.WaitForPost([&] { return w.server.ConnectionCount() == 1; }));
    const std::size_t upgrades = w.Requests(kUpgrade);
    w.server.DropConnections();
    EXPECT_TRUE(w.WaitForPost([&] { return w.hub->connectSocketAgainCalls == 1; }));
    EXPECT_EQ(w.session->_reConnectCounter, 0);
    // The ladder probes once: the server takes one new socket in and the socket is back.
    EXPECT_TRUE(w.WaitForPost([&] { return w.session->IsConnectedSocket(); }));
    EXPECT_TRUE(w.WaitForPost([&] { return w.server.ConnectionCount() == 1; }));
    EXPECT_EQ(w.Requests(kUpgrade), upgrades + 1);

    w.session->Disconnect();
    w.AwaitLast();
    w.h.RunFor(0.5);
    EXPECT_EQ(w.hub->connectSocketAgainCalls, 1);
}

TEST(SessionSocketTest, ProbeAnswersByErrorText) {
    struct Case {
        const char* message;
        SocketReconnectResult expected;
    };
    const Case cases[] = {
        {"Socket is already connected", SocketReconnectResult::AlreadyConnected},
        {"socket: A connect request was made on an already connected socket.",
         SocketReconnectResult::AlreadyConnected},
        {"socket is already connected", SocketReconnectResult::Failed},
        {"Connection refused", SocketReconnectResult::Failed},
        {"", SocketReconnectResult::Failed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NakamaSessionManager::ProbeAnswer(c.message), c.expected) << c.message;
    }
}

TEST(SessionSocketTest, ProbeReconnectsOrFailsLeavesTheSignAndStartsNoRetry) {
    SessionWorld w;
    ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    EXPECT_EQ(w.Await(w.session->ConnectSocketAsyncPing()), SocketReconnectResult::Connected);
    EXPECT_TRUE(SessionWorld::Shown(w.hub->wifiStatus));
    EXPECT_TRUE(w.session->IsConnectedSocket());

    w.server.RefuseConnects(testkit::RefuseMode::RejectUpgrade);
    std::size_t upgrades = w.Requests(kUpgrade);
    EXPECT_EQ(w.Await(w.session->ConnectSocketAsyncPing()), SocketReconnectResult::Failed);
    w.h.RunFor(7);
    EXPECT_EQ(w.Requests(kUpgrade), upgrades + 1);
}

TEST(SessionSocketTest, ProbeWithALapsedSessionLogsInAgainFirst) {
    SessionWorld w;
    ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    w.session->Disconnect();
    w.AwaitLast();
    w.server.ResetCounters();
    EXPECT_EQ(w.Await(w.session->ConnectSocketAsyncPing()), SocketReconnectResult::Connected);
    EXPECT_EQ(w.Requests(kDeviceAuth), 1u);
    EXPECT_TRUE(w.session->IsConnected());
}

TEST(SessionSocketTest, DisconnectTwiceClosesAndRaisesTwice) {
    SessionWorld w;
    ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    int raised = 0;
    w.session->OnDisconnected.Add([&] { ++raised; });

    w.session->Disconnect();
    w.AwaitLast();
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(w.session->Session);
    EXPECT_FALSE(w.session->Account);
    EXPECT_FALSE(w.session->IsConnectedSocket());
    EXPECT_TRUE(SessionWorld::Shown(w.hub->error));
    EXPECT_TRUE(w.server.WaitForConnections(0, milliseconds(2000)));

    w.hub->error->SetActive(false);
    w.session->Disconnect();
    w.AwaitLast();
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(SessionWorld::Shown(w.hub->error));

    // Quitting the app disconnects too.
    engine::Application::RaiseQuit();
    w.AwaitLast();
    EXPECT_EQ(raised, 3);
}

TEST(SessionSocketTest, DestroyingTheManagerClosesTheSocketWithoutTheEvent) {
    SessionWorld w;
    ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    int raised = 0;
    w.session->OnDisconnected.Add([&] { ++raised; });
    engine::Object::Destroy(w.session->gameObject());
    w.h.RunFrames(2);
    EXPECT_TRUE(w.server.WaitForConnections(0, milliseconds(2000)));
    w.h.RunFor(0.5);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(SessionWorld::Shown(w.hub->error));
    EXPECT_EQ(w.hub->connectSocketAgainCalls, 0);
}

// The pause rule: how long the app was away, and what the scene looked like then.
struct PauseCase {
    const char* name;
    bool hub;
    bool inMatch;
    bool video;
    double seconds;
    bool disconnects;
};

class PauseRuleTest : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseRuleTest, LongPauseDisconnectsOnResume) {
    const auto& c = GetParam();
    SessionWorld w(c.hub);
    auto* video = engine::GameObject::Create("video")->AddComponent<VideoConfig>();
    w.h.RunFrames(1);
    video->videoPlay = c.video;
    if (w.hub) w.hub->imInGame = c.inMatch;
    int raised = 0;
    w.session->OnDisconnected.Add([&] { ++raised; });

    w.h.Background(c.seconds);
    w.h.RunFor(0.2);
    EXPECT_EQ(raised, c.disconnects ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PauseRuleTest,
    ::testing::Values(PauseCase{"InMatch25", true, true, false, 25, false},
                      PauseCase{"InMatch26", true, true, false, 26, true},
                      PauseCase{"InMatchVideoStillCounts", true, true, true, 26, true},
                      PauseCase{"Menu60", true, false, false, 60, false},
                      PauseCase{"Menu61", true, false, false, 61, true},
                      PauseCase{"MenuVideoShowing", true, false, true, 3600, false},
                      PauseCase{"NoHub", false, false, false, 100000, false},
                      PauseCase{"NoHubInMatchSetting", false, true, false, 100000, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SessionPauseTest, StampsComeFromTheSuspendCountingClock) {
    SessionWorld w;
    int raised = 0;
    w.session->OnDisconnected.Add([&] { ++raised; });

    // The resume at start-up has no pause before it.
    static_cast<engine::Behaviour*>(w.session)->OnApplicationPause(false);
    w.h.RunFor(0.2);
    EXPECT_EQ(raised, 0);

    // The wall clock set back an hour while the device slept 61 s: still a long pause.
    engine::Application::SetPaused(true);
    engine::Time::SetVirtualWallTime(engine::Time::UtcNow() - std::chrono::hours(1));
    engine::Time::AdvanceVirtualSuspended(61);
    engine::Application::SetPaused(false);
    w.h.RunFor(0.2);
    EXPECT_EQ(raised, 1);

    // The wall clock moved a day forward during a short pause: not a long one.
    engine::Application::SetPaused(true);
    engine::Time::SetVirtualWallTime(engine::Time::UtcNow() + std::chrono::hours(24));
    engine::Time::AdvanceVirtualSuspended(5);
    engine::Application::SetPaused(false);
    w.h.RunFor(0.2);
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace forest::sessiontest
