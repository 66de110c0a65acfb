// The hub's developer operations against the stand-in server over loopback: the "score"
// tournament made, used and removed through the RPCs and the tournament calls, the player search
// with a fixed name; the point-list reader and the connectivity line.
#include "match/NakamaManager.h"

#include <gtest/gtest.h>

#include <spdlog/sinks/ostream_sink.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/Client.h"
#include "core/Loopback.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Task.h"
#include "testkit/server/SocialHandlers.h"
#include "testkit/server/TournamentHandlers.h"

namespace forest {
namespace {

// Takes over the engine's log for as long as it lives, so a test can search what was written.
// Lines pile up over that life, and the destructor hands the log back by setting a null sink.
class LogLines {
  public:
    LogLines() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)) {
        engine::SetLogSink(sink_);
    }
    ~LogLines() { engine::SetLogSink(nullptr); }
    std::string Text() const {
        sink_->flush();
        return out_.str();
    }
    bool Has(const std::string& part) const { return Text().find(part) != std::string::npos; }

  private:
    // Declared before sink_, which keeps a reference to it: members are destroyed in reverse
    // order, so this object lets go of the sink before the stream ends.
    std::ostringstream out_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

// A loopback world with the hub added as a component on its own object. The hub exists before the
// test calls Connect.
struct DevWorld : loopback::Loopback {
    NakamaManager* hub = nullptr;
    DevWorld() {
        hub = engine::GameObject::Create("NakamaManager")->AddComponent<NakamaManager>();
        h.RunFrames(1);
    }
    // Until every call started has ended.
    void Settle() {
        // The tests drop what the hub's calls return, so the count of pending tasks is the only
        // sign that those calls have ended.
        EXPECT_TRUE(h.RunUntil([] { return engine::detail::PendingTaskCount().load() == 0; }, 10));
        h.RunFrames(2);
    }
    // Asks the server through the session's client and not through the hub, so a check on the
    // stored state does not lean on the hub's own listing. Needs Connect first, because it
    // dereferences the session.
    std::vector<backend::Tournament> Tournaments() {
        return Await(session->Client().ListTournamentsAsync(*session->Session)).tournaments;
    }
};

TEST(DeveloperOperations, CreateSendsItsTableAsTextByteForByte) {
    DevWorld w;
    w.Connect();
    loopback::RpcRecord sent(w.server, "clientrpc.create_tournament");
    LogLines log;
    w.hub->CreateTournament();
    ASSERT_TRUE(w.h.RunUntil([&] { return sent.Payloads().size() == 1; }, 10));
    // Compared as raw text because parsing would hide details: a JSON object keeps one of the two
    // "operator" keys and loses the order of the fields. The space inside "reset " is pinned as
    // well.
    EXPECT_EQ(sent.Payloads()[0],
              "{\"id\":\"score\",\"sort_order\":\"desc\",\"operator\":\"best\","
              "\"operator\":\"best\",\"duration\":86400,\"reset \":\"0 12 * * *\","
              "\"title\":\"score\",\"description\":\"score table \",\"category\":1,"
              "\"start_time\":0,\"end_time\":0,\"max_num_score\":3,\"join_required\":true}");
    w.Settle();
    EXPECT_TRUE(log.Has("Retrieved tornoment info: {}")) << log.Text();
}

TEST(DeveloperOperations, TheScoreTournamentIsMadeJoinedWrittenListedAndRemoved) {
    DevWorld w;
    testkit::TournamentHandlers rpcs(w.server);
    w.Connect();
    LogLines log;
    w.hub->CreateTournament();
    w.Settle();
    // Matches only up to the opening brace, which leaves the reply's fields open; the stored
    // values are checked through Tournaments() below.
    EXPECT_TRUE(log.Has("Retrieved tornoment info: {")) << log.Text();
    auto made = w.Tournaments();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].id, "score");
    EXPECT_EQ(made[0].description, "score table ");
    EXPECT_EQ(made[0].maxNumScore, 3);
    EXPECT_EQ(made[0].duration, 86400);

    // Each call is settled before the next one starts. The tournament is created with
    // join_required set, so the record must not be written until the join has ended.
    w.hub->ListTournaments();
    w.Settle();
    w.hub->JoinTournament();
    w.Settle();
    w.hub->WriteTournamentRecord();
    w.Settle();
    w.hub->ListTournamentRecords();
    w.Settle();
    // The start and the end of the record are matched apart, so whatever is logged between the
    // user id and the score of 100 is not pinned.
    EXPECT_TRUE(log.Has("score records: [" + w.userId)) << log.Text();
    EXPECT_TRUE(log.Has(" 100]")) << log.Text();
    // Has to come before the removal: the log is cumulative, and the failing join further down
    // adds this very phrase.
    EXPECT_FALSE(log.Has("fire-and-forget")) << log.Text();

    w.hub->DeleteTournament();
    w.Settle();
    EXPECT_TRUE(w.Tournaments().empty());
    // Removed: the calls on it now fail, in the log.
    w.hub->JoinTournament();
    w.Settle();
    EXPECT_TRUE(log.Has("fire-and-forget")) << log.Text();
    EXPECT_TRUE(log.Has("Tournament not found.")) << log.Text();
}

TEST(DeveloperOperations, TheStandInsTournamentRpcsRefuseBadPayloads) {
    DevWorld w;
    testkit::TournamentHandlers rpcs(w.server);
    w.Connect();
    struct Case {
        const char* name;
        const char* rpc;
        const char* payload;
    } const cases[] = {
        {"not JSON", "clientrpc.create_tournament", "score"},
        {"no id", "clientrpc.create_tournament", R"({"title":"x"})"},
        {"unknown order", "clientrpc.create_tournament", R"({"id":"x","sort_order":"up"})"},
        {"delete without id", "clientrpc.delete_tournament", "{}"},
        {"delete unknown", "clientrpc.delete_tournament", R"({"tournament_id":"none"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sent by the client directly, so the refusal tested is the server's and no check in the
        // hub can step in first.
        auto call = w.session->Client().RpcAsync(*w.session->Session, c.rpc, c.payload);
        ASSERT_TRUE(w.h.RunUntil([&] { return call.IsCompleted(); }, 10));
        EXPECT_TRUE(call.IsFaulted());
    }
    // A refused create must leave nothing behind, not even the case that gave a valid id "x" with
    // an unknown order.
    EXPECT_TRUE(w.Tournaments().empty());
}

// Counts the sign-ins the search makes; `fail` refuses them.
class SignInCount : public NakamaSessionManager {
  public:
    int signIns = 0;
    bool fail = false;
    engine::Task<backend::Session> RequestSession(bool device, std::string id) override {
        // Counted before the refusal, so a sign-in that fails still counts as one.
        ++signIns;
        // Leaves the call itself as an exception, not as a faulted task, because this override is
        // a plain function and not a coroutine.
        if (fail) throw std::runtime_error("sign-in refused");
        return NakamaSessionManager::RequestSession(device, std::move(id));
    }
};

TEST(DeveloperOperations, TheSearchSignsInAgainWhenTheSessionLapsedAndDropsItsFailures) {
    struct Case {
        const char* name;
        bool signInFails;
        bool searchFails;
    } const cases[] = {
        {"a fresh sign-in, then the search", false, false},
        {"a failing search", false, true},
        {"a failing sign-in", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loopback::Wire wire;
        testkit::Harness h;
        auto* session = engine::GameObject::Create("session")->AddComponent<SignInCount>();
        auto* hub = engine::GameObject::Create("NakamaManager")->AddComponent<NakamaManager>();
        h.RunFrames(1);
        wire.Connect(*session, h);
        loopback::RpcRecord search(wire.server, "sql",
                                   c.searchFails ? "not json" : R"([{"display_name":"x"}])");
        session->fail = c.signInFails;
        // Dropped after Connect, so castumRPC finds no session and has to sign in again; the flag
        // set just above decides whether that works.
        session->Session.reset();
        LogLines log;
        hub->castumRPC();
        EXPECT_TRUE(h.RunUntil([] { return engine::detail::PendingTaskCount().load() == 0; }, 10));
        h.RunFrames(2);
        EXPECT_EQ(session->signIns, 1);
        if (c.signInFails) {
            EXPECT_TRUE(search.Payloads().empty());  // no session to send it with
        } else {
            ASSERT_EQ(search.Payloads().size(), 1u);
            // Parsed before comparing, so spacing does not matter while the UTF-8 name must arrive
            // unchanged.
            EXPECT_EQ(nlohmann::json::parse(search.Payloads()[0]),
                      (nlohmann::json{{"Name", "گل رز"}}));
        }
        // True for the first case alone: there the reply is logged, while the other two give false
        // because one reply is not JSON and the other search is never sent.
        EXPECT_EQ(log.Has(R"([{"display_name":"x"}])"), !c.signInFails && !c.searchFails)
            << log.Text();
        // A failure must end inside the hub: it may not surface as an unawaited task's error, nor
        // may the bad reply be logged.
        EXPECT_FALSE(log.Has("fire-and-forget")) << log.Text();
        EXPECT_FALSE(log.Has("not json")) << log.Text();
    }
}

TEST(DeveloperOperations, TheConnectivityFlagIsLogged) {
    for (const bool available : {true, false}) {
        // A new capture for each value, so a line from the first pass cannot satisfy the second.
        // Neither message contains the other, so the two checks are independent.
        LogLines log;
        NakamaManager hub;
        hub.MyListener(available);
        EXPECT_EQ(log.Has("Internet is not Available"), !available);
        EXPECT_EQ(log.Has("Internet is Available"), available);
    }
}

struct PointsCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    const char* data;
    std::vector<engine::Vector2> points;
};

class PointList : public ::testing::TestWithParam<PointsCase> {};

TEST_P(PointList, ReadsEachEntryAsTwoNumbersOrTheOrigin) {
    const auto points = NakamaManager::DeserializeVector3Array(GetParam().data);
    // Fatal on a mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(points.size(), GetParam().points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_FLOAT_EQ(points[i].x, GetParam().points[i].x) << i;
        EXPECT_FLOAT_EQ(points[i].y, GetParam().points[i].y) << i;
    }
}

// Entries are split at '|' and numbers at single spaces; an entry that is not exactly two numbers
// becomes (0, 0) but keeps its place. "1 2||3 4" gives (1, 2), (0, 0), (3, 4), and "1  2" gives
// the origin because the second space adds an empty part. Empty text is one empty entry, hence one
// origin and not an empty list.
INSTANTIATE_TEST_SUITE_P(
    Entries, PointList,
    ::testing::Values(PointsCase{"TwoPoints", "1 2|3.5 -4", {{1, 2}, {3.5f, -4}}},
                      PointsCase{"OneNumber", "1 2|5", {{1, 2}, {0, 0}}},
                      PointsCase{"ThreeNumbers", "1 2 3", {{0, 0}}},
                      PointsCase{"Empty", "", {{0, 0}}}, PointsCase{"Letters", "a b", {{0, 0}}},
                      PointsCase{"CommaDecimal", "1,5 2", {{0, 0}}},
                      PointsCase{"HalfANumber", "1x 2|3 4", {{0, 0}, {3, 4}}},
                      PointsCase{"DoubleSpace", "1  2", {{0, 0}}},
                      PointsCase{"EmptyEntry", "1 2||3 4", {{1, 2}, {0, 0}, {3, 4}}}),
    [](const ::testing::TestParamInfo<PointsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace forest
