/*
 * Checks the Web client over real loopback sockets. Each test starts a LoopbackServer whose
 * io_context runs on its own thread, so reply functions run there while the test body stays on the
 * main thread; the recorded request heads are shared under a mutex. Table-driven cases use
 * GetBlocking and compare status, body and error text. The task test uses Web::Get and Web::Fetch
 * instead, and there the main thread has to keep draining its queue through PumpUntil, or awaiting
 * coroutines would not resume.
 */
#include "engine/Web.h"

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/MainThread.h"

namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using engine::Web;
using engine::WebRequest;
using engine::WebResponse;

// A loopback HTTP server: records each request head and answers with what reply() returns for
// it (raw bytes); nullopt keeps the connection open without answering. A greeting, when given,
// is sent as soon as a connection is accepted.
class LoopbackServer {
  public:
    using Reply = std::function<std::optional<std::string>(const std::string& head)>;

    // Port 0 lets the system pick a free port, which Url() reads back from the acceptor. The first
    // accept is queued before the thread starts, because io_.run() returns at once when it has no
    // work. The thread starts in the body, after the members it touches are constructed.
    explicit LoopbackServer(Reply reply, std::string greeting = "")
        : reply_(std::move(reply)),
          greeting_(std::move(greeting)),
          acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        Accept();
        thread_ = std::thread([this] { io_.run(); });
    }
    // stop() makes run() return even with reads or held connections pending, so join() cannot wait
    // for a client to hang up. After the join, no handler can touch the members being destroyed.
    ~LoopbackServer() {
        io_.stop();
        thread_.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + path;
    }
    // Returns a copy made under the lock, since the server thread may append while the test reads.
    std::vector<std::string> Heads() const {
        std::lock_guard lock(mutex_);
        return heads_;
    }

  private:
    struct Connection {
        explicit Connection(asio::io_context& io) : socket(io) {}
        tcp::socket socket;
        asio::streambuf in;
        // Holds the reply while async_write runs: asio::buffer only points at the bytes, so they
        // must outlive the write.
        std::string out;
    };

    void Accept() {
        // The handlers capture this shared pointer, so a connection lives as long as an operation
        // is pending on it or held_ keeps it.
        auto c = std::make_shared<Connection>(io_);
        acceptor_.async_accept(c->socket, [this, c](boost::system::error_code ec) {
            if (ec) return;
            // Written synchronously, so the greeting is out before the first read begins. A failed
            // write is not reported here; the read in Serve then meets the broken connection.
            if (!greeting_.empty()) asio::write(c->socket, asio::buffer(greeting_), ec);
            Serve(c);
            // Queues the next accept, so several clients can be connected at once.
            Accept();
        });
    }

    // Handles one request, then calls itself after the reply is written, so a connection has one
    // read or write in flight at a time. Only the head is read, which is enough for requests
    // without a body.
    void Serve(const std::shared_ptr<Connection>& c) {
        asio::async_read_until(
            c->socket, c->in, "\r\n\r\n", [this, c](boost::system::error_code ec, std::size_t n) {
                if (ec) return;
                // n counts the bytes up to and including the blank line. The buffer may already
                // hold more than that, so only the first n are copied and consumed, and the rest
                // stays for the next request.
                std::string head(
                    asio::buffers_begin(c->in.data()),
                    asio::buffers_begin(c->in.data()) + static_cast<std::ptrdiff_t>(n));
                c->in.consume(n);
                {
                    std::lock_guard lock(mutex_);
                    heads_.push_back(head);
                }
                auto reply = reply_(head);
                if (!reply) {
                    // Without this reference the connection would be destroyed with the handler
                    // and its socket closed, and the client would see a disconnect instead of
                    // silence.
                    held_.push_back(c);
                    return;
                }
                c->out = std::move(*reply);
                asio::async_write(c->socket, asio::buffer(c->out),
                                  [this, c](boost::system::error_code e2, std::size_t) {
                                      if (e2) return;
                                      Serve(c);  // keep-alive: next request
                                  });
            });
    }

    Reply reply_;
    std::string greeting_;
    asio::io_context io_;
    tcp::acceptor acceptor_;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> heads_;
    std::vector<std::shared_ptr<Connection>> held_;
};

// Content-Length is taken from the body, so binary bodies are framed correctly. Each line in extra
// must end with its own \r\n, because the next \r\n closes the head.
std::string Response(int status, const std::string& body, const std::string& extra = "") {
    return "HTTP/1.1 " + std::to_string(status) +
           " X\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra + "\r\n" + body;
}

std::string RequestLine(const std::string& head) {
    return head.substr(0, head.find("\r\n"));
}

TEST(Web, ResponsesComeBackWithStatusBodyAndHeaders) {
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end: 3 escaped bytes plus the 8 of " payload" make 11.
    const std::string binary("\x00\x01\xff payload", 11);
    LoopbackServer server([&](const std::string& head) -> std::optional<std::string> {
        // Matching is by substring, in order. The redirect target "/ok?from=moved" is caught by
        // the "/ok" branch, and "/fail" matches none and falls through to 500.
        const std::string line = RequestLine(head);
        if (line.find("/ok") != std::string::npos) {
            return Response(200, R"({"payload":"{}"})", "X-Served: yes\r\n");
        }
        if (line.find("/chunked") != std::string::npos) {
            return std::string(
                "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n");
        }
        if (line.find("/binary") != std::string::npos) return Response(200, binary);
        if (line.find("/missing") != std::string::npos) return Response(404, "no such rpc");
        if (line.find("/moved") != std::string::npos) {
            return Response(302, "", "Location: /ok?from=moved\r\n");
        }
        if (line.find("/loop") != std::string::npos)
            return Response(302, "", "Location: /loop\r\n");
        return Response(500, "");
    });

    struct Case {
        const char* path;
        int status;
        std::string body;
        bool success;
    };
    const Case cases[] = {
        {"/ok", 200, R"({"payload":"{}"})", true},
        {"/chunked", 200, "hello world", true},
        {"/binary", 200, binary, true},
        {"/missing", 404, "no such rpc", false},
        {"/fail", 500, "", false},
        {"/moved", 200, R"({"payload":"{}"})", true},
        {"/loop", 302, "", false},  // redirects stop after maxRedirects
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        WebRequest request;
        request.url = server.Url(c.path);
        request.timeoutSeconds = 5;
        const WebResponse r = Web::GetBlocking(request);
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.IsSuccess(), c.success);
        // The unfollowed 302 of "/loop" is neither a success nor an HTTP error, since only
        // statuses from 400 up count as errors.
        EXPECT_EQ(r.IsHttpError(), c.status >= 400);
        EXPECT_FALSE(r.IsNetworkError());
    }
    const WebResponse ok = Web::GetBlocking({server.Url("/ok")});
    // The server sent "X-Served", so the lookup has to ignore case; an absent header reads as an
    // empty string.
    EXPECT_EQ(ok.Header("x-served"), "yes");
    EXPECT_EQ(ok.Header("absent"), "");
    // The relative Location is resolved against the server's address, and url reports where the
    // request ended, not where it began.
    EXPECT_EQ(Web::GetBlocking({server.Url("/moved")}).url, server.Url("/ok?from=moved"));
}

TEST(Web, SendsTheRequestLineHostAndHeaders) {
    LoopbackServer server([](const std::string&) { return Response(200, "{}"); });
    WebRequest request;
    // The query must be sent but the fragment must not, as the request line below shows.
    request.url = server.Url("/v2/rpc/getServerStatus?http_key=k#fragment");
    request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    ASSERT_EQ(Web::GetBlocking(request).status, 200);
    const auto heads = server.Heads();
    ASSERT_EQ(heads.size(), 1u);
    const std::string& head = heads[0];
    EXPECT_EQ(RequestLine(head), "GET /v2/rpc/getServerStatus?http_key=k HTTP/1.1");
    // Url("") ends with the port, so cutting the fixed prefix leaves just its digits.
    const std::string port = server.Url("").substr(std::string("http://127.0.0.1:").size());
    // The leading \r\n ties the match to the start of a header line, and the Host value must
    // include the port.
    EXPECT_NE(head.find("\r\nHost: 127.0.0.1:" + port + "\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nContent-Type: application/json\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nAccept: application/json\r\n"), std::string::npos) << head;
}

TEST(Web, FailuresBeforeAResponseReportAnError) {
    LoopbackServer silent([](const std::string&) { return std::nullopt; });
    // A port held by a bound socket that does not listen: connecting there is refused, and no
    // other server can take the port meanwhile.
    asio::io_context probeIo;
    tcp::socket probe(probeIo, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const std::string refusedUrl =
        "http://127.0.0.1:" + std::to_string(probe.local_endpoint().port()) + "/";
    LoopbackServer plain([](const std::string&) { return Response(200, "plain"); });
    // A plain HTTP server answers a TLS hello with an HTTP error, not a handshake.
    LoopbackServer notTls([](const std::string&) { return std::nullopt; },
                          "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
    const std::string tlsToPlain = "https" + notTls.Url("/").substr(4);

    struct Case {
        std::string url;
        engine::WebHeaders headers;
        const char* errorPart;
    };
    const Case cases[] = {
        {silent.Url("/hang"), {}, "timed out"},
        {refusedUrl, {}, "connect"},
        {tlsToPlain, {}, "TLS"},
        {"", {}, "scheme"},
        {"ftp://127.0.0.1/file", {}, "scheme"},
        {"http://", {}, "host"},
        {"http://127.0.0.1:99999/", {}, "port"},
        {"http://user:pw@127.0.0.1/", {}, "credentials"},
        {"http://127.0.0.1/a b", {}, "invalid URL"},
        {"http://127.0.0.1/a\r\nX-Injected: 1", {}, "invalid URL"},
        {plain.Url("/"), {{"X-Bad", "v\r\nX-Injected: 1"}}, "header"},
        {plain.Url("/"), {{"Bad Name", "v"}}, "header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        WebRequest request;
        request.url = c.url;
        request.headers = c.headers;
        // Short only where the time-out is the point; the rest must fail for their own reason
        // even on a loaded machine.
        request.timeoutSeconds = std::string_view(c.errorPart) == "timed out" ? 0.3 : 10.0;
        const WebResponse r = Web::GetBlocking(request);
        // Status 0 means that no HTTP response was obtained, which keeps these failures apart from
        // 4xx and 5xx answers.
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.IsNetworkError());
        EXPECT_FALSE(r.IsHttpError());
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
    }
    // Rejected requests never reached the server.
    EXPECT_TRUE(plain.Heads().empty());
}

// Pumps the main-thread queue until done() or a real-time limit (the work is on real sockets).
bool PumpUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < limit) {
        engine::MainThread::WaitForWork(std::chrono::milliseconds(10));
        engine::MainThread::Drain();
    }
    return done();
}

// A fire-and-forget coroutine type. The body starts running inside the call, and since it does not
// suspend at the end, its frame frees itself; nobody holds a handle, so an escaping exception ends
// the process.
struct Detached {
    struct promise_type {
        Detached get_return_object() { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
};

TEST(Web, TasksCompleteOffTheMainThreadAndResumeOnIt) {
    ASSERT_TRUE(engine::MainThread::IsMainThread());
    LoopbackServer server([](const std::string& head) {
        // Echoes the path: for "GET /n3 HTTP/1.1" the space after the path is at 7, so 7 - 4 = 3
        // characters from index 4 give "/n3".
        return Response(200, RequestLine(head).substr(4, RequestLine(head).find(' ', 4) - 4));
    });

    // Many requests at once, awaited from a coroutine on the main thread.
    constexpr int kCount = 12;
    std::vector<std::string> bodies(kCount);
    std::atomic<int> resumedOnMain{0};
    std::atomic<int> finished{0};
    // The captures live in this closure, not in the coroutine frames, so it must outlive the
    // coroutines still waiting. The index is a parameter and is copied into each frame.
    auto await = [&](int i) -> Detached {
        const WebResponse r = co_await Web::Get(server.Url("/n" + std::to_string(i)));
        if (engine::MainThread::IsMainThread()) ++resumedOnMain;
        bodies[static_cast<std::size_t>(i)] = r.body;
        // Counted last, so once finished reaches kCount the bodies are all written.
        ++finished;
    };
    for (int i = 0; i < kCount; ++i) await(i);
    ASSERT_TRUE(PumpUntil([&] { return finished == kCount; }));
    EXPECT_EQ(resumedOnMain, kCount);
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(bodies[static_cast<std::size_t>(i)], "/n" + std::to_string(i));

    // A failed request still completes the task, with the error inside.
    auto failed = Web::Get("http://", {}, 1.0);
    ASSERT_TRUE(PumpUntil([&] { return failed.IsCompleted(); }));
    // Request failures travel inside the WebResponse, so awaiting code checks error instead of
    // catching an exception.
    EXPECT_FALSE(failed.IsFaulted());
    EXPECT_FALSE(failed.Result().error.empty());

    // A throwing completion handler is contained on the IO thread; later requests still work.
    std::atomic<bool> threwOnce{false};
    Web::Fetch({server.Url("/throw")}, [&](WebResponse) {
        // Set before the throw, and atomic because the handler and the waiting test run on
        // different threads.
        threwOnce = true;
        throw std::runtime_error("handler failure");
    });
    ASSERT_TRUE(PumpUntil([&] { return threwOnce.load(); }));
    auto after = Web::Get(server.Url("/after"));
    ASSERT_TRUE(PumpUntil([&] { return after.IsCompleted(); }));
    EXPECT_EQ(after.Result().body, "/after");
}

}  // namespace
