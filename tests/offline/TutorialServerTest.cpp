// "TutorialSet" and "TutorialCheck" over loopback against the stand-in server: the progress kept
// per account from "step1", the two statuses the server takes, a refused one logged by the
// sender, and the handlers' start status for a server set to skip the tutorial.
#include "offline/TutorialServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../core/SessionWorld.h"
#include "offline/TutorialRig.h"
#include "testkit/server/TutorialHandlers.h"

namespace forest {
namespace {

std::string CheckedStatus(sessiontest::SessionWorld& w) {
    auto& s = *w.session;
    auto task = s.Client().RpcAsync(*s.Session, "TutorialCheck", "");
    EXPECT_TRUE(w.h.RunUntil([&] { return task.IsCompleted(); }, 10));
    const auto reply = nlohmann::json::parse(task.Result().payload, nullptr, false);
    return reply.is_object() ? reply.value("status", "") : "";
}

TEST(TutorialServer, KeepsEachAccountsProgressFromStep1) {
    sessiontest::SessionWorld w;
    testkit::TutorialHandlers handlers(w.server);
    w.Login();
    ASSERT_TRUE(w.session->Session.has_value());
    EXPECT_EQ(CheckedStatus(w), "step1");
    SessionTutorialServer server;
    for (const char* status : {"step2", "finished"}) {
        w.Await(server.TutorialSet(status));
        EXPECT_EQ(CheckedStatus(w), status);
    }
}

TEST(TutorialServer, AStatusTheServerRefusesIsLoggedAndTheProgressStays) {
    sessiontest::SessionWorld w;
    testkit::TutorialHandlers handlers(w.server);
    w.Login();
    auto sink = std::make_shared<testing::LogLines>();
    engine::SetLogSink(sink);
    w.Await(SendTutorialSet(nullptr, "step3"));
    engine::SetLogSink(nullptr);
    EXPECT_TRUE(sink->Has("TutorialSet \"step3\" failed"));
    EXPECT_EQ(CheckedStatus(w), "step1");
}

TEST(TutorialServer, ANewAccountStartsFinishedWhenTheServerIsSetSo) {
    sessiontest::SessionWorld w;
    testkit::TutorialHandlers handlers(w.server, "finished");
    w.Login();
    EXPECT_EQ(CheckedStatus(w), "finished");
}

}  // namespace
}  // namespace forest
