/*
 * Two loopback servers for the client tests, plus a polling wait. The HTTP one uses blocking
 * calls, with a thread for accepting and one per connection, and a mutex over what they share. The
 * WebSocket one runs its connections on a single io_context thread; calls from the test either
 * take the mutex to read or set shared data, or post work to that thread. Both destructors unblock
 * their threads before joining them.
 */
#include "Loopback.h"

#include <atomic>
#include <deque>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

namespace backendtest {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

bool Eventually(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        // Runs work queued for the main thread; without it, a predicate that depends on such a
        // callback would not turn true while this loop holds the thread.
        engine::MainThread::Drain();
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// ---- HTTP ---------------------------------------------------------------------------------

struct HttpRecorder::Impl {
    asio::io_context context;
    // Port 0 makes the system pick a free port, so servers can run side by side. The constructor
    // reads the real number back.
    tcp::acceptor acceptor{context, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)};
    // Guards handler, requests, workers and sockets.
    mutable std::mutex mutex;
    Handler handler;
    std::vector<CapturedRequest> requests;
    std::vector<std::thread> workers;
    // Shared with the workers, so the destructor can shut down a socket that a worker is blocked
    // on.
    std::vector<std::shared_ptr<tcp::socket>> sockets;
    std::thread acceptThread;
    std::atomic<bool> stopping{false};
    std::uint16_t port = 0;

    void Serve(std::shared_ptr<tcp::socket> socket) {
        // Lives across the loop because a read may take in bytes of the next request on a
        // kept-alive connection.
        beast::flat_buffer buffer;
        for (;;) {
            http::request<http::string_body> req;
            beast::error_code ec;
            http::read(*socket, buffer, req, ec);
            if (ec) return;
            CapturedRequest captured;
            captured.method = std::string(req.method_string());
            std::string target(req.target());
            auto q = target.find('?');
            captured.path = target.substr(0, q);
            // "/a?b=1" gives path "/a" and query "b=1". Without a '?', q + 1 would wrap to 0 and
            // return the whole target, hence the check.
            captured.query = q == std::string::npos ? "" : target.substr(q + 1);
            captured.authorization = std::string(req[http::field::authorization]);
            captured.contentType = std::string(req[http::field::content_type]);
            captured.body = req.body();
            // Copied under the lock and called outside it, so a slow handler does not hold up
            // other connections and may itself call SetHandler or Requests.
            Handler h;
            {
                std::lock_guard lock(mutex);
                requests.push_back(captured);
                h = handler;
            }
            CannedResponse canned = h ? h(captured) : CannedResponse{};
            http::response<http::string_body> res{static_cast<http::status>(canned.status), 11};
            res.set(http::field::content_type, canned.contentType);
            res.body() = canned.body;
            res.keep_alive(req.keep_alive());
            // Sets the length header from the body, so it must come after the body is filled in.
            res.prepare_payload();
            http::write(*socket, res, ec);
            if (ec || !req.keep_alive()) return;
        }
    }
};

HttpRecorder::HttpRecorder(Handler handler) : impl_(std::make_unique<Impl>()) {
    impl_->handler = std::move(handler);
    impl_->port = impl_->acceptor.local_endpoint().port();
    impl_->acceptThread = std::thread([impl = impl_.get()] {
        for (;;) {
            auto socket = std::make_shared<tcp::socket>(impl->context);
            beast::error_code ec;
            impl->acceptor.accept(*socket, ec);
            if (ec || impl->stopping) return;
            socket->set_option(tcp::no_delay(true), ec);
            std::lock_guard lock(impl->mutex);
            impl->sockets.push_back(socket);
            impl->workers.emplace_back([impl, socket] { impl->Serve(socket); });
        }
    });
}

HttpRecorder::~HttpRecorder() {
    // Must be set before the poke connects, or the accept thread would take the poke for a client
    // and block again.
    impl_->stopping = true;
    beast::error_code ec;
    {
        // Wakes the blocking accept, which then sees the stop flag.
        tcp::socket poke(impl_->context);
        poke.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), Port()), ec);
        // Once this thread has ended, no sockets or workers are added, so the loops below see them
        // all.
        impl_->acceptThread.join();
    }
    impl_->acceptor.close(ec);
    {
        // The shutdown ends reads that are blocked. The lock is released before the joins, since a
        // worker may need it to finish its request.
        std::lock_guard lock(impl_->mutex);
        for (auto& s : impl_->sockets) s->shutdown(tcp::socket::shutdown_both, ec);
    }
    for (auto& w : impl_->workers) w.join();
}

std::uint16_t HttpRecorder::Port() const {
    return impl_->port;
}

std::vector<CapturedRequest> HttpRecorder::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

std::size_t HttpRecorder::Connections() const {
    std::lock_guard lock(impl_->mutex);
    // Sockets stay in the list after their connection ends, so this counts connections accepted so
    // far, not open ones.
    return impl_->sockets.size();
}

void HttpRecorder::SetHandler(Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->handler = std::move(handler);
}

// ---- WebSocket --------------------------------------------------------------------------

namespace {

// One WebSocket connection. Its pending operations hold `self`, which keeps it alive, while the
// server holds only a weak_ptr. Its methods run on the io thread, so the queue and flags need no
// lock.
class WsSession : public std::enable_shared_from_this<WsSession> {
  public:
    WsSession(tcp::socket socket, ScriptedWsServer::Impl& server)
        : ws_(std::move(socket)), server_(server) {}
    void Start();
    void Send(std::string text);
    void Drop() {
        beast::error_code ec;
        // Closes the TCP connection without a WebSocket close handshake, so the client sees a lost
        // connection. Pending operations then fail and let go of the session.
        beast::get_lowest_layer(ws_).shutdown(tcp::socket::shutdown_both, ec);
        beast::get_lowest_layer(ws_).close(ec);
    }

  private:
    void Read();
    void WriteNext();
    websocket::stream<tcp::socket> ws_;
    ScriptedWsServer::Impl& server_;
    beast::flat_buffer buffer_;
    std::deque<std::string> queue_;
    bool writing_ = false;
    // Set once the handshake is done; text sent earlier waits in queue_.
    bool open_ = false;
    http::request<http::string_body> upgrade_;
};

}  // namespace

struct ScriptedWsServer::Impl {
    asio::io_context context;
    tcp::acceptor acceptor{context, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)};
    std::thread thread;
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    Script script;
    std::vector<std::string> frames;
    std::string lastTarget;
    std::vector<std::weak_ptr<WsSession>> sessions;
    std::uint16_t port = 0;

    void Accept() {
        acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
            if (ec) return;
            auto session = std::make_shared<WsSession>(std::move(socket), *this);
            {
                std::lock_guard lock(mutex);
                sessions.push_back(session);
            }
            session->Start();
            // One accept is pending at a time, and each success starts the next. Closing the
            // acceptor gives an error, which ends the chain.
            Accept();
        });
    }
};

void WsSession::Start() {
    auto self = shared_from_this();
    // The upgrade request is read separately so that its target can be recorded before the
    // handshake is answered. A connected client therefore finds LastTarget already set.
    http::async_read(ws_.next_layer(), buffer_, upgrade_,
                     [self](beast::error_code ec, std::size_t) {
                         if (ec) return;
                         {
                             std::lock_guard lock(self->server_.mutex);
                             self->server_.lastTarget = std::string(self->upgrade_.target());
                         }
                         self->ws_.async_accept(self->upgrade_, [self](beast::error_code ec) {
                             if (ec) return;
                             self->open_ = true;
                             self->Read();
                             self->WriteNext();
                         });
                     });
}

void WsSession::Read() {
    auto self = shared_from_this();
    ws_.async_read(buffer_, [self](beast::error_code ec, std::size_t) {
        if (ec) return;
        std::string text = beast::buffers_to_string(self->buffer_.data());
        // Without this the next message would be appended to the one just read.
        self->buffer_.consume(self->buffer_.size());
        ScriptedWsServer::Script script;
        {
            std::lock_guard lock(self->server_.mutex);
            // Recorded before any reply goes out, so a test that has its reply can rely on the
            // request being in Frames.
            self->server_.frames.push_back(text);
            script = self->server_.script;
        }
        self->server_.changed.notify_all();
        if (script) {
            // The script is a copy run outside the lock, so it may call back into the server.
            for (auto& reply : script(text)) self->Send(std::move(reply));
        }
        self->Read();
    });
}

void WsSession::Send(std::string text) {
    queue_.push_back(std::move(text));
    // A stream allows one write at a time, so a text that arrives during a write is only queued,
    // and WriteNext reaches it later.
    if (open_ && !writing_) WriteNext();
}

void WsSession::WriteNext() {
    if (queue_.empty()) {
        writing_ = false;
        return;
    }
    writing_ = true;
    ws_.text(true);
    auto self = shared_from_this();
    // The write uses the string's own memory, so it stays at the front until completion. Adding to
    // the back of a deque does not move it.
    ws_.async_write(asio::buffer(queue_.front()), [self](beast::error_code ec, std::size_t) {
        self->queue_.pop_front();
        if (ec) {
            self->writing_ = false;
            return;
        }
        self->WriteNext();
    });
}

ScriptedWsServer::ScriptedWsServer() : impl_(std::make_shared<Impl>()) {
    impl_->port = impl_->acceptor.local_endpoint().port();
    // Must come before the thread starts: run() returns at once when the context has no work.
    impl_->Accept();
    impl_->thread = std::thread([impl = impl_.get()] { impl->context.run(); });
}

ScriptedWsServer::~ScriptedWsServer() {
    // Closing the acceptor and every connection leaves the context without work, so its
    // thread ends once the aborted operations have completed.
    asio::post(impl_->context, [impl = impl_.get()] {
        beast::error_code ec;
        impl->acceptor.close(ec);
        std::lock_guard lock(impl->mutex);
        for (auto& weak : impl->sessions) {
            if (auto s = weak.lock()) s->Drop();
        }
        impl->sessions.clear();
    });
    impl_->thread.join();
}

std::uint16_t ScriptedWsServer::Port() const {
    return impl_->port;
}

void ScriptedWsServer::SetScript(Script script) {
    std::lock_guard lock(impl_->mutex);
    impl_->script = std::move(script);
}

void ScriptedWsServer::Push(const std::string& text) {
    // Returns before anything is sent. The text goes to connections known when the posted work
    // runs; later ones do not get it.
    asio::post(impl_->context, [impl = impl_, text] {
        std::lock_guard lock(impl->mutex);
        for (auto& weak : impl->sessions) {
            if (auto s = weak.lock()) s->Send(text);
        }
    });
}

void ScriptedWsServer::Drop() {
    asio::post(impl_->context, [impl = impl_] {
        std::vector<std::shared_ptr<WsSession>> live;
        {
            std::lock_guard lock(impl->mutex);
            for (auto& weak : impl->sessions) {
                if (auto s = weak.lock()) live.push_back(s);
            }
            // Connections() falls to 0 here, even while aborted operations still hold a session.
            // The acceptor stays open, so a client can reconnect.
            impl->sessions.clear();
        }
        for (auto& s : live) s->Drop();
    });
}

std::vector<std::string> ScriptedWsServer::Frames() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->frames;
}

std::string ScriptedWsServer::LastTarget() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->lastTarget;
}

bool ScriptedWsServer::WaitForFrames(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
    // `count` is the total since the server started, over all connections. Frames that came before
    // the call count too, so there is no race with an early arrival.
    return impl_->changed.wait_for(lock, timeout, [&] { return impl_->frames.size() >= count; });
}

std::size_t ScriptedWsServer::Connections() const {
    std::lock_guard lock(impl_->mutex);
    std::size_t n = 0;
    // A session expires when its last operation ends, so this counts live connections, including
    // those still in the handshake.
    for (auto& weak : impl_->sessions) n += weak.expired() ? 0 : 1;
    return n;
}

}  // namespace backendtest
