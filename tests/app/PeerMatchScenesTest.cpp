// The peer-hosted match on its developer scenes against the stand-in server over loopback: this
// client searches from "_MainMenu" while a scripted second client searches too; both join the
// formed match, agree on the host and announce their start once. The search screen's own states
// on a fixture socket: a second search, a cancel without one, a failed start.
#include "app/scenes/PeerMatchScenes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenes/MatchmakingMenu.h"
#include "backend/Client.h"
#include "backend/IoService.h"
#include "backend/Session.h"
#include "backend/Socket.h"
#include "core/NakamaSessionManager.h"
#include "engine/GameObject.h"
#include "engine/MainThread.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "match/MatchCommunicationManager.h"
#include "social/ProfilePanel.h"
#include "testkit/Harness.h"
#include "testkit/LocalSettings.h"
#include "testkit/server/StandInServer.h"

namespace forest {
namespace {

using namespace std::chrono_literals;

// The session's socket, with every matchmaker request this client makes kept.
class RecordingSocket : public MatchmakingSocket {
  public:
    explicit RecordingSocket(std::shared_ptr<MatchmakingSocket> inner) : inner_(std::move(inner)) {}
    // Filled before the call is passed on, so a request is kept even when the inner socket fails
    // it. The test reads it for the number of searches and their exact parameters.
    std::vector<MatchmakingParams> added;

    engine::Task<backend::MatchmakerTicket> AddMatchmakerAsync(
        const MatchmakingParams& p) override {
        added.push_back(p);
        return inner_->AddMatchmakerAsync(p);
    }
    engine::Task<void> RemoveMatchmakerAsync(std::string ticket) override {
        return inner_->RemoveMatchmakerAsync(std::move(ticket));
    }
    engine::Task<backend::Match> JoinMatchAsync(const backend::MatchmakerMatched& f) override {
        return inner_->JoinMatchAsync(f);
    }
    engine::Task<backend::Match> JoinMatchAsync(std::string id) override {
        return inner_->JoinMatchAsync(std::move(id));
    }
    engine::Task<void> SendMatchStateAsync(std::string id, std::int64_t op,
                                           std::string body) override {
        return inner_->SendMatchStateAsync(std::move(id), op, std::move(body));
    }
    engine::Event<const backend::MatchmakerMatched&>& ReceivedMatchmakerMatched() override {
        return inner_->ReceivedMatchmakerMatched();
    }
    engine::Event<const backend::MatchPresenceEvent&>& ReceivedMatchPresence() override {
        return inner_->ReceivedMatchPresence();
    }
    engine::Event<const backend::MatchState&>& ReceivedMatchState() override {
        return inner_->ReceivedMatchState();
    }

  private:
    std::shared_ptr<MatchmakingSocket> inner_;
};

// What the scripted client saw, from its socket's thread.
struct Seen {
    // Guards both lists: the socket's handlers append while the test thread reads, so each access
    // takes this lock.
    std::mutex mutex;
    std::vector<backend::MatchmakerMatched> found;
    std::vector<backend::MatchState> states;
};

struct PeerWorld {
    // Declared first because the settings below are built from this server. Members are destroyed
    // in reverse, so the harness and the settings go before the server does.
    testkit::StandInServer server;
    testkit::ScopedSettings scoped{[this] {
        engine::Settings s = testkit::LocalSettings(server);
        s.Set(backend::ClientOptions::kSchemeSetting, "http");
        return s;
    }()};
    testkit::Harness h;

    PeerWorld() {
        engine::Time::SetVirtualWallTime(std::chrono::system_clock::now());
        // The address is static and would otherwise carry over from an earlier test in the same
        // process.
        NakamaSessionManager::serverAdress.clear();
    }
    // Frames run as work arrives on the sockets' threads.
    bool Pump(const std::function<bool()>& done, std::chrono::seconds limit = 20s) {
        // The limit is measured on the real clock, since the awaited work comes from network
        // threads and not from harness time. The condition is tested again after the loop, so one
        // that comes true in the last frame still counts; it must therefore bear being called
        // repeatedly.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine::MainThread::WaitForWork(5ms);
            h.RunFrames(1);
        }
        return done();
    }
    std::shared_ptr<backend::Socket> Connect(const backend::Session& session) {
        auto socket = backend::Socket::Create(backend::detail::IoService::Shared(), "http",
                                              server.Host(), server.Port());
        auto connect = socket->ConnectAsync(session);
        EXPECT_TRUE(Pump([&] { return connect.IsCompleted(); }));
        connect.Result();
        return socket;
    }
};

MatchmakingMenu* Menu() {
    // Looked up anew on each call and null while no menu is loaded, which lets the test wait for
    // the scene. A pointer kept from here must not be used once the menu scene is unloaded.
    return engine::Scene::FindObjectOfType<MatchmakingMenu>();
}

bool Loaded(const char* scene) {
    return engine::SceneManager::GetSceneByName(scene) != nullptr;
}

TEST(PeerMatchScenes, TwoClientsFindEachOtherAgreeOnTheHostAndStartOnce) {
    PeerWorld w;
    const std::string meId = w.server.CreateDeviceAccount("peer-me-device", "me");
    const std::string bobId = w.server.CreateDeviceAccount("peer-bob-device", "bob");
    engine::Prefs::SetString(MatchmakingMenu::kPlayfabKey, "pf-me");
    // The last check reads this key, so it is cleared here to prove that the value was written by
    // this match.
    engine::Prefs::DeleteKey(MatchCommunicationManager::kJoinPreviousRoom);

    RegisterPeerMatchScenes();
    engine::SceneManager::LoadScene(kPeerBaseSceneName);
    ASSERT_TRUE(w.Pump([] { return Menu() != nullptr; }));
    auto* session = NakamaSessionManager::Instance();
    ASSERT_NE(session, nullptr);
    // The session is restored from an issued token in place of a login, and must be set before the
    // socket connects with it.
    session->Session = backend::Session::Restore(w.server.IssueToken(meId));
    auto connect = session->ConnectSocketAsync();
    ASSERT_TRUE(w.Pump([&] { return connect.IsCompleted(); }));
    ASSERT_TRUE(connect.Result());
    MatchmakingMenu* menu = Menu();
    // Wraps the session's own socket, so the requests are recorded and still reach the server. It
    // has to be installed before the search starts, or that search would go out unrecorded.
    auto recording =
        std::make_shared<RecordingSocket>(MakeMatchmakingSocket(session->SocketNakama()));
    menu->socketSource = [recording] { return recording; };

    // The scripted client: its search, and what reaches it.
    auto bobSession = backend::Session::Restore(w.server.IssueToken(bobId));
    auto bob = w.Connect(bobSession);
    auto seen = std::make_shared<Seen>();
    // Both handlers are attached before this client asks for a match, so neither the pairing nor
    // the start message can arrive unheard. They share ownership of the record, which keeps it
    // alive as long as a handler may run.
    bob->ReceivedMatchmakerMatched.Add([seen](const backend::MatchmakerMatched& m) {
        std::lock_guard lock(seen->mutex);
        seen->found.push_back(m);
    });
    bob->ReceivedMatchState.Add([seen](const backend::MatchState& s) {
        std::lock_guard lock(seen->mutex);
        seen->states.push_back(s);
    });

    menu->matchMakingShowLevel1();
    ASSERT_TRUE(w.Pump([&] { return menu->ticket.has_value(); }));
    EXPECT_TRUE(menu->IsShown());
    ASSERT_EQ(recording->added.size(), 1u);
    const MatchmakingParams& asked = recording->added[0];
    // The minus term rules out the player's own name, the plus terms require the same table and
    // cup. The trailing space is part of the compared text.
    EXPECT_EQ(asked.query, "-properties.username:me +properties.table:PVP +properties.cup:6 ");
    EXPECT_EQ(asked.minUserCount, 2);
    EXPECT_EQ(asked.maxUserCount, 2);
    EXPECT_EQ(asked.stringProperties,
              (std::map<std::string, std::string>{
                  {"table", "PVP"}, {"username", "me"}, {"playfab", "pf-me"}, {"skin", "1"}}));
    EXPECT_EQ(asked.numericProperties, (std::map<std::string, double>{{"cup", 6}}));
    EXPECT_EQ(menu->MyName->text(), "me");

    // The mirror image of the first query: each side excludes only its own name and carries the
    // table and cup the other requires, so "me" and "bob" satisfy each other. With minimum and
    // maximum both 2, the pair is complete at once.
    auto bobTicket = bob->AddMatchmakerAsync(
        "-properties.username:bob +properties.table:PVP +properties.cup:6 ", 2, 2,
        {{"table", "PVP"}, {"username", "bob"}, {"playfab", ""}, {"skin", "1"}}, {{"cup", 6}});
    ASSERT_TRUE(w.Pump([&] {
        std::lock_guard lock(seen->mutex);
        return !seen->found.empty();
    }));
    ASSERT_TRUE(w.Pump([&] { return menu->matchFinding; }));
    EXPECT_FALSE(menu->canelButton->activeSelf());
    // The opponent's account looked up and named on the screen.
    EXPECT_TRUE(w.Pump([&] { return menu->OpponentName->text() == "bob"; }));
    EXPECT_EQ(engine::Prefs::GetString(ProfilePanel::kOpponentName), "bob");
    // Copied out under the lock, because a reference into the list could be invalidated when the
    // socket's thread appends another entry.
    const backend::MatchmakerMatched found = [&] {
        std::lock_guard lock(seen->mutex);
        return seen->found[0];
    }();
    // Loaded after 3 s: the game scene beside, then the menu gone.
    w.h.RunFor(2.8);
    // The lower bound of the delay: just short of 3 s the game scene must still be absent. The
    // waits that follow cover the upper side.
    EXPECT_FALSE(Loaded(MatchCommunicationManager::kGamePlayScene));
    // The manager's appearance marks the game scene as up. The menu's removal is awaited
    // separately because it comes later, and the base scene has to survive both steps.
    ASSERT_TRUE(w.Pump([] { return MatchCommunicationManager::Instance() != nullptr; }));
    ASSERT_TRUE(w.Pump([] { return !Loaded(MatchCommunicationManager::kMainMenuScene); }));
    EXPECT_TRUE(Loaded(kPeerBaseSceneName));
    auto* manager = MatchCommunicationManager::Instance();

    // The scripted client joins, then starts when it has both presences.
    auto bobJoin = bob->JoinMatchByTokenAsync(found.token);
    ASSERT_TRUE(w.Pump([&] { return bobJoin.IsCompleted(); }));
    const backend::Match bobMatch = bobJoin.Result();
    ASSERT_TRUE(w.Pump([&] { return manager->GameStarted; }));
    ASSERT_TRUE(w.Pump([&] {
        std::lock_guard lock(seen->mutex);
        return !seen->states.empty();
    }));
    // The extra frames give a wrongly repeated start time to arrive; without them a count of one
    // could merely mean that the second was still on its way.
    w.h.RunFrames(10);

    // Both pick the user whose session id sorts first.
    std::string bobHost, firstSession;
    for (const auto& u : found.users) {
        // Keeps the smallest session id, compared as text: of "b1" and "a9", the user with "a9"
        // becomes host whatever the order of the list. The empty string stands for no candidate
        // yet. The result is a username, which is also what HostId holds.
        if (firstSession.empty() || u.presence.sessionId < firstSession) {
            firstSession = u.presence.sessionId;
            bobHost = u.presence.username;
        }
    }
    EXPECT_EQ(manager->HostId, bobHost);
    EXPECT_EQ(manager->MatchId, bobMatch.matchId);
    EXPECT_EQ(manager->Players.size(), 2u);
    {
        std::lock_guard lock(seen->mutex);
        ASSERT_EQ(seen->states.size(), 1u) << "op 0 once";
        EXPECT_EQ(seen->states[0].opCode, 0);
        // Host tells whether the sender itself is the host. The server hands out the session ids,
        // so either value can occur, and the expectation is derived from the host worked out
        // above.
        EXPECT_EQ(nlohmann::json::parse(seen->states[0].state),
                  (nlohmann::json{{"Ready", true}, {"OwnerId", "me"}, {"Host", bobHost == "me"}}));
    }
    EXPECT_EQ(engine::Prefs::GetString(MatchCommunicationManager::kJoinPreviousRoom),
              bobMatch.matchId);
    auto closing = bob->CloseAsync();
    // The result is ignored on purpose of the flow: a close that takes longer than 5 s ends the
    // wait without failing the test.
    w.Pump([&] { return closing.IsCompleted(); }, 5s);
}

// Answers the matchmaker calls at once, or refuses them.
class QueueSocket : public MatchmakingSocket {
  public:
    // Counts refused calls too and numbers the tickets, so a first search gets "t1", a refused
    // second gets none, and the third gets "t3".
    int adds = 0;
    std::vector<std::string> removed;
    bool refuse = false;
    engine::Task<backend::MatchmakerTicket> AddMatchmakerAsync(const MatchmakingParams&) override {
        ++adds;
        // The refusal comes back as a failed task, not as an exception thrown from the call, so
        // the menu meets it when it takes the task's result.
        if (refuse)
            return engine::FromException<backend::MatchmakerTicket>(
                std::make_exception_ptr(std::runtime_error("refused")));
        backend::MatchmakerTicket t;
        t.ticket = "t" + std::to_string(adds);
        return engine::FromResult(t);
    }
    engine::Task<void> RemoveMatchmakerAsync(std::string ticket) override {
        removed.push_back(ticket);
        return engine::CompletedTask();
    }
    engine::Task<backend::Match> JoinMatchAsync(const backend::MatchmakerMatched&) override {
        return engine::FromResult(backend::Match{});
    }
    engine::Task<backend::Match> JoinMatchAsync(std::string) override {
        return engine::FromResult(backend::Match{});
    }
    engine::Task<void> SendMatchStateAsync(std::string, std::int64_t, std::string) override {
        return engine::CompletedTask();
    }
    engine::Event<const backend::MatchmakerMatched&>& ReceivedMatchmakerMatched() override {
        return matched;
    }
    engine::Event<const backend::MatchPresenceEvent&>& ReceivedMatchPresence() override {
        return presence;
    }
    engine::Event<const backend::MatchState&>& ReceivedMatchState() override { return state; }
    // The test raises this event itself to play a found match, and reads its handler count to see
    // whether the menu is listening.
    engine::Event<const backend::MatchmakerMatched&> matched;
    engine::Event<const backend::MatchPresenceEvent&> presence;
    engine::Event<const backend::MatchState&> state;
};

TEST(PeerSearchScreen, SearchesOnceCancelsOnlyARunningSearchAndLetsGoOfAFailedOne) {
    testkit::Harness h;
    RegisterPeerMatchScenes();
    engine::SceneManager::LoadScene(MatchCommunicationManager::kMainMenuScene);
    h.RunFrames(2);
    MatchmakingMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    auto socket = std::make_shared<QueueSocket>();
    // With its own socket and user name supplied, the menu can search without a logged-in session
    // or a server.
    menu->socketSource = [socket] { return socket; };
    menu->userName = [] { return std::string("me"); };

    menu->matchMakingHide();  // nothing to cancel
    h.RunFrames(2);
    EXPECT_TRUE(socket->removed.empty());
    EXPECT_FALSE(menu->IsShown());

    menu->matchMakingShowLevel1();
    // No frame runs between the two calls, so the first must already have marked the search as
    // running. A second pass would show as two adds or two handlers.
    menu->matchMakingShowLevel1();  // already searching
    h.RunFrames(2);
    EXPECT_EQ(socket->adds, 1);
    EXPECT_EQ(menu->ticket, std::optional<std::string>("t1"));
    EXPECT_TRUE(menu->IsShown());
    EXPECT_EQ(socket->matched.Count(), 1u);

    menu->matchMakingHide();
    h.RunFrames(2);
    EXPECT_EQ(socket->removed, std::vector<std::string>{"t1"});
    EXPECT_FALSE(menu->ticket.has_value());
    EXPECT_FALSE(menu->IsShown());
    // The handler has to go with the ticket; if it stayed, the next search would add another and
    // one pairing would be handled twice.
    EXPECT_EQ(socket->matched.Count(), 0u);

    // A refused start: no ticket, no handler, and a cancel has nothing to remove.
    socket->refuse = true;
    // This attempt raises adds to 2 although it yields no ticket.
    menu->matchMakingShowLevel1();
    h.RunFrames(2);
    EXPECT_FALSE(menu->ticket.has_value());
    EXPECT_EQ(socket->matched.Count(), 0u);
    menu->matchMakingHide();
    h.RunFrames(2);
    // Still the single "t1" from the earlier cancel.
    EXPECT_EQ(socket->removed.size(), 1u);
    EXPECT_TRUE(menu->IsShown()) << "nothing removed: the screen stays";

    // Found: the cancel control goes; a cancel then removes the ticket but the screen stays.
    socket->refuse = false;
    menu->matchMakingShowLevel1();
    h.RunFrames(2);
    // A new ticket shows that the refused start did not leave the menu marked as searching, which
    // would have blocked this call.
    ASSERT_TRUE(menu->ticket.has_value());
    backend::MatchmakerMatched found;
    found.matchId = "m1";
    socket->matched.Raise(found);
    h.RunFrames(2);
    EXPECT_TRUE(menu->matchFinding);
    EXPECT_FALSE(menu->canelButton->activeSelf());
    // The menu stops listening at the first pairing, so a further one could not start a second
    // match.
    EXPECT_EQ(socket->matched.Count(), 0u);
    menu->matchMakingShowLevel1();  // still counted as searching
    h.RunFrames(2);
    // Three adds in all: the first search, the refused one and the one just paired. The call above
    // added none, although its handler is already gone.
    EXPECT_EQ(socket->adds, 3);
    menu->matchMakingHide();
    h.RunFrames(2);
    // The ticket outlives the pairing, so the cancel still removes it: "t1" before, the third
    // search's ticket now.
    EXPECT_EQ(socket->removed.size(), 2u);
    EXPECT_TRUE(menu->IsShown());
}

}  // namespace
}  // namespace forest
