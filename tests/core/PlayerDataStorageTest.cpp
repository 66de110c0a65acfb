// The player record's storage reader (which never asks the server) and the developer RPC loop,
// on the stand-in server over loopback.
#include "core/PlayerDataStorage.h"

#include <gtest/gtest.h>

#include <spdlog/sinks/ostream_sink.h>

#include <atomic>
#include <memory>
#include <sstream>

#include "core/Loopback.h"
#include "core/RpcTest.h"
#include "engine/GameObject.h"

namespace forest {
namespace {

// Checks a storage reader and a repeating RPC component by counting what reaches a loopback
// server: the read must leave the request total unchanged, while each RPC start must add calls of
// its own. Log output is part of the result, so a LogLines object redirects the engine's log into
// a string for as long as it lives. It has to be created before the action whose output is wanted,
// because its destructor detaches the sink again.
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

  private:
    // Declared before the sink, which keeps a reference to this stream: members are built in
    // declaration order, so the stream has to come first.
    std::ostringstream out_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

TEST(PlayerDataStorage, AReadLogsTwoLinesYieldsNoneAndSendsNothing) {
    loopback::Loopback w;
    w.Connect();
    // Taken after connecting, so that whatever the connection itself sent does not count against
    // the read.
    const std::size_t requestsBefore = w.server.TotalRequestCount();
    auto* storage = engine::GameObject::Create("storage")->AddComponent<PlayerDataStorage>();
    EXPECT_EQ(storage->StorageCollection(), "personal");
    EXPECT_EQ(storage->WritePermission(), StorageWritePermission::OwnerWrite);
    EXPECT_EQ(storage->ReadPermission(), StorageReadPermission::PublicRead);
    EXPECT_EQ(storage->StorageKey(PlayerData{}), "player_data");

    for (const bool own : {true, false}) {
        LogLines log;
        const auto record = own ? w.Await(storage->LoadDataAsync("player_data"))
                                : w.Await(storage->LoadDataAsync("someone-else", "player_data"));
        EXPECT_FALSE(record.has_value());
        const std::string text = log.Text();
        EXPECT_NE(text.find("No PlayerData data in personal.player_data found for this user"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("Couldn't retrieve data with key player_data"), std::string::npos);
    }
    EXPECT_EQ(w.server.TotalRequestCount(), requestsBefore);
}

TEST(RpcTest, TwoStartsCallTestTwiceEveryHalfSecondAfterARelogin) {
    loopback::Loopback w;
    w.Connect();
    loopback::RpcRecord calls(w.server, "test");  // records what the server's handler gets
    auto* test = engine::GameObject::Create("rpc test")->AddComponent<RpcTest>();
    w.h.RunFrames(1);
    // The session lapses: the first call logs in again before it calls.
    w.session->Session.reset();
    test->StartRpc();
    test->StartRpc();
    ASSERT_TRUE(w.h.RunUntil([&] { return calls.Payloads().size() == 2; }, 5));
    EXPECT_TRUE(w.session->Session.has_value());
    EXPECT_EQ(nlohmann::json::parse(calls.Payloads()[0]),
              (nlohmann::json{{"table", "test-table"}}));
    const std::size_t before = calls.Payloads().size();
    // Two loops calling every 0.5 s make 2 x 2 = 4 calls in this second; the wait after it gives
    // late ones time to arrive.
    w.h.RunFor(1.0);
    ASSERT_TRUE(w.h.RunUntil([&] { return calls.Payloads().size() >= before + 4; }, 5));
}

TEST(RpcTest, AFailingCallIsLoggedAndTheLoopGoesOn) {
    loopback::Loopback w;
    w.Connect();
    std::atomic<int> calls{0};
    w.server.RegisterRpc("test", [&calls](const std::string&, const std::string&) {
        ++calls;
        return testkit::RpcReply::Error(13, "down");
    });
    auto* test = engine::GameObject::Create("rpc test")->AddComponent<RpcTest>();
    w.h.RunFrames(1);
    LogLines log;
    test->StartRpc();
    // The first reply is already an error, so reaching a third call takes a loop that carries on
    // after failing.
    EXPECT_TRUE(w.h.RunUntil([&] { return calls >= 3; }, 5));
    EXPECT_NE(log.Text().find("down"), std::string::npos) << log.Text();
}

}  // namespace
}  // namespace forest
