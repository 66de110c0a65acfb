// A search over loopback against the stand-in server's game master: the hub plays "me" through
// the status check, the start request and the join; a scripted client "bob" searches the same
// table. Both end up in one match that the master starts.
#include "match/NakamaManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "MatchHubFixture.h"
#include "backend/Client.h"
#include "backend/IoService.h"
#include "backend/Session.h"
#include "backend/Socket.h"
#include "core/CurancyManager.h"
#include "core/StreamNakama.h"
#include "engine/Prefs.h"
#include "testkit/server/GameMaster.h"
#include "testkit/server/StandInServer.h"

namespace forest::matchtest {
namespace {

using namespace std::chrono_literals;

// A friends party of three on the host: the party's hand-off of the match id is recorded.
class PartyOfThree : public MatchmakingPorts {
  public:
    // This count reaches the server as the string "3" in the friends start payload, which the host
    // test compares literally.
    int PartyMemberCount() const override { return 3; }
    bool InTheParty() const override { return true; }
    // The exact text matters: the host test looks in the log for this line with the hub's own
    // match id inside the brackets.
    void SendMatchMakerData(const std::string& matchId) override {
        Note("SendMatchMakerData(" + matchId + ")");
    }
};

// The dispatcher's room calls reach the hub, as the scene wires them.
class RoomPorts : public RecordingPorts {
  public:
    // Not owned, and dereferenced without a check below, so SetUp fills it in before it gives
    // these ports to the hub.
    NakamaManager* hub = nullptr;
    void AddPlayerPlayer(const std::string& name) override {
        // The base call keeps the recording. The hub's task is then started and let go, because
        // this port returns void and leaves the dispatcher nothing to await.
        RecordingPorts::AddPlayerPlayer(name);
        engine::Forget(hub->AddPlayerPlayer(name));
    }
};

// Two accounts share one server. "me" acts only through the hub, whose server functions are
// lambdas set here; bob uses the client and his socket directly. Network work is waited for in
// Pump, which also runs the frames the hub needs to make progress.
class MatchmakingLoopbackTest : public MatchHubTest {
  protected:
    void SetUp() override {
        MatchHubTest::SetUp();
        // The hub asks for this status before it sends a start request, so a search needs the
        // reply registered first.
        server.RegisterRpc("getServerStatus", [](const std::string&, const std::string&) {
            return testkit::RpcReply::Ok(R"({"serverStatus":true,"rate":false,"botStatus":true})");
        });
        meId = server.CreateDeviceAccount("mm-loopback-me", "me");
        bobId = server.CreateDeviceAccount("mm-loopback-bob", "bob");
        // Both accounts hold 1000 gold on the server, and the local wallet component below gets
        // the same 1000 coins, so the two sides agree on what "me" can pay.
        server.SetWallet(meId, R"({"gold":1000})");
        server.SetWallet(bobId, R"({"gold":1000})");
        backend::ClientOptions options;
        options.host = server.Host();
        options.port = server.Port();
        options.serverKey = server.options().serverKey;
        client = std::make_unique<backend::Client>(options);
        // The sessions come from tokens the server issues directly, so the setup needs no login
        // round trip.
        meSession = backend::Session::Restore(server.IssueToken(meId));
        bobSession = backend::Session::Restore(server.IssueToken(bobId));

        auto roomPorts = std::make_shared<RoomPorts>();
        roomPorts->hub = hub;
        hub->SetPorts(roomPorts);
        // Connect pumps frames, so it can run only after the base SetUp. The hub gets the socket
        // once the connection attempt is over.
        meSocket = Connect(meSession);
        hub->SetSocket(meSocket);
        hub->match.reset();
        // Empties the whole function table. It has to come before the assignments below, which it
        // would otherwise wipe.
        hub->server = {};
        hub->server.isConnected = [] { return true; };
        // Each hub request is noted before it is sent under my session. An empty payload still
        // leaves the separating space, hence the expected line "rpc(getServerStatus )".
        hub->server.rpc = [this](std::string id, std::string payload) {
            Note("rpc(" + id + " " + payload + ")");
            return Rpc(meSession, std::move(id), std::move(payload));
        };
        // Fixed to true for the ordinary tests; the test with a dropped socket replaces it with
        // the socket's real state.
        hub->server.isConnectedSocket = [] { return true; };
        hub->server.ownUserId = [this] { return meId; };
        // User lookups are answered on the spot by a finished task, with the username doubling as
        // display name, so seating an opponent waits for no network reply.
        hub->server.users =
            [this](std::string name) -> engine::Task<std::optional<backend::Users>> {
            Note("users(" + name + ")");
            backend::Users users;
            backend::User user;
            user.username = name;
            user.displayName = name;
            users.users.push_back(user);
            return engine::FromResult(std::optional<backend::Users>(users));
        };
        wallet = engine::GameObject::Create("wallet")->AddComponent<CurancyManager>();
        wallet->coin = 1000;
        // The slot counts leave out the player's own seat: 1, 3 and 5 opponents for tables of two,
        // four and six.
        view = View("room2", 1);
        view4 = View("room4", 3);
        view6 = View("room6", 5);
        // The order is two, four, six players. The tests expect city1 to wait in the first view,
        // event2 in the second and friends in the third.
        hub->room = {view, view4, view6};
        harness.RunFrames(1);
    }

    // Fills four parallel lists to the same length, so index i means the same seat in each. Only
    // the name labels are real; pictures and animations stay empty entries. The object ends up
    // inactive, so no view is showing before the hub picks one.
    static MatchMakerHandler* View(const std::string& name, int slots) {
        auto* object = engine::GameObject::Create(name);
        auto* room = object->AddComponent<MatchMakerHandler>();
        for (int i = 0; i < slots; ++i) {
            room->playerRomeName.push_back(
                engine::GameObject::Create(name + ".name" + std::to_string(i))
                    ->AddComponent<engine::RtlText>());
            room->UserName.emplace_back();
            room->playerRomeImage.emplace_back();
            room->playerRomeAnimation.emplace_back();
        }
        object->SetActive(false);
        return room;
    }

    // Bob's start on `table` with `rpc`, and his join of the match it names.
    std::string BobSearchesAndJoins(const char* rpc, const std::string& payload) {
        // The socket is opened on first use and kept in the fixture, so it stays connected after
        // this returns and TearDown can close it.
        if (!bobSocket) bobSocket = Connect(bobSession);
        auto start = client->RpcAsync(bobSession, rpc, payload);
        // EXPECT rather than ASSERT, because a fatal gtest assertion can be used only in a
        // function that returns void.
        EXPECT_TRUE(Pump([&] { return start.IsCompleted(); }));
        // A reply without "matchId" gives an empty string instead of throwing, and the next check
        // reports it.
        const std::string id = nlohmann::json::parse(start.Result().payload).value("matchId", "");
        EXPECT_FALSE(id.empty());
        auto join = bobSocket->JoinMatchAsync(id);
        EXPECT_TRUE(Pump([&] { return join.IsCompleted(); }));
        join.Result();
        return id;
    }

    // Returns the hub's requests in call order. Searching backwards from position 0 can match only
    // at the start of the line, so "users(bob)" is left out. Bob's own requests never appear,
    // since they bypass the noting lambda.
    std::vector<std::string> Rpcs() const {
        std::vector<std::string> calls;
        for (const auto& line : Log()) {
            if (line.rfind("rpc(", 0) == 0) calls.push_back(line);
        }
        return calls;
    }

    // Closes the sockets while the server and the harness are still there. A null entry is
    // skipped: bob's when a test never connected him, mine when a test has already reset it.
    void TearDown() override {
        for (auto* s : {&meSocket, &bobSocket}) {
            if (!*s) continue;
            auto close = (*s)->CloseAsync();
            // The close completes on the socket's thread: wait for it, not for frames.
            EXPECT_TRUE(Pump([&] { return close.IsCompleted(); }));
        }
        // The base goes last because the closes above are pumped with its harness.
        MatchHubTest::TearDown();
    }

    // The parameters are taken by value on purpose. The coroutine is suspended while the request
    // is out, and by then the calling lambda's own arguments are gone; references to them would
    // dangle.
    engine::Task<nlohmann::json> Rpc(backend::Session session, std::string id,
                                     std::string payload) {
        const backend::Rpc reply = co_await client->RpcAsync(session, id, payload);
        // An empty or malformed payload makes parse throw, so the hub never receives a half-read
        // reply.
        co_return nlohmann::json::parse(reply.payload);
    }

    // The attempt is pumped to its end before the socket is returned, so callers can join a match
    // with it at once.
    std::shared_ptr<backend::Socket> Connect(const backend::Session& session) {
        auto socket = backend::Socket::Create(backend::detail::IoService::Shared(), "http",
                                              server.Host(), server.Port());
        auto connect = socket->ConnectAsync(session);
        EXPECT_TRUE(Pump([&] { return connect.IsCompleted(); }));
        connect.Result();
        return socket;
    }

    // Work arrives on the sockets' threads with no task pending: frames run as it comes in.
    bool Pump(const std::function<bool()>& done) {
        // The limit is on the real clock, since the network runs in real time; the harness's
        // frames don't count towards it.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            // Sleeps until work arrives or 20 ms pass, then runs one frame. Without the wait the
            // loop would spin; without the frame the arrived work would not reach the hub.
            engine::MainThread::WaitForWork(20ms);
            harness.RunFrames(1);
        }
        // Asked once more, so a condition met by the last frame counts even if the deadline has
        // just passed. Predicates are therefore called repeatedly and must not change what they
        // test.
        return done();
    }

    // The order of these two matters: the master is built on the server, and members are destroyed
    // in reverse, so the master goes first.
    testkit::StandInServer server;
    testkit::GameMaster master{server};
    std::unique_ptr<backend::Client> client;
    std::string meId, bobId;
    backend::Session meSession, bobSession;
    std::shared_ptr<backend::Socket> meSocket, bobSocket;
    CurancyManager* wallet = nullptr;
    MatchMakerHandler* view = nullptr;
    MatchMakerHandler* view4 = nullptr;
    MatchMakerHandler* view6 = nullptr;
};

TEST_F(MatchmakingLoopbackTest, TwoPlayersOnCity1MeetAndTheMatchStarts) {
    hub->MatchMaker("city1");
    // MatchMaker gives the test nothing to wait on, so the ticket is polled as the sign that the
    // join has gone through.
    ASSERT_TRUE(Pump([&] { return hub->matchMakerTicket; })) << "the hub never joined";
    EXPECT_TRUE(hub->matchMaking);
    EXPECT_TRUE(hub->matchMakeMenu->activeSelf());
    EXPECT_EQ(hub->currentRoom.TryGet(), view);
    const std::string matchId = hub->matchmakerMatched;
    ASSERT_FALSE(matchId.empty());

    bobSocket = Connect(bobSession);
    // Bob asks for the same table while "me" waits there alone, so the master should name the
    // waiting match instead of opening a second one.
    auto bobStart = client->RpcAsync(bobSession, "startMatchMakeVer12", R"({"table":"city1"})");
    ASSERT_TRUE(Pump([&] { return bobStart.IsCompleted(); }));
    const auto bobMatch = nlohmann::json::parse(bobStart.Result().payload).value("matchId", "");
    EXPECT_EQ(bobMatch, matchId);
    auto bobJoin = bobSocket->JoinMatchAsync(bobMatch);
    ASSERT_TRUE(Pump([&] { return bobJoin.IsCompleted(); }));
    const backend::Match joined = bobJoin.Result();
    // The join reply lists who is already in the match, so "me" must be there without any later
    // presence event.
    const bool bobSeesMe = std::any_of(joined.presences.begin(), joined.presences.end(),
                                       [](const auto& p) { return p.username == "me"; });
    EXPECT_TRUE(bobSeesMe);

    // Either bob's presence seats him, or the start comes first and the board takes over.
    EXPECT_TRUE(Pump([&] { return view->UserName[0] == "bob" || hub->imInGame; }));
    EXPECT_TRUE(Pump([&] { return hub->imInGame; })) << "no match start";
    EXPECT_FALSE(hub->matchMaking);
}

TEST_F(MatchmakingLoopbackTest, AloneOnCity1TheMastersBotFillsTheSlotAndTheMatchStarts) {
    hub->MatchMaker("city1");
    ASSERT_TRUE(Pump([&] { return hub->matchMakerTicket; })) << "the hub never joined";
    EXPECT_TRUE(view->UserName[0].empty());
    // Moves the master's time on by 30 seconds, so the test does not sit through the bot delay.
    master.Advance(30s);
    ASSERT_TRUE(Pump([&] { return !view->UserName[0].empty(); })) << "no bot seated";
    EXPECT_NE(view->UserName[0].find("bot"), std::string::npos) << view->UserName[0];
    ASSERT_EQ(hub->ConnectedOpponents.size(), 1u);
    // A bot counts as an opponent but has no presence behind it, so its entry is an empty
    // optional. Bob's entry in the next test holds a value.
    EXPECT_FALSE(hub->ConnectedOpponents[0].has_value());
    EXPECT_TRUE(Pump([&] { return hub->imInGame; })) << "no match start";
}

// The server tells the last joiner of a full table that the match starts before it answers the
// join: the held start still reaches the hub after its roster, and bob's board starts too.
TEST_F(MatchmakingLoopbackTest, StartBeforeTheLastJoinersReplyStartsBothBoards) {
    // Bob goes first here, which makes the hub the last joiner of the two-seat table.
    const std::string matchId = BobSearchesAndJoins("startMatchMakeVer12", R"({"table":"city1"})");
    struct Seen {
        std::mutex mutex;
        std::vector<std::int64_t> ops;
    };
    // The handler shares ownership of the record, so a late callback still has something valid to
    // write to. The mutex is there because messages can arrive on a socket thread while the test
    // reads the list.
    auto bobSeen = std::make_shared<Seen>();
    const auto subscription =
        bobSocket->ReceivedMatchState.Add([bobSeen](const backend::MatchState& state) {
            std::lock_guard lock(bobSeen->mutex);
            bobSeen->ops.push_back(state.opCode);
        });
    hub->MatchMaker("city1");
    ASSERT_TRUE(Pump([&] { return hub->imInGame; })) << "the hub's board never started";
    EXPECT_EQ(hub->matchmakerMatched, matchId);
    // The seat must be filled even though the start was sent ahead of the join reply that carries
    // the roster.
    EXPECT_EQ(view->UserName[0], "bob");
    ASSERT_EQ(hub->ConnectedOpponents.size(), 1u);
    EXPECT_EQ(hub->ConnectedOpponents[0]->username, "bob");
    EXPECT_TRUE(Pump([&] {
        // Held only for this one look, so the handler can add codes between frames.
        std::lock_guard lock(bobSeen->mutex);
        return std::find(bobSeen->ops.begin(), bobSeen->ops.end(), MatchOpCode::Start) !=
               bobSeen->ops.end();
    })) << "bob never heard the start";
    bobSocket->ReceivedMatchState.Remove(subscription);
}

// The socket is down when the join begins and the server refuses every reconnect: the join
// fails to the menu with the hub's error, logged and reported.
TEST_F(MatchmakingLoopbackTest, JoinWithTheSocketDownAndRefusedEndsAtTheMenu) {
    LogCapture logs;
    // Now the hub sees the real state and finds the socket down when it tries to join.
    hub->server.isConnectedSocket = [this] { return meSocket->IsConnected(); };
    // A refused reconnect throws. The exception is turned into false here, so the hub sees a plain
    // failed attempt.
    hub->server.connectSocket = [this]() -> engine::Task<bool> {
        bool ok = true;
        try {
            co_await meSocket->ConnectAsync(meSession);
        } catch (const std::exception&) {
            ok = false;
        }
        co_return ok;
    };
    // Refusing comes before dropping, so no reconnect can slip in between the two.
    server.RefuseConnects(testkit::RefuseMode::RejectUpgrade);
    server.DropConnections(meId);
    // The client notices the drop only later. A search started before that would still find the
    // socket connected.
    ASSERT_TRUE(Pump([&] { return !meSocket->IsConnected(); }));
    hub->MatchMaker("city1");
    // Waits for both signs, so the checks below run after the failure path has cleared the search
    // as well as shown the error.
    ASSERT_TRUE(Pump([&] { return hub->error->activeSelf() && !hub->matchMaking; }));
    EXPECT_TRUE(hub->menu->activeSelf());
    EXPECT_FALSE(hub->matchMakeMenu->activeSelf());
    EXPECT_FALSE(hub->matchMakerTicket);
    EXPECT_TRUE(hub->matchmakerMatched.empty());
    EXPECT_NE(logs.text().find("Couldn't join match: "), std::string::npos) << logs.text();
    // Only the start of the line is compared, up to "error:", so the wording of the error stays
    // free. The two ends come from separate Log() calls, which works only because both refer to
    // the same container.
    const bool reported = std::any_of(Log().begin(), Log().end(), [](const std::string& line) {
        return line.rfind("DesignEvent(MatchMaking:city1:error:", 0) == 0;
    });
    EXPECT_TRUE(reported);
    server.RefuseConnects(testkit::RefuseMode::None);
    meSocket.reset();  // nothing to close
}

TEST_F(MatchmakingLoopbackTest, FriendsHostWithAPartyOfThreeStartsHandsOffAndJoins) {
    hub->SetMatchmakingPorts(std::make_shared<PartyOfThree>());
    hub->MatchMakerFriends("friends");
    ASSERT_TRUE(Pump([&] { return hub->matchMakerTicket; })) << "the host never joined";
    // The whole list is compared, so an extra or repeated request fails too: one status check,
    // then one start with the party's count.
    EXPECT_EQ(Rpcs(), (std::vector<std::string>{
                          "rpc(getServerStatus )",
                          R"(rpc(startMatchMakeFriends {"table":"friends","number":"3"}))"}));
    const std::string matchId = hub->matchmakerMatched;
    const auto handOff =
        std::find(Log().begin(), Log().end(), "SendMatchMakerData(" + matchId + ")");
    EXPECT_NE(handOff, Log().end()) << "no party hand-off";
    EXPECT_EQ(hub->currentRoom.TryGet(), view6);
    // Confirms from the server's side that the host is a member, not just that the hub believes
    // so.
    ASSERT_TRUE(server.WaitForMatchMembers(matchId, 1, 3s));
}

TEST_F(MatchmakingLoopbackTest, FriendsMemberJoinsTheHostsMatchWithoutAnRpc) {
    // Bob plays the host; his start request goes through the client and leaves the hub's request
    // log empty.
    const std::string matchId =
        BobSearchesAndJoins("startMatchMakeFriends", R"({"table":"friends","number":"3"})");
    engine::Forget(hub->JoinToFriendsMatch(matchId));
    ASSERT_TRUE(Pump([&] { return hub->matchMakerTicket; })) << "the member never joined";
    EXPECT_EQ(hub->matchmakerMatched, matchId);
    // A member already has the match id, so neither a status check nor a start request is
    // expected.
    EXPECT_TRUE(Rpcs().empty());
    EXPECT_EQ(hub->currentRoom.TryGet(), view6);
    EXPECT_TRUE(Pump([&] { return view6->UserName[0] == "bob"; }));
    EXPECT_TRUE(server.WaitForMatchMembers(matchId, 2, 3s));
}

// An event table waits in the four-player view with the event's estimate, and leaves the
// stored prize table alone.
TEST_F(MatchmakingLoopbackTest, EventTwoWaitsInTheFourPlayerViewByTheEventCount) {
    auto* streams = engine::GameObject::Create("StreamNakama")->AddComponent<StreamNakama>();
    // The two counts give different waits, 25 and 15 seconds, so an estimate taken from the wrong
    // one shows up in _timerMatch.
    streams->eventCount = 50;  // 25 s
    streams->room1Count = 21;  // 15 s
    // A value other than the table searched for, so any write to the key during the event search
    // would be noticed.
    engine::Prefs::SetString(NakamaManager::kCityRewardKey, "city3");
    auto* timer = engine::GameObject::Create("timer")->AddComponent<engine::Text>();
    hub->timerMatchMake = timer;
    hub->MatchMakerEvent("event2");
    ASSERT_TRUE(Pump([&] { return hub->matchMakerTicket; })) << "never joined";
    // Fatal, because the next line reads index 1.
    ASSERT_EQ(Rpcs().size(), 2u);
    EXPECT_EQ(Rpcs()[1], R"(rpc(startMatchMakeEventVer13 {"table":"event2"}))");
    EXPECT_EQ(hub->currentRoom.TryGet(), view4);
    EXPECT_EQ(hub->_timerMatch, 25);
    EXPECT_EQ(timer->text(), NakamaManager::WaitText(25));
    EXPECT_EQ(engine::Prefs::GetString(NakamaManager::kCityRewardKey, ""), "city3");
}

}  // namespace
}  // namespace forest::matchtest
