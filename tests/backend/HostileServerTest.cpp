// The client against servers that answer wrongly: replies of the wrong kind under the right cid,
// messages over the inbound cap, numbers no field can hold.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Loopback.h"
#include "backend/Client.h"
#include "backend/IoService.h"
#include "backend/Socket.h"
#include "backend/SocketError.h"
#include "backend/TransportError.h"

namespace backendtest {
namespace {

using nlohmann::json;
using namespace backend;

// Cuts the token out of the recorded connect URL: 6 is the length of "token=", and the value ends
// at the next '&'. If it is the last parameter, find gives npos and substr keeps the rest.
std::string SampleToken() {
    std::ifstream in(FOREST_TESTS_DIR "/fixtures/backend-samples/ws-connect.json");
    const std::string url = json::parse(in)["request"]["url"];
    std::string token = url.substr(url.find("token=") + 6);
    return token.substr(0, token.find('&'));
}

// Turns a task's result into a value, null for success, so one test body can check both outcomes.
// A task that does not finish throws from here instead, so a hang cannot pass for an expected
// failure.
template <class T>
std::exception_ptr Outcome(const engine::Task<T>& task) {
    if (!WaitFor(task)) throw std::runtime_error("task did not complete in time");
    try {
        task.Result();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// An exception_ptr can only be examined by rethrowing it. Another exception type, or a
// TransportError of another kind, gives false.
bool IsProtocolError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const TransportError& e) {
        return e.kind() == TransportError::Kind::Protocol;
    } catch (...) {
        return false;
    }
}

class HostileSocketServer : public ::testing::Test {
  protected:
    ScriptedWsServer server;
    // Declared after the server because it needs the server's port. Members are destroyed in
    // reverse, so the client and socket go before the server does.
    Client client{ClientOptions{"http", "127.0.0.1", server.Port(), "k"}};
    std::shared_ptr<Socket> socket;
    std::atomic<int> closed{0};

    void SetUp() override {
        SocketOptions options;
        options.keepAliveInterval = std::chrono::milliseconds(0);
        // Far past what any wait here allows: refusing a 4 MB frame takes seconds under the
        // sanitizers on a busy machine, and a request must fail by the close, not time out first.
        options.replyTimeout = std::chrono::seconds(60);
        socket = client.NewSocket(options);
        // Subscribed before connecting, so a close during the connect is counted as well.
        socket->Closed.Add([this] { ++closed; });
        Await(socket->ConnectAsync(Session::Restore(SampleToken()), true, 5, "en"));
    }

    // Every request is answered with `reply` (its message and body) under the request's cid.
    void AnswerWith(const json& reply) {
        // The script runs later on the server's own thread, so it takes `reply` by value.
        server.SetScript([reply](const std::string& frame) {
            json out = reply;
            // The cid is what ties a reply to its pending request. An empty `reply` object goes
            // out as a bare {"cid":"..."}.
            out["cid"] = json::parse(frame).value("cid", "");
            return std::vector<std::string>{out.dump()};
        });
    }
};

struct ReplyCase {
    // Becomes part of the gtest name, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    const char* request;  // which call is made
    json reply;           // what answers it
    bool succeeds;
};

class ReplyKinds : public HostileSocketServer, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyKinds, AReplyMustBeTheKindItsRequestExpects) {
    const auto& c = GetParam();
    AnswerWith(c.reply);
    // As a std::string, == compares text rather than pointers. A name that matches no branch below
    // makes no call and leaves `error` null, so a new kind of request needs its own branch.
    const std::string request = c.request;
    std::exception_ptr error;
    if (request == "match_join") {
        error = Outcome(socket->JoinMatchAsync("6d5bd9c8-0b8b-4a5b-9a3b-0d0a9c3f6a11."));
    } else if (request == "match_join_token") {
        error = Outcome(socket->JoinMatchByTokenAsync("a-token"));
    } else if (request == "channel_join") {
        error = Outcome(socket->JoinChatAsync("room", 1, false, false));
    } else if (request == "rpc") {
        error = Outcome(socket->RpcAsync("echo", ""));
    } else if (request == "match_leave") {
        error = Outcome(socket->LeaveMatchAsync("6d5bd9c8-0b8b-4a5b-9a3b-0d0a9c3f6a11."));
    } else if (request == "channel_message_send") {
        error = Outcome(socket->WriteChatMessageAsync("2...room", "{}"));
    }
    if (c.succeeds) {
        EXPECT_EQ(error, nullptr);
    } else {
        EXPECT_TRUE(IsProtocolError(error));
    }
    EXPECT_TRUE(socket->IsConnected()) << "a bad reply fails its request, not the socket";
    EXPECT_EQ(closed, 0);
}

// The JSON library reads nested pairs that start with a string as objects, giving
// {"match":{"match_id":"..."}}. It is the right answer to a join and the wrong one to an rpc or a
// leave.
const json kMatch = {{"match", {{"match_id", "6d5bd9c8-0b8b-4a5b-9a3b-0d0a9c3f6a11."}}}};

// A bare cid completes a leave but not a join, so the same reply appears with both outcomes. The
// last case has the right kind of reply, but its code of 1e300 fits no int32.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyKinds,
    ::testing::Values(
        ReplyCase{"match_answers_join", "match_join", kMatch, true},
        ReplyCase{"pong_answers_join", "match_join", {{"pong", json::object()}}, false},
        ReplyCase{
            "pong_answers_join_by_token", "match_join_token", {{"pong", json::object()}}, false},
        ReplyCase{"bare_cid_answers_join", "match_join", json::object(), false},
        ReplyCase{"rpc_answers_channel_join", "channel_join", {{"rpc", {{"id", "x"}}}}, false},
        ReplyCase{"match_answers_rpc", "rpc", kMatch, false},
        ReplyCase{"bare_cid_answers_leave", "match_leave", json::object(), true},
        ReplyCase{"match_answers_leave", "match_leave", kMatch, false},
        ReplyCase{"ack_code_past_int32",
                  "channel_message_send",
                  {{"channel_message_ack", {{"channel_id", "2...room"}, {"code", 1e300}}}},
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileSocketServer, AFrameOverTheInboundCapEndsTheConnectionAsLost) {
    AnswerWith(kMatch);
    // A join that succeeds first shows the connection works, so the later failure comes from the
    // large frame.
    Await(socket->JoinMatchAsync("6d5bd9c8-0b8b-4a5b-9a3b-0d0a9c3f6a11."));
    // With no script the server records frames but answers none, so the rpc below stays pending
    // until the connection ends.
    server.SetScript(nullptr);
    auto pending = socket->RpcAsync("never", "");
    // The filler alone is as long as the cap, so the JSON around it takes the frame past the
    // limit.
    const std::string filler(detail::kMaxInboundMessage, 'x');
    server.Push(json{{"notifications", {{"notifications", json::array()}, {"x", filler}}}}.dump());
    auto error = FailureOf<TransportError>(pending);
    EXPECT_EQ(error.kind(), TransportError::Kind::Closed);
    // The close event may come after the request has failed, so it is waited for. Exactly 1 also
    // means that it is reported once.
    ASSERT_TRUE(Eventually([&] { return closed == 1; }));
    EXPECT_FALSE(socket->IsConnected());
}

TEST(HostileRestServer, ABodyOverTheInboundCapIsRefusedBeforeItIsRead) {
    HttpRecorder server([](const CapturedRequest&) {
        return CannedResponse{
            200, "application/json",
            "{\"payload\":\"" + std::string(detail::kMaxInboundMessage, 'x') + "\"}"};
    });
    Client client(ClientOptions{"http", "127.0.0.1", server.Port(), "k"});
    auto error = FailureOf<TransportError>(client.RpcAsync(std::string("key"), "big"));
    // Protocol, where the socket test above gets Closed: here a single request is refused and no
    // lasting connection is lost.
    EXPECT_EQ(error.kind(), TransportError::Kind::Protocol);
    // The refusal leaves the client usable.
    server.SetHandler([](const CapturedRequest&) {
        return CannedResponse{200, "application/json", "{\"payload\":\"ok\"}"};
    });
    EXPECT_EQ(Await(client.RpcAsync(std::string("key"), "small")).payload, "ok");
}

}  // namespace
}  // namespace backendtest
