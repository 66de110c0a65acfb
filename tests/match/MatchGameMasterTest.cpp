// The match hub against the stand-in server's game master over loopback on "city1": the hub
// plays "me" (the test sends the board's moves for it), a scripted client plays "bob". The
// master's clock is virtual; waits end on the states they wait for.
#include "match/NakamaManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>

#include "MatchHubFixture.h"
#include "backend/IoService.h"
#include "backend/Session.h"
#include "backend/Socket.h"
#include "core/NakamaSessionManager.h"
#include "match/MatchMessageMove.h"
#include "testkit/server/GameMaster.h"
#include "testkit/server/GameMasterMatch.h"
#include "testkit/server/StandInServer.h"

namespace forest::matchtest {
namespace {

using namespace std::chrono_literals;
using testkit::GameMasterMatch;

// Looks for the complete text of a call anywhere in the log since it was last cleared. Calls with
// varying arguments need a prefix search, as in Step.
bool Has(const std::string& call) {
    return std::find(Log().begin(), Log().end(), call) != Log().end();
}

// SetUp ends with a match already running. "me" joins first and gets seat 0, and bob's join then
// brings the start. The tests move the match on with Step and wait with Pump; bob's socket plays
// nothing by itself and only records the states it receives.
class MatchGameMasterTest : public MatchHubTest {
  protected:
    void SetUp() override {
        MatchHubTest::SetUp();
        meId = server.CreateDeviceAccount("gm-loopback-me", "me");
        bobId = server.CreateDeviceAccount("gm-loopback-bob", "bob");
        // Both accounts need gold for the city1 fee, which is 50 at the start of a match.
        server.SetWallet(meId, R"({"gold":1000})");
        server.SetWallet(bobId, R"({"gold":1000})");
        matchId = master.CreateMatch("city1");

        meSocket = Connect(meId);
        hub->SetSocket(meSocket);
        hub->match.reset();
        hub->_table = "city1";
        hub->matchMaking = true;
        // What the search does once it has found the match.
        auto join = meSocket->JoinMatchAsync(matchId);
        ASSERT_TRUE(harness.RunUntil([&] { return join.IsCompleted(); }));
        hub->match = join.Result();
        hub->matchmakerMatched = matchId;
        // The hub has to listen before bob joins, because his join sets off the start state and a
        // later subscription could miss it.
        hub->SubscribeMatchStates();

        bobSocket = Connect(bobId);
        // The handler runs on the socket's thread while the test reads the list on its own, hence
        // the lock. It is added before the join so that no early state is lost.
        bobSocket->ReceivedMatchState.Add([this](const backend::MatchState& s) {
            std::lock_guard lock(bobMu);
            bobStates.push_back(s);
        });
        auto bobJoin = bobSocket->JoinMatchAsync(matchId);
        ASSERT_TRUE(harness.RunUntil([&] { return bobJoin.IsCompleted(); }));
        bobJoin.Result();
        ASSERT_TRUE(Pump([&] { return hub->imInGame; })) << "no match start";
    }

    void TearDown() override {
        // The sockets are closed before the base fixture is torn down, as bob's handler still
        // points into this object. A socket can be null here when SetUp stopped early.
        for (auto* s : {&meSocket, &bobSocket}) {
            if (!*s) continue;
            auto close = (*s)->CloseAsync();
            // The close completes on the socket's thread: wait for it, not for frames.
            EXPECT_TRUE(Pump([&] { return close.IsCompleted(); }));
        }
        MatchHubTest::TearDown();
    }

    // Each call issues a token and opens a new socket, so a test can come back as the same user
    // after a drop or restart. The hub learns of the new socket only through SetSocket.
    std::shared_ptr<backend::Socket> Connect(const std::string& userId) {
        auto socket = backend::Socket::Create(backend::detail::IoService::Shared(), "http",
                                              server.Host(), server.Port());
        auto connect = socket->ConnectAsync(backend::Session::Restore(server.IssueToken(userId)));
        EXPECT_TRUE(harness.RunUntil([&] { return connect.IsCompleted(); }));
        connect.Result();
        return socket;
    }

    // States arrive on the socket's thread with no task pending: frames run as work comes in.
    bool Pump(const std::function<bool()>& done) {
        // This limit is real time, unlike the master's clock, and only keeps a failing test from
        // hanging.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine::MainThread::WaitForWork(20ms);
            harness.RunFrames(1);
        }
        // The condition is asked once more after the loop, so a state that arrived in the last
        // frame still counts when the deadline has passed.
        return done();
    }

    // The turn counter the master has sent last.
    int MasterTurnNumber() {
        int n = -1;
        master.WithMatch(matchId, [&](GameMasterMatch& m) { n = m.allTurnNumber(); });
        return n;
    }

    // One step of "me": a die move off the key tile when it is my turn and I have one; else the
    // turn runs out on the master's clock. Returns false once the match has ended.
    bool Step() {
        if (master.PhaseOf(matchId) != GameMasterMatch::Phase::Running) return false;
        std::optional<MatchMessageMove> move;
        master.WithMatch(matchId, [&](GameMasterMatch& m) {
            // On bob's turn move stays empty, so the step falls through to the clock. This is how
            // bob idles his turns away.
            if (m.seats()[std::size_t(m.turnSeat())].name != "me") return;
            // The loop does not stop at the first fit, so the last suitable move in the list is
            // the one sent.
            for (const auto& mv : m.ValidMoves()) {
                if (mv.IdPos && !testkit::GameBoard::Online()->IsKey(mv.Position)) move = mv;
            }
        });
        // Both values are taken before anything is sent. The log keeps the echoes of earlier
        // moves, so a new echo shows only as a higher count.
        const int before = Fields().allTurnNumber;
        const std::size_t moves = std::count_if(Log().begin(), Log().end(), [](const auto& c) {
            return c.rfind("move(me).InstanceServerMove(", 0) == 0;
        });
        if (move) {
            // The send is not awaited; the echo that comes back to the hub is the proof that the
            // master took the move.
            engine::Forget(hub->SendMatchStateMessage(MatchOpCode::Move, *move));
            EXPECT_TRUE(Pump([&] {
                return static_cast<std::size_t>(
                           std::count_if(Log().begin(), Log().end(), [](const auto& c) {
                               return c.rfind("move(me).InstanceServerMove(", 0) == 0;
                           })) > moves;
            })) << "no echo of my move";
            return true;
        }
        master.Advance(20s);
        // The result is not checked, because the turn may pass or the match may end here. If it
        // ended, the next call of Step returns false.
        Pump([&] {
            return Fields().allTurnNumber != before ||
                   master.PhaseOf(matchId) != GameMasterMatch::Phase::Running;
        });
        return true;
    }

    // Returns a copy made under the lock, so a caller can loop over it while further states
    // arrive.
    std::vector<backend::MatchState> BobStates() {
        std::lock_guard lock(bobMu);
        return bobStates;
    }

    testkit::StandInServer server;
    // Built on the server, so it must be declared after it: members are constructed in this order
    // and destroyed in reverse.
    testkit::GameMaster master{server};
    std::string meId, bobId, matchId;
    std::shared_ptr<backend::Socket> meSocket, bobSocket;
    std::mutex bobMu;
    std::vector<backend::MatchState> bobStates;
};

TEST_F(MatchGameMasterTest, PlayingAgainstAnIdlePlayerWinsTheMatchAndKeepsThePrize) {
    EXPECT_TRUE(Has("SubCurancy(50,cityFee,city1)"));
    EXPECT_EQ(hub->Pos, (std::map<std::string, int>{{"me", 0}, {"bob", 1}}));
    EXPECT_EQ(engine::Prefs::GetString("MatchmakerMatched"), matchId);
    // Step returns false once the match is over. The limit of 200 ends the loop if that never
    // happens, and the phase check below then fails.
    for (int i = 0; i < 200 && Step(); ++i) {
    }
    ASSERT_EQ(master.PhaseOf(matchId), GameMasterMatch::Phase::Ended);
    ASSERT_TRUE(Pump([&] { return hub->winnerMan; })) << "no result reached the hub";
    EXPECT_EQ(engine::Prefs::GetInt("coinReward"), 90);
    EXPECT_TRUE(Has("AddWin(Win2)"));
    EXPECT_TRUE(Shown(hub->wining1));
    EXPECT_TRUE(Has("ClientMove(p1).TurnPass(0)")) << "bob's removal was shown";
    EXPECT_FALSE(hub->loserMan);
    // Bob's result comes over his own socket and may arrive later than the hub's, so it needs a
    // wait of its own.
    ASSERT_TRUE(Pump([&] {
        for (const auto& s : BobStates())
            if (s.opCode == MatchOpCode::Result) return true;
        return false;
    }));
    for (const auto& s : BobStates()) {
        if (s.opCode != MatchOpCode::Result) continue;
        EXPECT_NE(s.state.find(R"("LoserId1":"bob")"), std::string::npos) << s.state;
    }
    // The master turned down nothing that was sent during the whole match.
    EXPECT_EQ(master.Rejections(), 0u);

    // The return to the menu leaves no match behind; a later login finds nothing to rejoin.
    hub->ShowMainMenu();
    harness.RunFrames(2);
    EXPECT_FALSE(hub->imInGame);
    EXPECT_FALSE(hub->IsSubscribedToMatchStates());
    EXPECT_EQ(engine::Prefs::GetString("MatchmakerMatched"), "");
}

TEST_F(MatchGameMasterTest, APlayerWhoLeavesIsMarkedAndTheOtherWins) {
    // bob's in-match quit.
    auto leave = bobSocket->SendMatchStateAsync(matchId, MatchOpCode::Leave, "{}");
    ASSERT_TRUE(harness.RunUntil([&] { return leave.IsCompleted(); }));
    ASSERT_TRUE(Pump([&] { return Has("AiManager(p1).GoToStart()"); })) << "no op 87 handled";
    EXPECT_TRUE(Has("Profile(panel1).SetTextInfo(از بازی رفته)"));
    EXPECT_TRUE(Pump([&] { return hub->winnerMan; })) << "the one left in play wins";
    EXPECT_TRUE(Shown(hub->wining1));
}

TEST_F(MatchGameMasterTest, ADroppedSocketIsProbedRejoinedAndResynchronisedOnTheSameSeats) {
    Step();  // into the match: the first turn has begun
    const auto seatsBefore = hub->Pos;
    server.DropConnections(meId);
    // Only bob's connection is left once the drop has taken effect; reconnecting earlier could mix
    // up the old and the new socket.
    ASSERT_TRUE(server.WaitForConnections(1, 3s));
    // Stands in for the session's probe. The new socket is handed to the hub before Connected is
    // reported, because the rejoin that follows runs on the hub's socket.
    hub->core.ConnectSocketAsyncPing = [this]() -> engine::Task<SocketReconnectResult> {
        meSocket = Connect(meId);
        hub->SetSocket(meSocket);
        return engine::FromResult(SocketReconnectResult::Connected);
    };
    Log().clear();
    engine::Forget(hub->ConnectSocketAgain());
    ASSERT_TRUE(Pump([&] { return Has("Key(key).ShowOutTree()"); })) << "no resync handled";
    EXPECT_EQ(hub->matchmakerMatched, matchId);
    EXPECT_TRUE(hub->IsSubscribedToMatchStates());
    EXPECT_EQ(hub->Pos, seatsBefore);
    std::string masterTurn;
    master.WithMatch(matchId, [&](GameMasterMatch& m) {
        masterTurn = m.seats()[std::size_t(m.turnSeat())].name;
    });
    // Compared with the master's present state and not with fixed values, since whose turn it is
    // depends on how the match has gone so far.
    EXPECT_EQ(Fields().turn, masterTurn);
    EXPECT_EQ(Fields().allTurnNumber, MasterTurnNumber());
}

TEST_F(MatchGameMasterTest, ARestartedClientRejoinsAndRebuildsFromTheFullState) {
    Step();
    // What a restart leaves: the stored match id, a fresh hub state, a new socket.
    hub->UnsubscribeMatchStates();
    hub->imInGame = false;
    hub->Pos.clear();
    hub->match.reset();
    meSocket = Connect(meId);
    hub->SetSocket(meSocket);
    // Cleared so that the StartGame(true) awaited below can come only from this rejoin.
    Log().clear();
    hub->ConectedAgin();
    ASSERT_TRUE(Pump([&] { return Has("move(me).StartGame(true)"); })) << "no full state";
    EXPECT_EQ(hub->Pos, (std::map<std::string, int>{{"me", 0}, {"bob", 1}}));
    EXPECT_TRUE(hub->imInGame);
    EXPECT_EQ(Fields().allTurnNumber, MasterTurnNumber());
}

TEST_F(MatchGameMasterTest, MoreThan25SecondsAwayInAMatchShowsTheDisconnectPanelAndBootsBackIn) {
    auto* session = engine::GameObject::Create("session")->AddComponent<NakamaSessionManager>();
    harness.RunFrames(1);
    Step();
    ASSERT_TRUE(hub->imInGame);

    // The two absences lie on either side of the 25 second limit: 20 keeps the match and 26 ends
    // the session.
    harness.Background(20);
    harness.RunFrames(2);
    EXPECT_FALSE(Active(hub->error)) << "20 s away keeps the match";

    harness.Background(26);
    ASSERT_TRUE(Pump([&] { return Active(hub->error); })) << "no disconnect panel";
    EXPECT_FALSE(session->Session.has_value());
    // The session's socket is the hub's in the app: it went with the disconnect.
    auto close = meSocket->CloseAsync();
    ASSERT_TRUE(harness.RunUntil([&] { return close.IsCompleted(); }));

    Log().clear();
    hub->CloseError();
    EXPECT_EQ(Log(), (std::vector<std::string>{"LoadScene(login)"}));
    EXPECT_FALSE(Active(hub->error));

    // The boot logs in again and the login's rejoin asks for the full state.
    EXPECT_EQ(engine::Prefs::GetString("MatchmakerMatched"), matchId);
    hub->UnsubscribeMatchStates();
    hub->imInGame = false;
    hub->match.reset();
    meSocket = Connect(meId);
    hub->SetSocket(meSocket);
    hub->ConectedAgin();
    ASSERT_TRUE(Pump([&] { return Has("move(me).StartGame(true)"); })) << "no full state";
    EXPECT_TRUE(hub->imInGame);
    EXPECT_EQ(hub->Pos, (std::map<std::string, int>{{"me", 0}, {"bob", 1}}));
}

TEST_F(MatchGameMasterTest, AMatchThatEndedWhileAwayIsForgottenOnTheNextLogin) {
    // bob's in-match quit.
    auto leave = bobSocket->SendMatchStateAsync(matchId, MatchOpCode::Leave, "{}");
    ASSERT_TRUE(harness.RunUntil([&] { return leave.IsCompleted(); }));
    ASSERT_TRUE(Pump([&] { return hub->winnerMan; }));
    auto gone = meSocket->LeaveMatchAsync(matchId);
    ASSERT_TRUE(harness.RunUntil([&] { return gone.IsCompleted(); }));
    hub->ResetNakama();
    // Writes the id back after the reset, which gives the state of a client that still remembers a
    // match it is no longer in.
    engine::Prefs::SetString("MatchmakerMatched", matchId);
    hub->ConectedAgin();
    ASSERT_TRUE(Pump([&] { return engine::Prefs::GetString("MatchmakerMatched").empty(); }))
        << "the dead match is still remembered";
    EXPECT_FALSE(Active(hub->exit)) << "no match was running here";
}

}  // namespace
}  // namespace forest::matchtest
