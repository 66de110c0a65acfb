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
#include "testkit/server/GameMaster.h"
#include "testkit/server/StandInServer.h"

namespace forest::matchtest {
namespace {

using namespace std::chrono_literals;

// The dispatcher's room calls reach the hub, as the scene wires them.
class RoomPorts : public RecordingPorts {
  public:
    NakamaManager* hub = nullptr;
    void AddPlayerPlayer(const std::string& name) override {
        RecordingPorts::AddPlayerPlayer(name);
        engine::Forget(hub->AddPlayerPlayer(name));
    }
};

class MatchmakingLoopbackTest : public MatchHubTest {
  protected:
    void SetUp() override {
        MatchHubTest::SetUp();
        server.RegisterRpc("getServerStatus", [](const std::string&, const std::string&) {
            return testkit::RpcReply::Ok(R"({"serverStatus":true,"rate":false,"botStatus":true})");
        });
        meId = server.CreateDeviceAccount("mm-loopback-me", "me");
        bobId = server.CreateDeviceAccount("mm-loopback-bob", "bob");
        server.SetWallet(meId, R"({"gold":1000})");
        server.SetWallet(bobId, R"({"gold":1000})");
        backend::ClientOptions options;
        options.host = server.Host();
        options.port = server.Port();
        options.serverKey = server.options().serverKey;
        client = std::make_unique<backend::Client>(options);
        meSession = backend::Session::Restore(server.IssueToken(meId));
        bobSession = backend::Session::Restore(server.IssueToken(bobId));

        auto roomPorts = std::make_shared<RoomPorts>();
        roomPorts->hub = hub;
        hub->SetPorts(roomPorts);
        meSocket = Connect(meSession);
        hub->SetSocket(meSocket);
        hub->match.reset();
        hub->server = {};
        hub->server.isConnected = [] { return true; };
        hub->server.rpc = [this](std::string id, std::string payload) {
            return Rpc(meSession, std::move(id), std::move(payload));
        };
        hub->server.isConnectedSocket = [] { return true; };
        hub->server.ownUserId = [this] { return meId; };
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
        auto* object = engine::GameObject::Create("room2");
        view = object->AddComponent<MatchMakerHandler>();
        view->playerRomeName.push_back(
            engine::GameObject::Create("name0")->AddComponent<engine::RtlText>());
        view->UserName.emplace_back();
        view->playerRomeImage.emplace_back();
        view->playerRomeAnimation.emplace_back();
        object->SetActive(false);
        hub->room = {view, nullptr, nullptr};
        harness.RunFrames(1);
    }

    void TearDown() override {
        for (auto* s : {&meSocket, &bobSocket}) {
            if (!*s) continue;
            auto close = (*s)->CloseAsync();
            // The close completes on the socket's thread: wait for it, not for frames.
            EXPECT_TRUE(Pump([&] { return close.IsCompleted(); }));
        }
        MatchHubTest::TearDown();
    }

    engine::Task<nlohmann::json> Rpc(backend::Session session, std::string id,
                                     std::string payload) {
        const backend::Rpc reply = co_await client->RpcAsync(session, id, payload);
        co_return nlohmann::json::parse(reply.payload);
    }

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
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine::MainThread::WaitForWork(20ms);
            harness.RunFrames(1);
        }
        return done();
    }

    testkit::StandInServer server;
    testkit::GameMaster master{server};
    std::unique_ptr<backend::Client> client;
    std::string meId, bobId;
    backend::Session meSession, bobSession;
    std::shared_ptr<backend::Socket> meSocket, bobSocket;
    CurancyManager* wallet = nullptr;
    MatchMakerHandler* view = nullptr;
};

TEST_F(MatchmakingLoopbackTest, TwoPlayersOnCity1MeetAndTheMatchStarts) {
    hub->MatchMaker("city1");
    ASSERT_TRUE(Pump([&] { return hub->matchMakerTicket; })) << "the hub never joined";
    EXPECT_TRUE(hub->matchMaking);
    EXPECT_TRUE(hub->matchMakeMenu->activeSelf());
    EXPECT_EQ(hub->currentRoom.TryGet(), view);
    const std::string matchId = hub->matchmakerMatched;
    ASSERT_FALSE(matchId.empty());

    bobSocket = Connect(bobSession);
    auto bobStart = client->RpcAsync(bobSession, "startMatchMakeVer12", R"({"table":"city1"})");
    ASSERT_TRUE(Pump([&] { return bobStart.IsCompleted(); }));
    const auto bobMatch = nlohmann::json::parse(bobStart.Result().payload).value("matchId", "");
    EXPECT_EQ(bobMatch, matchId);
    auto bobJoin = bobSocket->JoinMatchAsync(bobMatch);
    ASSERT_TRUE(Pump([&] { return bobJoin.IsCompleted(); }));
    const backend::Match joined = bobJoin.Result();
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
    master.Advance(30s);
    ASSERT_TRUE(Pump([&] { return !view->UserName[0].empty(); })) << "no bot seated";
    EXPECT_NE(view->UserName[0].find("bot"), std::string::npos) << view->UserName[0];
    ASSERT_EQ(hub->ConnectedOpponents.size(), 1u);
    EXPECT_FALSE(hub->ConnectedOpponents[0].has_value());
    EXPECT_TRUE(Pump([&] { return hub->imInGame; })) << "no match start";
}

}  // namespace
}  // namespace forest::matchtest
