// The room counters from the server's "CountStream" reply, the labels (small counts as random
// numbers of the room's range) and the stream joins over the socket.
#include "core/StreamNakama.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Loopback.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/RtlText.h"

namespace forest {
namespace {

// Answers every draw with the range's lowest value and keeps the ranges asked for.
class LowestSource : public engine::RandomSource {
  public:
    // Kept in draw order, so a test can tell which labels were drawn and which show their real
    // count.
    std::vector<std::pair<int, int>> ranges;
    int NextInt(int min, int maxExclusive) override {
        ranges.emplace_back(min, maxExclusive);
        return min;
    }
    float NextFloat(float min, float) override { return min; }
};

// A connected loopback scene with a counter component, its three labels and the predictable random
// source.
struct Counters : loopback::Loopback {
    StreamNakama* stream = nullptr;
    std::shared_ptr<LowestSource> random = std::make_shared<LowestSource>();

    Counters() {
        stream = engine::GameObject::Create("stream")->AddComponent<StreamNakama>();
        for (auto* label : {&stream->room1text, &stream->room2text, &stream->room3text}) {
            *label = engine::GameObject::Create("room")->AddComponent<engine::RtlText>();
        }
        // The source is process-wide; the destructor takes it out again so later tests do not draw
        // from it.
        engine::Random::SetSource(random);
        h.RunFrames(1);
        Connect();
    }
    ~Counters() { engine::Random::SetSource(nullptr); }

    // Registering again replaces the earlier reply, which lets one test send a good answer and
    // then a bad one. The payload is captured by value because the handler runs after this call
    // has returned.
    void Reply(const std::string& payload) {
        server.RegisterRpc("CountStream", [payload](const std::string&, const std::string&) {
            return testkit::RpcReply::Ok(payload);
        });
    }
    std::vector<std::string> Labels() const {
        return {stream->room1text->text(), stream->room2text->text(), stream->room3text->text()};
    }
};

// Builds expected labels with the component's own formatter, so the tests check which number is
// shown, not how it is written.
std::string Room(int n) {
    return StreamNakama::RoomText(n);
}

TEST(StreamCount, CountsAndLabels) {
    struct Case {
        const char* name;
        const char* reply;
        int room1, room2, room3, event;
        std::vector<std::string> labels;
        std::vector<std::pair<int, int>> randomRanges;  // [min, max) drawn, in label order
    };
    // In the first case 5 is small, so room 1 draws from [20, 40) and shows 20, while 11 and 12
    // appear unchanged without a draw. In the second, the absent room 2 and the empty room 3 both
    // count as 0, and each draws 10 from [10, 20). Numbers and numeric texts are both accepted.
    const Case cases[] = {
        {"small first room, numeric texts, an event count",
         R"({"room1":5,"room2":"11","room3":"12","event":30})",
         5,
         11,
         12,
         30,
         {Room(20), Room(11), Room(12)},
         {{20, 40}}},
        {"eleven shows as is, a missing room stays 0",
         R"({"room1":11,"room3":"","event":"4"})",
         11,
         0,
         0,
         4,
         {Room(11), Room(10), Room(10)},
         {{10, 20}, {10, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so the 0 expected for a missing room cannot be hidden by a
        // count from the case before.
        Counters w;
        w.Reply(c.reply);
        w.Await(w.stream->Count());
        EXPECT_EQ(w.stream->room1Count, c.room1);
        EXPECT_EQ(w.stream->room2Count, c.room2);
        EXPECT_EQ(w.stream->room3Count, c.room3);
        EXPECT_EQ(w.stream->eventCount, c.event);
        EXPECT_EQ(w.Labels(), c.labels);
        EXPECT_EQ(w.random->ranges, c.randomRanges);
        EXPECT_FALSE(loopback::Loopback::Shown(w.menu->error));
    }
}

// Members are stored one at a time: "7" replaces 50, then "many" stops the reading, so 9 and 1 are
// never stored and 70 and 80 remain.
TEST(StreamCount, ANonNumericCountFailsAndKeepsEarlierOnes) {
    Counters w;
    w.Reply(R"({"room1":50,"room2":60,"room3":70,"event":80})");
    w.Await(w.stream->Count());
    const auto labels = w.Labels();
    w.Reply(R"({"room1":"7","room2":"many","room3":9,"event":1})");
    w.Await(w.stream->Count());
    EXPECT_EQ(w.stream->room1Count, 7);  // read before the bad member
    EXPECT_EQ(w.stream->room2Count, 60);
    EXPECT_EQ(w.stream->room3Count, 70);
    EXPECT_EQ(w.stream->eventCount, 80);
    // The labels are not touched by the failed reply: room 1 still shows its earlier text although
    // its count is already 7.
    EXPECT_EQ(w.Labels(), labels);
    EXPECT_TRUE(loopback::Loopback::Shown(w.menu->error));
    EXPECT_FALSE(loopback::Loopback::Shown(w.menu->loadingInMenu));
}

TEST(StreamJoin, JoinAndLeaveSendJoinStream) {
    Counters w;
    // Set up before the first send so that both payloads are recorded.
    loopback::RpcRecord joins(w.server, "joinStream");
    w.Await(w.stream->Join("room_four_player"));
    w.Await(w.stream->Leave("room_six_player"));
    // Leaving uses the same RPC as joining, with the argument sent as the room, so the two calls
    // differ only in the name they carry.
    EXPECT_EQ(joins.Payloads(), (std::vector<std::string>{R"({"room":"room_four_player"})",
                                                          R"({"room":"room_six_player"})"}));
    EXPECT_FALSE(loopback::Loopback::Shown(w.menu->error));
}

TEST(StreamJoin, AFailedSendShowsTheErrorPanel) {
    Counters w;
    w.server.RegisterRpc("joinStream", [](const std::string&, const std::string&) {
        return testkit::RpcReply::Error(13, "stream refused");
    });
    // The loading panel is put up first, so finding it hidden at the end shows that the failure
    // took it down.
    w.menu->ShowLoading();
    w.Await(w.stream->Join("room_four_player"));
    EXPECT_TRUE(loopback::Loopback::Shown(w.menu->error));
    EXPECT_FALSE(loopback::Loopback::Shown(w.menu->loadingInMenu));
}

}  // namespace
}  // namespace forest
