/*
 * Exercises the hub's match traffic without a server, then its avatar helpers and sprite loading.
 * Outgoing messages pass from the hub into FakeSocket, where each send stays pending until the
 * test completes it. Incoming states are raised on the socket's event, queued by the hub and
 * handed to RecordingHub when a frame runs, so a test must run a frame before it looks at them.
 * HubTest joins these parts and finishes leftover sends after each test. The loading tests can
 * swap the sprite source for tasks that they complete in an order of their choice.
 */
#include "match/NakamaManager.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Object.h"
#include "match/MatchMessageEmoji.h"
#include "match/MatchMessageEmpty.h"
#include "match/MatchMessageMove.h"
#include "match/MatchOpCode.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

// A socket whose sends stay pending until the test completes them.
class FakeSocket : public MatchStateSocket {
  public:
    struct Sent {
        std::string matchId;
        std::int64_t opCode;
        std::string body;
        // The test's handle on this send: setting a result or an exception here ends the task that
        // the hub is waiting for.
        engine::TaskCompletionSource<void> done;
    };

    engine::Task<void> SendMatchStateAsync(std::string matchId, std::int64_t opCode,
                                           std::string body) override {
        // Thrown from the call itself and before anything is recorded, unlike a send that starts
        // and fails later through done.
        if (throwOnSend) throw std::runtime_error("socket is closed");
        // Growing the vector may move its elements, so tests index into sent afresh and hold no
        // reference across sends.
        sent.push_back({std::move(matchId), opCode, std::move(body), {}});
        return sent.back().done.GetTask();
    }
    engine::Event<const backend::MatchState&>& ReceivedMatchState() override { return received; }
    engine::Task<backend::Match> JoinMatchAsync(std::string) override {
        throw std::runtime_error("no joins here");
    }
    engine::Task<void> LeaveMatchAsync(std::string) override {
        throw std::runtime_error("no leaves here");
    }

    // A send left pending would keep its awaiting coroutine alive for good.
    void CompleteAll() {
        // Also reaches sends that a test has already completed, some of them with an exception, so
        // this relies on a second SetResult being harmless.
        for (Sent& s : sent) s.done.SetResult();
    }

    std::vector<Sent> sent;
    bool throwOnSend = false;
    engine::Event<const backend::MatchState&> received;
};

// Records what reaches the dispatcher's entry point.
class RecordingHub : public NakamaManager {
  public:
    struct Seen {
        std::int64_t opCode;
        std::string body;
        bool onMainThread;
    };
    // Replaces the hub's own dispatch, so bodies are recorded and never decoded; that is why tests
    // can send text such as "wide". The thread is noted at the moment of the call.
    void GetEvenetExecutedOnTheMainThread(const backend::MatchState& state) override {
        seen->push_back({state.opCode, state.state, engine::MainThread::IsMainThread()});
    }
    // Outlives the hub, so a test can see that nothing ran after destruction.
    std::shared_ptr<std::vector<Seen>> seen = std::make_shared<std::vector<Seen>>();
};

backend::MatchState State(std::int64_t opCode, std::string body) {
    backend::MatchState state;
    // The same id that SetUp gives the hub's current match.
    state.matchId = "m.1";
    state.opCode = opCode;
    state.state = std::move(body);
    return state;
}

// Holds no reference to the sink it installs. The destructor takes the sink out of the log while
// out_ still exists, since members are destroyed only after its body has run.
class LogCapture {
  public:
    LogCapture() { engine::SetLogSink(std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)); }
    ~LogCapture() { engine::SetLogSink(nullptr); }
    std::string text() const { return out_.str(); }

  private:
    std::ostringstream out_;
};

class HubTest : public ::testing::Test {
  protected:
    // Gives the hub both things a send needs, a socket and a current match. It may run more than
    // once in a test: each run replaces hub and socket.
    void SetUp() override {
        hub = engine::GameObject::Create("hub")->AddComponent<RecordingHub>();
        socket = std::make_shared<FakeSocket>();
        hub->SetSocket(socket);
        hub->match = backend::Match{};
        hub->match->matchId = "m.1";
        harness.RunFrames(1);
        // Kept in a list because a repeated SetUp overwrites socket, and TearDown still has to
        // complete the sends of the earlier ones.
        sockets.push_back(socket);
    }
    void TearDown() override {
        for (auto& s : sockets) s->CompleteAll();
    }

    testkit::Harness harness;
    std::vector<std::shared_ptr<FakeSocket>> sockets;
    // Not owned. It dangles once the object is destroyed and a frame has run, so tests copy seen
    // beforehand.
    RecordingHub* hub = nullptr;
    std::shared_ptr<FakeSocket> socket;
};

// ---- sends ---------------------------------------------------------------------------------

TEST_F(HubTest, SendWritesTheRecordWithA64BitOpCodeToTheCurrentMatch) {
    auto task = hub->SendMatchStateMessage(
        MatchOpCode::Move, MatchMessageMove(12, 3, std::vector<int>{10, 11, 12}, -1, 3));
    ASSERT_EQ(socket->sent.size(), 1u);
    EXPECT_EQ(socket->sent[0].matchId, "m.1");
    // The number that goes over the wire for MatchOpCode::Move.
    EXPECT_EQ(socket->sent[0].opCode, 1);
    EXPECT_EQ(socket->sent[0].body,
              R"({"Position":12,"Dice":3,"IdPos":[10,11,12],"TreeSee":-1,"Steps":3})");
    EXPECT_FALSE(task.IsCompleted()) << "the task waits for the send";

    // No frame runs between this and the check: the waiting send resumes inside SetResult and
    // finishes there.
    socket->sent[0].done.SetResult();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.Result());

    // 2^32 + 1 is 4294967297. Cut to 32 bits it would be 1 and would pass for a Move, so this
    // value shows that the full width is kept.
    hub->SendMatchStateMessage((std::int64_t{1} << 32) + 1, MatchMessageEmpty{});
    EXPECT_EQ(socket->sent.back().opCode, (std::int64_t{1} << 32) + 1);
}

TEST_F(HubTest, FailedSendIsLoggedAndReportedNotThrown) {
    // One way for a send to fail. The first three cases are arranged before the call; the last
    // starts normally and fails through its pending task when completeWithError is set.
    struct Case {
        const char* name;
        std::function<void(RecordingHub&, FakeSocket&)> arrange;
        bool completeWithError;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"no current match", [](RecordingHub& h, FakeSocket&) { h.match.reset(); }, false,
         "no current match"},
        {"no socket",
         [](RecordingHub& h, FakeSocket&) { h.SetSocket(std::shared_ptr<MatchStateSocket>()); },
         false, "no realtime socket"},
        {"send throws", [](RecordingHub&, FakeSocket& s) { s.throwOnSend = true; }, false,
         "socket is closed"},
        {"send fails later", [](RecordingHub&, FakeSocket&) {}, true, "write failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds a new hub and socket for each case, because arrange spoils the ones it is given.
        SetUp();
        c.arrange(*hub, *socket);
        // Starts after SetUp, so the text searched below comes from this case's send.
        LogCapture log;
        auto task = hub->SendMatchStateEmoji(MatchOpCode::Emoji, MatchMessageEmoji(1, 2, 0));
        if (c.completeWithError) {
            ASSERT_EQ(socket->sent.size(), 1u);
            socket->sent[0].done.SetException(
                std::make_exception_ptr(std::runtime_error("write failed")));
        }
        // All four failures must look alike to the caller: a finished task holding false, with the
        // reason found only in the log. This covers the socket that throws from the call as well.
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_FALSE(task.IsFaulted());
        EXPECT_FALSE(task.Result());
        EXPECT_NE(log.text().find(std::string("Error while sending match state: ") + c.reason),
                  std::string::npos)
            << log.text();
    }
}

TEST_F(HubTest, ChatAndMoveSentInOneFrameBothGoOutWithoutWaiting) {
    auto chat = hub->SendMatchStateEmoji(MatchOpCode::Sticker, MatchMessageEmoji(0, 4, 0));
    auto move =
        hub->SendMatchStateMessage(MatchOpCode::Move, MatchMessageMove(30, 0, std::nullopt, -1, 7));
    // Both sends have reached the socket although neither has completed, so the second does not
    // queue behind the first.
    ASSERT_EQ(socket->sent.size(), 2u);
    EXPECT_EQ(socket->sent[0].opCode, MatchOpCode::Sticker);
    EXPECT_EQ(socket->sent[1].opCode, MatchOpCode::Move);
    // Completed in reverse order to show that each task follows its own send: the move ends while
    // the chat is still pending.
    socket->sent[1].done.SetResult();
    EXPECT_TRUE(move.IsCompleted());
    EXPECT_FALSE(chat.IsCompleted());
    socket->sent[0].done.SetResult();
    EXPECT_TRUE(chat.Result());
}

TEST_F(HubTest, HubIsReachedThroughItsStaticInstanceWhileItLives) {
    EXPECT_EQ(NakamaManager::Inst.TryGet(), hub);
    engine::Object::Destroy(hub->gameObject());
    // Inst is empty as soon as Destroy returns, before any frame has run, and stays empty
    // afterwards.
    EXPECT_FALSE(NakamaManager::Inst);
    harness.RunFrames(1);
    EXPECT_FALSE(NakamaManager::Inst);
}

// ---- subscription ----------------------------------------------------------------------------

TEST_F(HubTest, HandlerIsAttachedOnceAndRemovedOnLeaveAndDestruction) {
    hub->SubscribeMatchStates();
    hub->SubscribeMatchStates();  // a rejoin
    // A second handler would deliver each state twice after a rejoin.
    EXPECT_EQ(socket->received.Count(), 1u);

    hub->UnsubscribeMatchStates();
    // Unsubscribing again must do nothing.
    hub->UnsubscribeMatchStates();
    EXPECT_EQ(socket->received.Count(), 0u);

    hub->SubscribeMatchStates();
    auto other = std::make_shared<FakeSocket>();
    hub->SetSocket(other);  // a new socket after a reconnect keeps the subscription
    EXPECT_EQ(socket->received.Count(), 0u);
    EXPECT_EQ(other->received.Count(), 1u);

    engine::Object::Destroy(hub->gameObject());
    // The handler's removal is checked only after a frame has run since Destroy.
    harness.RunFrames(1);
    EXPECT_EQ(other->received.Count(), 0u);
}

// ---- receive hand-off ----------------------------------------------------------------------

TEST_F(HubTest, StatesRaisedOnAnotherThreadRunOnTheMainThreadInArrivalOrder) {
    hub->SubscribeMatchStates();
    // Shares the list itself, so the checks read it without going through the hub.
    auto seen = hub->seen;
    std::thread io([this] {
        for (int i = 0; i < 1000; ++i) {
            // Raise runs the hub's handler right here on the io thread, so the handler may only
            // queue the state.
            socket->received.Raise(State(MatchOpCode::Rank, std::to_string(i)));
        }
        socket->received.Raise(State((std::int64_t{1} << 32) + 1, "wide"));
    });
    // Joined before the list is read, so no state can still be on its way: an empty list means
    // that all of them are waiting in the hub.
    io.join();
    EXPECT_TRUE(seen->empty()) << "nothing runs on the socket's thread";

    harness.RunFrames(1);
    // 1000 numbered states plus the "wide" one, all delivered in a single frame. Fatal on a
    // mismatch because the loop and back() depend on the size.
    ASSERT_EQ(seen->size(), 1001u);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ((*seen)[i].body, std::to_string(i));
        EXPECT_TRUE((*seen)[i].onMainThread);
    }
    EXPECT_EQ(seen->back().opCode, (std::int64_t{1} << 32) + 1);
}

TEST_F(HubTest, StatesStillQueuedWhenTheHubIsDestroyedAreDropped) {
    hub->SubscribeMatchStates();
    auto seen = hub->seen;
    // One state comes through the socket's event and the next by calling GetEvenet directly. Both
    // calls are made on the main thread, and the empty list at the end shows that even there a
    // state is queued and not run at once.
    socket->received.Raise(State(MatchOpCode::Turn, "{}"));
    hub->GetEvenet(State(MatchOpCode::Move, "{}"));
    engine::Object::Destroy(hub->gameObject());
    harness.RunFrames(2);
    EXPECT_TRUE(seen->empty());
    EXPECT_EQ(socket->received.Count(), 0u);
}

// ---- avatar helpers --------------------------------------------------------------------------

TEST(AvatarHelpers, ChacraterString) {
    // Names shorter than two units fall back to "BoyJean". The length fits a count in UTF-16
    // units: "ب" is two bytes in UTF-8 but one unit, so it falls back, while the last case is a
    // single four-byte character that takes two units and is kept.
    const struct {
        std::optional<std::string> url;
        std::string expected;
    } cases[] = {
        {std::nullopt, "BoyJean"},
        {"", "BoyJean"},
        {"G", "BoyJean"},
        {"ب", "BoyJean"},
        {"Gi", "Gi"},
        {"GirlPink", "GirlPink"},
        {"بب", "بب"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NakamaManager::ChacraterString(c.url), c.expected) << c.url.value_or("<none>");
    }
}

TEST(AvatarHelpers, ChacraterNumber) {
    // A lone digit from 0 to 5 picks a colour by position; "6", "9" and "12" fall to "Red", so a
    // longer number is not read by its first digit. Other text is searched for a colour name, with
    // case mattering: "Boy-blue" gives "Red". When two names occur, a fixed priority decides and
    // not their position: "BlueRed" and "RedBlue" both give "Red".
    const struct {
        std::optional<std::string> url;
        std::string expected;
    } cases[] = {
        {"0", "Red"},
        {"1", "Blue"},
        {"2", "Yellow"},
        {"3", "Green"},
        {"4", "Purple"},
        {"5", "Black"},
        {"6", "Red"},
        {"9", "Red"},
        {"", "Red"},
        {std::nullopt, "Red"},
        {"12", "Red"},
        {"Girl-Black", "Black"},
        {"Boy-Blue", "Blue"},
        {"BlueRed", "Red"},
        {"RedBlue", "Red"},
        {"Boy-blue", "Red"},
        {"Yellow-Green", "Yellow"},
        {"PurpleBlack", "Purple"},
        {"x", "Red"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NakamaManager::ChacraterNumber(c.url), c.expected) << c.url.value_or("<none>");
    }
}

class LoadTest : public ::testing::Test {
  protected:
    // The source is static and would outlive the test, along with references to locals that its
    // lambda captured, so it is reset after each test.
    void TearDown() override { NakamaManager::SetSpriteSource(nullptr); }

    engine::SpritePtr Sprite(const std::string& address) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->address = address;
        return sprite;
    }

    testkit::Harness harness;
};

TEST_F(LoadTest, SpriteComesFromTheCatalogueAndAnUnknownAddressClearsIt) {
    // The index holds a single sprite, which makes "NoSuchSuit" below an unknown address.
    ASSERT_TRUE(engine::AssetCatalogue::LoadIndexFromString(
        R"({"sprites":{"BoyJean":{"shape":"rectangle","label":"BoyJean"}}})", FOREST_TESTS_DIR));
    auto* image = engine::GameObject::Create("avatar")->AddComponent<engine::Image>();
    auto* renderer = engine::GameObject::Create("pawn")->AddComponent<engine::SpriteRenderer>();

    auto loaded = NakamaManager::Load(image, "BoyJean");
    auto world = NakamaManager::Load(renderer, "BoyJean");
    harness.RunFrames(2);
    ASSERT_TRUE(loaded.IsCompleted());
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->address, "BoyJean");
    ASSERT_NE(renderer->sprite(), nullptr);

    // Held by the catalogue since the first load: set before the call returns.
    auto* again = engine::GameObject::Create("again")->AddComponent<engine::Image>();
    auto cached = NakamaManager::Load(again, "BoyJean");
    // Checked without running a frame, unlike the first loads.
    EXPECT_TRUE(cached.IsCompleted());
    ASSERT_NE(again->sprite(), nullptr);
    EXPECT_EQ(again->sprite()->address, "BoyJean");

    // The image still shows "BoyJean" here, so the null afterwards proves that the unknown address
    // cleared it. The task ends without a fault.
    auto unknown = NakamaManager::Load(image, "NoSuchSuit");
    harness.RunFrames(2);
    ASSERT_TRUE(unknown.IsCompleted());
    EXPECT_FALSE(unknown.IsFaulted());
    EXPECT_EQ(image->sprite(), nullptr);
}

TEST_F(LoadTest, LastRequestWinsWhicheverLoadFinishesLast) {
    // Keyed by address; operator[] makes an entry at its first use, so the loader and the test
    // reach the same source.
    std::map<std::string, engine::TaskCompletionSource<engine::SpritePtr>> pending;
    NakamaManager::SetSpriteSource(
        [&](const std::string& address) { return pending[address].GetTask(); });
    auto* image = engine::GameObject::Create("slot")->AddComponent<engine::Image>();

    NakamaManager::Load(image, "Old");
    NakamaManager::Load(image, "New");
    // The newer request finishes first. Were the last load to finish the winner, "Old" would
    // replace "New" one line later.
    pending["New"].SetResult(Sprite("New"));
    pending["Old"].SetResult(Sprite("Old"));
    harness.RunFrames(1);
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->address, "New");

    // A later request to a failing address still wins over an earlier one that succeeds.
    NakamaManager::Load(image, "Good");
    NakamaManager::Load(image, "Missing");
    // A null sprite plays the failed load. The image held "New" until now, so null at the end
    // means the later request was applied and "Good" was dropped.
    pending["Missing"].SetResult(nullptr);
    pending["Good"].SetResult(Sprite("Good"));
    harness.RunFrames(1);
    EXPECT_EQ(image->sprite(), nullptr);

    // Loads onto different targets do not interfere.
    auto* other = engine::GameObject::Create("other")->AddComponent<engine::Image>();
    NakamaManager::Load(image, "A");
    NakamaManager::Load(other, "B");
    // B was asked for last and finishes first. With one request order shared by all targets, A
    // would then count as outdated and be lost.
    pending["B"].SetResult(Sprite("B"));
    pending["A"].SetResult(Sprite("A"));
    harness.RunFrames(1);
    EXPECT_EQ(image->sprite()->address, "A");
    EXPECT_EQ(other->sprite()->address, "B");
}

TEST_F(LoadTest, TargetDestroyedWhileLoadingKeepsTheFailureInTheTask) {
    engine::TaskCompletionSource<engine::SpritePtr> pending;
    NakamaManager::SetSpriteSource([&](const std::string&) { return pending.GetTask(); });
    auto* image = engine::GameObject::Create("gone")->AddComponent<engine::Image>();
    auto task = NakamaManager::Load(image, "A");
    // Destroyed, with a frame run, before the sprite arrives, so the load resumes when its target
    // is already gone.
    engine::Object::Destroy(image->gameObject());
    harness.RunFrames(1);
    pending.SetResult(Sprite("A"));
    harness.RunFrames(1);
    ASSERT_TRUE(task.IsCompleted());
    // Here the failure is left in the task for the caller, whereas an unknown address ends without
    // a fault.
    EXPECT_TRUE(task.IsFaulted());
}

}  // namespace
}  // namespace forest
