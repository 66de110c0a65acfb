// The peer-hosted match manager on a fixture socket: the host choice, the one start whichever of
// the join and the second presence comes last, the states held until the start, a repeated
// account, leaves, a failed join, the rejoin by id; the queue calls and the search request.
#include "match/MatchCommunicationManager.h"

#include <gtest/gtest.h>

#include <spdlog/sinks/ostream_sink.h>

#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Task.h"
#include "match/MatchmakingManager.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

// Collects the engine log as text for as long as the object lives. The sink is global, so one
// collector is used at a time, and it sees only what is logged after it is made.
class LogLines {
  public:
    LogLines() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)) {
        engine::SetLogSink(sink_);
    }
    // Detaches the sink, so that nothing logged later goes to a stream that no longer exists.
    ~LogLines() { engine::SetLogSink(nullptr); }
    std::string Text() const {
        // Flushed first, so the text includes lines the sink may still be holding.
        sink_->flush();
        return out_.str();
    }
    // Counts the places where part begins. The search resumes one character after each hit, so
    // overlapping hits count too: "aa" is found twice in "aaa".
    std::size_t Count(const std::string& part) const {
        const std::string text = Text();
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

  private:
    // The sink writes to this stream by reference, so the stream is declared first: built before
    // the sink and destroyed after it.
    std::ostringstream out_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

// One recorded message. The defaulted comparison lets a test check whole messages, and whole
// vectors of them, in one expectation.
struct Sent {
    std::string matchId;
    std::int64_t opCode;
    std::string body;
    bool operator==(const Sent&) const = default;
};

// Joins answer as told (or stay pending until Complete), sends are recorded.
class FixtureSocket : public MatchmakingSocket {
  public:
    std::vector<MatchmakingParams> added;
    std::vector<std::string> removed;
    std::vector<Sent> sent;
    std::vector<std::string> joinedById;
    // Read at the moment of each call, so a test can flip one between two calls and only the later
    // call is affected.
    bool failAdd = false, failRemove = false, failJoin = false, holdJoin = false;
    backend::Match reply;
    // Holds a value only while a held join waits for Complete.
    std::optional<engine::TaskCompletionSource<backend::Match>> pending;

    engine::Task<backend::MatchmakerTicket> AddMatchmakerAsync(
        const MatchmakingParams& params) override {
        // A refused request isn't recorded and so uses up no ticket number. The first one accepted
        // is always "ticket-1", as the number is the size of added after the push.
        if (failAdd)
            return engine::FromException<backend::MatchmakerTicket>(
                std::make_exception_ptr(std::runtime_error("matchmaker down")));
        added.push_back(params);
        backend::MatchmakerTicket t;
        t.ticket = "ticket-" + std::to_string(added.size());
        return engine::FromResult(t);
    }
    engine::Task<void> RemoveMatchmakerAsync(std::string ticket) override {
        if (failRemove)
            return engine::FromException(std::make_exception_ptr(std::runtime_error("gone")));
        removed.push_back(ticket);
        return engine::CompletedTask();
    }
    // Both overloads share Join, so the flags work alike for a fresh join and a rejoin. Only the
    // one by id records its argument, which tells the two apart.
    engine::Task<backend::Match> JoinMatchAsync(const backend::MatchmakerMatched&) override {
        return Join();
    }
    engine::Task<backend::Match> JoinMatchAsync(std::string matchId) override {
        joinedById.push_back(matchId);
        return Join();
    }
    engine::Task<void> SendMatchStateAsync(std::string matchId, std::int64_t opCode,
                                           std::string body) override {
        sent.push_back({matchId, opCode, body});
        return engine::CompletedTask();
    }
    engine::Event<const backend::MatchmakerMatched&>& ReceivedMatchmakerMatched() override {
        return matched;
    }
    engine::Event<const backend::MatchPresenceEvent&>& ReceivedMatchPresence() override {
        return presence;
    }
    engine::Event<const backend::MatchState&>& ReceivedMatchState() override { return state; }

    // Ends a held join with the reply as it stands now, not as it was when the join began. It
    // needs a join to be pending, because it dereferences the optional without a check.
    void Complete() {
        // The source is moved out and the slot emptied before the result is set, so code resumed
        // by SetResult that joins again finds the slot free.
        auto source = std::move(*pending);
        pending.reset();
        source.SetResult(reply);
    }
    std::size_t Sends(std::int64_t op) const {
        std::size_t n = 0;
        for (const auto& s : sent) n += s.opCode == op ? 1 : 0;
        return n;
    }

    engine::Event<const backend::MatchmakerMatched&> matched;
    engine::Event<const backend::MatchPresenceEvent&> presence;
    engine::Event<const backend::MatchState&> state;

  private:
    engine::Task<backend::Match> Join() {
        // A failure is checked first and therefore wins over holdJoin.
        if (failJoin)
            return engine::FromException<backend::Match>(
                std::make_exception_ptr(std::runtime_error("Match not found")));
        if (!holdJoin) return engine::FromResult(reply);
        pending.emplace();
        return pending->GetTask();
    }
};

// The session is a separate argument because the host is chosen by session, while players are told
// apart by their user name.
backend::UserPresence Presence(const std::string& name, const std::string& session) {
    backend::UserPresence p;
    p.userId = "id-" + name;
    p.sessionId = session;
    p.username = name;
    return p;
}

// A presence event for the same match id, "m1", that the fixture's join reply carries. The order
// of the two lists matters at the call: Joins({}, {rival}) is a pure leave.
backend::MatchPresenceEvent Joins(std::vector<backend::UserPresence> joins,
                                  std::vector<backend::UserPresence> leaves = {}) {
    backend::MatchPresenceEvent e;
    e.matchId = "m1";
    e.joins = std::move(joins);
    e.leaves = std::move(leaves);
    return e;
}

backend::MatchState State(std::int64_t op, const std::string& body) {
    backend::MatchState s;
    s.matchId = "m1";
    s.opCode = op;
    s.state = body;
    return s;
}

// A manager wired to the fixture socket, with the local player "me" and one rival. The harness is
// the first member, so the engine is up before the manager is created and outlives the other
// members. The links capture this, so a world must stay where it was built.
struct PeerWorld {
    testkit::Harness h;
    std::shared_ptr<FixtureSocket> socket = std::make_shared<FixtureSocket>();
    MatchCommunicationManager* manager = nullptr;
    std::vector<double> countdowns;
    std::vector<IncommingMessageState> handedOn;
    // The sessions are picked so that the rival's sorts first, which makes the local player the
    // guest in each test that joins.
    const backend::UserPresence me = Presence("me", "s-b");
    const backend::UserPresence rival = Presence("rival", "s-a");

    PeerWorld() {
        manager = engine::GameObject::Create("MatchCommunicationManager")
                      ->AddComponent<MatchCommunicationManager>();
        manager->socket = socket;
        manager->userName = [] { return std::string("me"); };
        manager->startLeaveCountdown = [this](double s) { countdowns.push_back(s); };
        manager->stateAfterStart.Add(
            [this](const IncommingMessageState& s) { handedOn.push_back(s); });
        socket->reply.matchId = "m1";
        // The frame comes after the links are set, so the manager has its socket, name and
        // countdown before its first frame.
        h.RunFrames(1);
    }
    // The local user is listed first although the rival's session sorts first, so a host taken
    // from the list order would come out wrong.
    backend::MatchmakerMatched Found() const {
        backend::MatchmakerMatched found;
        found.matchId = "m1";
        for (const auto& p : {me, rival}) {
            backend::MatchmakerUser u;
            u.presence = p;
            found.users.push_back(u);
        }
        return found;
    }
    // Raised as the socket would, on its own thread's behalf; the frames run the posted work.
    void Presences(const backend::MatchPresenceEvent& e) {
        socket->presence.Raise(e);
        h.RunFrames(2);
    }
    void Receive(const backend::MatchState& s) {
        socket->state.Raise(s);
        h.RunFrames(2);
    }
};

// What a guest sends at the start: its own name as the owner, and Host false because the rival
// hosts.
constexpr const char* kStartBody = R"({"Ready":true,"OwnerId":"me","Host":false})";

// HostId holds a user name, not the "id-" form of the user id. IsHost compares it with the current
// name at each call, so changing the name afterwards is enough to flip the answer.
TEST(PeerMatch, TheHostIsTheUserWhoseSessionSortsFirst) {
    PeerWorld w;
    auto join = w.manager->JoinMatchAsync(w.Found());
    w.h.RunFrames(2);
    EXPECT_EQ(w.manager->HostId, "rival");  // "s-a" before "s-b"
    EXPECT_FALSE(w.manager->IsHost());
    w.manager->userName = [] { return std::string("rival"); };
    EXPECT_TRUE(w.manager->IsHost());
}

// The start needs two things: the join has ended, and both players are known. Either may come
// last, and the start must follow it once. With the join last, both players arrive through
// presence events while the join is still held.
TEST(PeerMatch, StartsOnceWhicheverOfTheJoinAndTheSecondPresenceComesLast) {
    for (const bool joinLast : {false, true}) {
        SCOPED_TRACE(joinLast ? "the join last" : "the second presence last");
        PeerWorld w;
        LogLines log;
        w.socket->holdJoin = joinLast;
        // With the presence last, the reply already names the rival, so the local player's own
        // presence completes the pair. With the join last the reply names nobody, which leaves the
        // events as the only source of players.
        w.socket->reply.presences = joinLast ? std::vector<backend::UserPresence>{}
                                             : std::vector<backend::UserPresence>{w.rival};
        auto join = w.manager->JoinMatchAsync(w.Found());
        w.h.RunFrames(2);
        w.Presences(Joins({w.me}));
        if (joinLast) {
            w.Presences(Joins({w.rival}));
            // Both players are known here, but the match id only comes with the join's reply, so
            // the start has to wait for it.
            EXPECT_TRUE(w.manager->allPlayersAdded());
            EXPECT_TRUE(w.socket->sent.empty()) << "not before the join ends";
            w.socket->Complete();
        }
        w.h.RunFrames(3);
        ASSERT_TRUE(join.IsCompleted());
        ASSERT_EQ(w.socket->sent.size(), 1u);
        EXPECT_EQ(w.socket->sent[0], (Sent{"m1", 0, kStartBody}));
        EXPECT_TRUE(w.manager->GameStarted);
        EXPECT_EQ(log.Count("Starting game"), 1u);
        // The match id is kept in the preferences under this key once the match starts.
        EXPECT_EQ(engine::Prefs::GetString(MatchCommunicationManager::kJoinPreviousRoom), "m1");
        // A presence repeated later starts nothing more.
        w.Presences(Joins({w.rival, w.me}));
        EXPECT_EQ(w.socket->sent.size(), 1u);
        // A repeated presence after the start adds no third player either.
        EXPECT_EQ(w.manager->Players.size(), 2u);
    }
}

// With only the rival known, the match is joined but not started, so incoming states wait in a
// queue. The empty state with op code 6 never enters it, which leaves two. The local player's
// presence then triggers the start, and the queue is emptied in order of arrival: 5, then 7.
TEST(PeerMatch, StatesBeforeTheStartAreHandedOnInOrderAndEmptyOnesDropped) {
    PeerWorld w;
    w.socket->reply.presences = {w.rival};
    auto join = w.manager->JoinMatchAsync(w.Found());
    w.h.RunFrames(2);
    w.Receive(State(5, "first"));
    w.Receive(State(6, ""));
    w.Receive(State(7, "second"));
    ASSERT_EQ(w.manager->incommingMessages().size(), 2u);
    EXPECT_TRUE(w.handedOn.empty());
    w.Presences(Joins({w.me}));
    ASSERT_EQ(w.handedOn.size(), 2u);
    EXPECT_EQ(w.handedOn[0].opCode, 5);
    EXPECT_EQ(w.handedOn[0].message, "first");
    EXPECT_EQ(w.handedOn[1].opCode, 7);
    EXPECT_TRUE(w.manager->incommingMessages().empty());
    // After the start: handed on as they come, never queued.
    w.Receive(State(8, "later"));
    ASSERT_EQ(w.handedOn.size(), 3u);
    EXPECT_TRUE(w.manager->incommingMessages().empty());
}

// Each of these endings starts the same 60-second countdown, and starts it once. The table covers
// joins that go wrong; the block after it covers a rival who leaves a match that was joined but
// not yet started.
TEST(PeerMatch, ARepeatedAccountAFailedJoinAndLeavesEndInOneCountdown) {
    struct Case {
        const char* name;
        bool failJoin;
        std::vector<std::string> presences;  // user names in the join's reply
        const char* logged;
    } const cases[] = {
        {"the same account twice",
         false,
         {"rival", "rival"},
         "Two devices uses the same account, this is not allowed"},
        {"a failed join", true, {}, "Couldn't join match: Match not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PeerWorld w;
        LogLines log;
        w.socket->failJoin = c.failJoin;
        // Two entries named "rival" share one user name, which is what marks them as the same
        // account.
        for (const auto& name : c.presences)
            w.socket->reply.presences.push_back(Presence(name, "s-" + name));
        auto join = w.manager->JoinMatchAsync(w.Found());
        w.h.RunFrames(3);
        ASSERT_TRUE(join.IsCompleted());
        EXPECT_EQ(log.Count(c.logged), 1u) << log.Text();
        EXPECT_EQ(w.countdowns, std::vector<double>{60});
        // A repeated account counts as not joined, although the socket's own join call succeeded.
        EXPECT_FALSE(w.manager->matchJoined());
        EXPECT_TRUE(w.socket->sent.empty());
        // A failed join lets go of the socket; a failed recording keeps listening.
        w.Presences(Joins({w.me}));
        // For the repeated account the first "rival" was recorded before the second was refused,
        // so "me" makes two players. After the failed join the event reaches nobody and the list
        // stays empty.
        EXPECT_EQ(w.manager->Players.size(), c.failJoin ? 0u : 2u);
    }

    PeerWorld w;
    LogLines log;
    w.socket->reply.presences = {w.rival};
    auto join = w.manager->JoinMatchAsync(w.Found());
    w.h.RunFrames(2);
    // The same leave comes twice. The second finds the countdown running, so it only logs and adds
    // no second 60.
    w.Presences(Joins({}, {w.rival}));
    w.Presences(Joins({}, {w.rival}));
    EXPECT_EQ(w.countdowns, std::vector<double>{60});
    EXPECT_EQ(log.Count("Already leaving"), 1u);
}

// A rejoin returns to a match that is already under way, so it loads the game scene and sends a
// single request with op code 2011 in place of the start message, op code 0.
TEST(PeerMatch, ARejoinByIdAsksForTheBoardOnceTheGameSceneHasLoadedAndNeverStarts) {
    PeerWorld w;
    int loads = 0;
    engine::SceneManager::Register(40, MatchCommunicationManager::kGamePlayScene,
                                   [&loads](engine::Scene&) { ++loads; });
    engine::SceneManager::Register(41, MatchCommunicationManager::kMainMenuScene,
                                   [](engine::Scene&) {});
    LogLines log;
    // Both players are in the reply, so if no start follows, it isn't for want of a second player.
    w.socket->reply.presences = {w.rival, w.me};
    auto rejoin = w.manager->JoinMatchAsyncAgain("m1");
    // The request comes only after the scene has loaded, which takes some frames, so the wait is
    // for the message and not for a fixed number of frames.
    ASSERT_TRUE(w.h.RunUntil([&] { return !w.socket->sent.empty(); }, 2));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(w.socket->joinedById, std::vector<std::string>{"m1"});
    EXPECT_EQ(w.socket->sent, (std::vector<Sent>{{"m1", 2011, "{}"}}));
    EXPECT_EQ(log.Count("dobare vasl shod be bazi "), 1u);
    // Extra frames give a late start message the chance to appear before the count of zero is
    // checked.
    w.h.RunFrames(5);
    EXPECT_EQ(w.socket->Sends(0), 0u);
}

// Built without PeerWorld because the game scene has to be loaded before the manager is created.
// Each scene writes its own name into loaded, so the variable tells which was loaded last.
TEST(PeerMatch, AFailedRejoinFromTheGameSceneGoesBackToTheMenu) {
    testkit::Harness h;
    std::string loaded;
    engine::SceneManager::Register(
        40, MatchCommunicationManager::kGamePlayScene,
        [&loaded](engine::Scene&) { loaded = MatchCommunicationManager::kGamePlayScene; });
    engine::SceneManager::Register(
        41, MatchCommunicationManager::kMainMenuScene,
        [&loaded](engine::Scene&) { loaded = MatchCommunicationManager::kMainMenuScene; });
    engine::SceneManager::LoadScene(MatchCommunicationManager::kGamePlayScene);
    h.RunFrames(2);
    // Confirms the starting point; without it the menu at the end wouldn't prove a move from the
    // game scene.
    ASSERT_EQ(loaded, MatchCommunicationManager::kGamePlayScene);
    auto socket = std::make_shared<FixtureSocket>();
    socket->failJoin = true;
    auto* manager =
        engine::GameObject::Create("manager")->AddComponent<MatchCommunicationManager>();
    manager->socket = socket;
    h.RunFrames(1);
    LogLines log;
    auto rejoin = manager->JoinMatchAsyncAgain("m1");
    h.RunFrames(3);
    EXPECT_EQ(loaded, MatchCommunicationManager::kMainMenuScene);
    EXPECT_EQ(log.Count("Couldn't join match: Match not found"), 1u);
    EXPECT_TRUE(socket->sent.empty());
}

// A failure is reported through the result and one log line, never as an exception: nullopt for
// entering, false for leaving. The fixture's flags change between calls with no frame in between,
// so each call has to reach the socket before it returns.
TEST(MatchmakingQueue, EntersAndLeavesAndLogsEachFailure) {
    testkit::Harness h;
    auto socket = std::make_shared<FixtureSocket>();
    LogLines log;
    const MatchmakingParams params;
    // Null parameters are turned away before the socket is asked, so the next call still gets
    // "ticket-1".
    auto none = MatchmakingManager::EnterQueueAsync(socket, nullptr);
    auto ticket = MatchmakingManager::EnterQueueAsync(socket, &params);
    socket->failAdd = true;
    auto refused = MatchmakingManager::EnterQueueAsync(socket, &params);
    auto left = MatchmakingManager::LeaveQueueAsync(socket, "ticket-1");
    socket->failRemove = true;
    auto notLeft = MatchmakingManager::LeaveQueueAsync(socket, "ticket-1");
    h.RunFrames(2);
    EXPECT_EQ(none.Result(), std::nullopt);
    EXPECT_EQ(log.Count("Matchmaking params cannot be null"), 1u);
    EXPECT_EQ(ticket.Result(), std::optional<std::string>("ticket-1"));
    EXPECT_EQ(refused.Result(), std::nullopt);
    EXPECT_EQ(log.Count("An error has occured while joining the matchmaker: matchmaker down"), 1u);
    EXPECT_TRUE(left.Result());
    EXPECT_FALSE(notLeft.Result());
    EXPECT_EQ(log.Count("An exception has occured while leaving matchamaker: gone"), 1u);
}

// The minus excludes the player's own name, and the plus signs require the table and the cup.
// Characters with a meaning in the query get a backslash in front, so a:b becomes a\:b and can't
// be read as a field and a value. The expected strings double each backslash only because they are
// C++ literals, and the space at their end is part of the query.
TEST(MatchmakingQueue, TheSearchRequestExcludesTheOwnNameWithItsQuerySyntaxEscaped) {
    struct Case {
        const char* name;
        const char* userName;
        const char* query;
    } const cases[] = {
        {"plain", "sara77", "-properties.username:sara77 +properties.table:PVP +properties.cup:6 "},
        {"space", "sara 77",
         "-properties.username:sara\\ 77 +properties.table:PVP +properties.cup:6 "},
        {"colon", "a:b", "-properties.username:a\\:b +properties.table:PVP +properties.cup:6 "},
        {"plus", "+x", "-properties.username:\\+x +properties.table:PVP +properties.cup:6 "},
        {"minus", "x-y", "-properties.username:x\\-y +properties.table:PVP +properties.cup:6 "},
        {"quote", "a\"b", "-properties.username:a\\\"b +properties.table:PVP +properties.cup:6 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MatchmakingParams p = MatchmakingManager::SearchRequest("PVP", c.userName, "pf-1");
        EXPECT_EQ(p.query, c.query);
        // Equal limits of 2 mean that a match is always exactly one pair.
        EXPECT_EQ(p.minUserCount, 2);
        EXPECT_EQ(p.maxUserCount, 2);
        // The properties carry the name as it is; only the query text is escaped. The cup appears
        // in both places with the same value, 6, so that two players' searches can meet each
        // other's condition.
        EXPECT_EQ(
            p.stringProperties,
            (std::map<std::string, std::string>{
                {"table", "PVP"}, {"username", c.userName}, {"playfab", "pf-1"}, {"skin", "1"}}));
        EXPECT_EQ(p.numericProperties, (std::map<std::string, double>{{"cup", 6}}));
    }
}

}  // namespace
}  // namespace forest
