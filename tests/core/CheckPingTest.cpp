#include "core/CheckPing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/GameObject.h"
#include "engine/MainThread.h"
#include "engine/RtlText.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

// Every finished echo writes the read-out, a failed one its failure time; none keeps the last.
TEST(CheckPingReadOut, EveryFinishedEchoWritesTheLabel) {
    testkit::Harness h;
    auto* go = engine::GameObject::Create("ping");
    auto* label = go->AddComponent<engine::RtlText>();
    auto* ping = go->AddComponent<CheckPing>();
    ping->PingText = label;
    struct Case {
        const char* name;
        PingReply reply;
        const char* shown;
    };
    const Case cases[] = {
        {"answered", {.ok = true, .milliseconds = 12}, "PING  12ms"},
        {"failed after an answer", {}, "PING  -1ms"},
        {"answered at once", {.ok = true, .milliseconds = 0}, "PING  0ms"},
        {"failed with a time", {.ok = false, .milliseconds = 40}, "PING  -1ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ping->ping(c.reply);
        EXPECT_EQ(label->text(), c.shown);
    }
}

// The routine against a port nobody listens on: the failed echo reaches the label. The echo
// runs on a thread of its own, so the test waits in real time for its answer.
TEST(CheckPingReadOut, RoutineShowsAFailedEcho) {
    const PingReply refused = CheckPing::Echo("127.0.0.1", 1);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.milliseconds, PingReply::kFailedMilliseconds);

    testkit::Harness h;
    auto* go = engine::GameObject::Create("ping");
    auto* label = go->AddComponent<engine::RtlText>();
    auto* ping = go->AddComponent<CheckPing>();
    ping->PingText = label;
    ping->address = "127.0.0.1";
    ping->port = 1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (label->text().empty() && std::chrono::steady_clock::now() < deadline) {
        engine::MainThread::WaitForWork(std::chrono::milliseconds(50));
        h.RunFrame();
    }
    EXPECT_EQ(label->text(), "PING  -1ms");
}

}  // namespace
}  // namespace forest
