#include "testkit/server/StandInServer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <utility>

#include "engine/Log.h"
#include "testkit/server/StandInServerImpl.h"

namespace testkit {

using namespace standin;

namespace {

constexpr std::size_t kMaxHttpBody = 262144;

// One HTTP connection; hands a socket upgrade over to a WsSession.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    HttpSession(StandInServer::Impl& server, tcp::socket socket)
        : server_(server),
          stream_(std::move(socket)),
          delayTimer_(stream_.get_executor()),
          idleTimer_(stream_.get_executor()) {}

    void Start() { Read(); }

  private:
    // A kept connection waits for its next request at most the idle time; once bytes arrive, the
    // whole request (headers and body) must come within the read time.
    void AwaitNext() {
        if (buffer_.size() > 0) return Read();
        stream_.expires_never();
        idleTimer_.expires_after(server_.opts.idleTimeout);
        idleTimer_.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec) self->Shut();
        });
        stream_.socket().async_wait(tcp::socket::wait_read,
                                    [self = shared_from_this()](beast::error_code ec) {
                                        self->idleTimer_.cancel();
                                        if (ec) return self->Shut();
                                        self->Read();
                                    });
    }

    void Read() {
        parser_.emplace();
        parser_->body_limit(kMaxHttpBody);
        stream_.expires_after(server_.opts.readTimeout);
        http::async_read(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void Shut() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.socket().close(ignored);
    }

    // Ends our side, then reads what the peer still sends until it closes (or the read time
    // passes): closing with unread bytes would reset the connection and lose the reply.
    void Linger() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.expires_after(server_.opts.readTimeout);
        buffer_.consume(buffer_.size());
        stream_.async_read_some(buffer_.prepare(16384),
                                [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                    if (ec) return self->Shut();
                                    self->Linger();
                                });
    }

    void OnRead(beast::error_code ec) {
        if (ec) {
            if (ec == http::error::body_limit) {
                Reply(HttpResponse{400, "application/json",
                                   R"({"code":3,"message":"http: request body too large"})"},
                      false);
                return;
            }
            if (ec == http::error::header_limit) {
                Reply(HttpResponse{431, "text/plain; charset=utf-8",
                                   "431 Request Header Fields Too Large"},
                      false);
                return;
            }
            // Time-outs land here too: an idle or half-sent request is closed without a reply.
            Shut();
            return;
        }
        stream_.expires_never();
        auto req = parser_->release();
        HttpRequest r;
        r.method = std::string(req.method_string());
        const std::string target(req.target());
        const auto q = target.find('?');
        const std::string rawPath = target.substr(0, q);
        r.path = PercentDecode(rawPath, false);
        if (q != std::string::npos) r.query = ParseQuery(std::string_view(target).substr(q + 1));
        {
            std::string_view rest(rawPath);
            while (!rest.empty()) {
                if (rest.front() == '/') {
                    rest.remove_prefix(1);
                    continue;
                }
                const auto slash = rest.find('/');
                r.segments.push_back(PercentDecode(rest.substr(0, slash), false));
                rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
            }
        }
        r.authorization = std::string(req[http::field::authorization]);
        r.contentType = std::string(req[http::field::content_type]);
        r.body = req.body();
        const bool keepAlive = req.keep_alive();

        // Text the server keeps or echoes must be UTF-8; anything else is refused up front.
        bool utf8 = IsValidUtf8(r.path) && IsValidUtf8(r.body);
        for (const auto& [k, v] : r.query) utf8 = utf8 && IsValidUtf8(k) && IsValidUtf8(v);
        if (!utf8) {
            Reply(HttpResponse{400, "application/json",
                               R"({"code":3,"message":"Request contains invalid UTF-8."})"},
                  keepAlive);
            return;
        }

        if (websocket::is_upgrade(req)) {
            std::string userId, lang;
            bool online = false;
            HttpResponse check = server_.CheckUpgrade(r, userId, online, lang);
            if (check.status != 101) {
                Reply(std::move(check), false);
                return;
            }
            auto ws = std::make_shared<WsSession>(server_, stream_.release_socket());
            {
                std::lock_guard lock(server_.mu);
                const Account* a = server_.FindAccount(userId);
                ws->presence = StandInPresence{userId, NewUuid(), a ? a->username : ""};
                ws->presenceJson = Dump(server_.PresenceJson(ws->presence));
                ws->appearOnline = online;
                ws->lang = lang;
            }
            ws->Start(std::move(req));
            return;
        }
        HttpResponse res;
        try {
            res = server_.HandleHttp(r);
        } catch (const std::exception& e) {
            engine::log().error("stand-in server: {} {} failed: {}", r.method, r.path, e.what());
            res =
                HttpResponse{500, "application/json", R"({"code":13,"message":"Internal error"})"};
        }
        Reply(std::move(res), keepAlive);
    }

    void Reply(HttpResponse res, bool keepAlive) {
        auto msg = std::make_shared<http::response<http::string_body>>();
        msg->version(11);
        msg->result(static_cast<http::status>(res.status));
        msg->set(http::field::content_type, res.contentType);
        msg->body() = std::move(res.body);
        msg->keep_alive(keepAlive);
        msg->prepare_payload();
        const std::chrono::milliseconds delay(
            std::max<std::int64_t>(server_.replyDelayMs.load(), res.delayMs));
        auto write = [self = shared_from_this(), msg, keepAlive] {
            http::async_write(self->stream_, *msg,
                              [self, msg, keepAlive](beast::error_code ec, std::size_t) {
                                  if (ec) return self->Shut();
                                  if (!keepAlive) return self->Linger();
                                  self->AwaitNext();
                              });
        };
        if (!res.holdKey.empty()) {
            // Goes out when the test releases it: the release cancels the wait on this thread.
            delayTimer_.expires_at(asio::steady_timer::time_point::max());
            delayTimer_.async_wait([write](beast::error_code) { write(); });
            std::lock_guard lock(server_.heldMu);
            server_.heldReplies[res.holdKey].push_back([weak = weak_from_this()] {
                if (auto self = weak.lock())
                    asio::post(self->stream_.get_executor(),
                               [self] { self->delayTimer_.cancel(); });
            });
        } else if (delay.count() > 0) {
            delayTimer_.expires_after(delay);
            delayTimer_.async_wait([write](beast::error_code) { write(); });
        } else {
            write();
        }
    }

    StandInServer::Impl& server_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    asio::steady_timer delayTimer_;
    asio::steady_timer idleTimer_;
};

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// WsSession

namespace standin {

WsSession::WsSession(StandInServer::Impl& server, tcp::socket socket)
    : server_(server),
      ws_(std::move(socket)),
      keepAliveTimer_(ws_.get_executor()),
      closeTimer_(ws_.get_executor()) {}

void WsSession::Start(http::request<http::string_body> upgrade) {
    beast::get_lowest_layer(ws_).expires_never();
    websocket::stream_base::timeout t{};
    t.handshake_timeout = std::chrono::seconds(2);
    t.idle_timeout = websocket::stream_base::none();
    t.keep_alive_pings = false;
    ws_.set_option(t);
    ws_.read_message_max(server_.opts.maxMessageSize);
    ws_.auto_fragment(false);
    ws_.control_callback([this](websocket::frame_type kind, beast::string_view) {
        if (kind == websocket::frame_type::pong) OnLife();
    });
    auto req = std::make_shared<http::request<http::string_body>>(std::move(upgrade));
    // Registered before the 101 goes out, so a push sent as soon as the client sees its connect
    // complete finds the socket; frames wait in the queue until the handshake is done.
    server_.OnSocketOpen(shared_from_this());
    ws_.async_accept(*req, [self = shared_from_this(), req](beast::error_code ec) {
        if (ec) {
            self->TearDown();
            return;
        }
        self->open_ = true;
        self->OnLife();
        self->ReadNext();
        if (!self->writing_) self->WriteNext();
    });
}

void WsSession::Send(std::string text) {
    Send(std::make_shared<const std::string>(std::move(text)));
}

void WsSession::Send(std::shared_ptr<const std::string> text) {
    // Takes no lock: the relay calls this under its shard lock.
    const std::chrono::milliseconds delay(server_.replyDelayMs.load());
    auto self = shared_from_this();
    if (delay.count() > 0) {
        auto timer = std::make_shared<asio::steady_timer>(ws_.get_executor(), delay);
        timer->async_wait([self, timer, t = std::move(text)](beast::error_code) mutable {
            self->Enqueue(Out{Out::Text, std::move(t)});
        });
        return;
    }
    asio::post(ws_.get_executor(), [self, t = std::move(text)]() mutable {
        self->Enqueue(Out{Out::Text, std::move(t)});
    });
}

void WsSession::Close(websocket::close_code code) {
    asio::post(ws_.get_executor(), [self = shared_from_this(), code] {
        self->Enqueue(Out{Out::CloseFrame, {}, code});
    });
}

void WsSession::Drop() {
    asio::post(ws_.get_executor(), [self = shared_from_this()] { self->TearDown(); });
}

void WsSession::SendPingNow() {
    asio::post(ws_.get_executor(), [self = shared_from_this()] {
        self->Enqueue(Out{Out::Ping, {}});
    });
}

void WsSession::Enqueue(Out out) {
    if (torn_ || closing_) return;
    if (out.kind == Out::DropNow) {
        TearDown();
        return;
    }
    if (out.kind == Out::Text && queue_.size() >= server_.opts.outgoingQueueSize) {
        // A member that does not read must not make the server hold its backlog.
        engine::log().warn("stand-in server: outgoing queue of session {} full, dropped",
                           presence.sessionId);
        TearDown();
        return;
    }
    queue_.push_back(std::move(out));
    if (!writing_ && open_) WriteNext();
}

void WsSession::WriteNext() {
    if (torn_ || queue_.empty()) {
        writing_ = false;
        return;
    }
    writing_ = true;
    Out out = std::move(queue_.front());
    queue_.pop_front();
    auto self = shared_from_this();
    switch (out.kind) {
        case Out::Text:
            ws_.text(true);
            ws_.async_write(asio::buffer(*out.text),
                            [self, text = out.text](beast::error_code ec, std::size_t) {
                                if (ec) {
                                    self->TearDown();
                                    return;
                                }
                                self->WriteNext();
                            });
            break;
        case Out::Ping:
            ws_.async_ping({}, [self](beast::error_code ec) {
                if (ec) {
                    self->TearDown();
                    return;
                }
                self->WriteNext();
            });
            break;
        case Out::CloseFrame:
            closing_ = true;
            queue_.clear();
            closeTimer_.expires_after(std::chrono::seconds(1));
            closeTimer_.async_wait([self](beast::error_code ec) {
                if (!ec) self->TearDown();
            });
            ws_.async_close(websocket::close_reason(out.code),
                            [self](beast::error_code) { self->TearDown(); });
            break;
        case Out::DropNow:
            TearDown();
            break;
    }
}

void WsSession::ReadNext() {
    if (torn_ || closing_) return;
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
        self->OnRead(ec);
    });
}

void WsSession::OnRead(beast::error_code ec) {
    if (ec) {
        // An over-limit message has already been answered with close 1009 by the stream.
        TearDown();
        return;
    }
    if (closing_ || torn_) return;
    if (++messagesSinceLife_ >= 20) OnLife();
    if (ws_.got_binary()) {
        buffer_.consume(buffer_.size());
        Enqueue(Out{Out::CloseFrame, {}, websocket::close_code::none});
        return;
    }
    std::string text = beast::buffers_to_string(buffer_.data());
    buffer_.consume(buffer_.size());
    if (!server_.OnSocketText(shared_from_this(), text)) {
        Enqueue(Out{Out::CloseFrame, {}, websocket::close_code::none});
        return;
    }
    ReadNext();
}

void WsSession::OnLife() {
    lastLife_ = std::chrono::steady_clock::now();
    pinged_ = false;
    messagesSinceLife_ = 0;
    ArmKeepAlive(lastLife_ + server_.opts.pingPeriod);
}

void WsSession::ArmKeepAlive(std::chrono::steady_clock::time_point at) {
    const std::uint64_t gen = ++keepAliveGen_;
    keepAliveTimer_.expires_at(at);
    keepAliveTimer_.async_wait([self = shared_from_this(), gen](beast::error_code ec) {
        if (ec || gen != self->keepAliveGen_ || self->torn_) return;
        self->OnKeepAlive();
    });
}

void WsSession::OnKeepAlive() {
    const auto now = std::chrono::steady_clock::now();
    if (!server_.keepAlive) {
        OnLife();
        return;
    }
    if (now >= lastLife_ + server_.opts.pongWait) {
        Enqueue(Out{Out::CloseFrame, {}, websocket::close_code::none});
        return;
    }
    if (!pinged_) {
        pinged_ = true;
        Enqueue(Out{Out::Ping, {}});
    }
    ArmKeepAlive(lastLife_ + server_.opts.pongWait);
}

void WsSession::TearDown() {
    if (torn_) return;
    torn_ = true;
    finished = true;
    queue_.clear();
    ++keepAliveGen_;
    beast::error_code ignored;
    keepAliveTimer_.cancel();
    closeTimer_.cancel();
    auto& sock = beast::get_lowest_layer(ws_).socket();
    sock.shutdown(tcp::socket::shutdown_both, ignored);
    sock.close(ignored);
    server_.OnSocketClosed(shared_from_this());
}

}  // namespace standin

// ---------------------------------------------------------------------------------------------
// Impl: network and shared helpers

namespace {

std::vector<std::unique_ptr<asio::io_context>> MakeContexts(int count) {
    std::vector<std::unique_ptr<asio::io_context>> out;
    for (int i = 0; i < std::max(1, count); ++i)
        out.push_back(std::make_unique<asio::io_context>(1));
    return out;
}

}  // namespace

StandInServer::Impl::Impl(Options o)
    : opts(std::move(o)),
      contexts(MakeContexts(opts.ioThreads)),
      ioc(*contexts.front()),
      listenStrand(asio::make_strand(ioc)),
      acceptRetry(listenStrand) {
    tokenKey = RandomBytes(32);
    refreshKey = RandomBytes(32);
    for (auto& c : contexts) {
        work.push_back(asio::make_work_guard(*c));
        // Makes the context's reactor (its epoll, wake-up and timer descriptors) now: made by
        // the first connection accepted onto it, it would throw out of the accept path when
        // descriptors have run out, and accepting would stop.
        asio::steady_timer reactor(*c);
    }
    port = opts.port;
    Listen();
    for (auto& c : contexts) {
        ioThreads.emplace_back([this, &context = *c] {
            for (;;) {
                try {
                    context.run();
                    break;
                } catch (const std::exception& e) {
                    engine::log().error("stand-in server: {}", e.what());
                }
            }
        });
    }
}

StandInServer::Impl::~Impl() {
    StopAll();
}

asio::io_context& StandInServer::Impl::NextContext() {
    return *contexts[nextContext++ % contexts.size()];
}

// Listener members run on listenStrand (or before the IO threads start).
void StandInServer::Impl::Listen() {
    auto acc = std::make_unique<tcp::acceptor>(listenStrand);
    const tcp::endpoint ep(asio::ip::make_address(opts.host), port);
    acc->open(ep.protocol());
    acc->set_option(asio::socket_base::reuse_address(true));
    acc->bind(ep);
    acc->listen(asio::socket_base::max_listen_connections);
    port = acc->local_endpoint().port();
    acceptor = std::move(acc);
    acceptBackoff = std::chrono::milliseconds(0);
    Accept();
}

void StandInServer::Impl::Accept() {
    tcp::acceptor* acc = acceptor.get();
    acc->async_accept(NextContext(), [this, acc](beast::error_code ec, tcp::socket s) {
        if (acceptor.get() != acc || !acc->is_open()) return;  // closed listener
        if (ec) {
            // Out of descriptors or memory, a connection reset before it was taken: the
            // listener stays, and tries again after a pause that grows while errors repeat.
            acceptBackoff = std::min<std::chrono::milliseconds>(
                std::max<std::chrono::milliseconds>(acceptBackoff * 2,
                                                    std::chrono::milliseconds(5)),
                std::chrono::milliseconds(1000));
            engine::log().warn("stand-in server: accept failed ({}), retrying in {} ms",
                               ec.message(), acceptBackoff.count());
            {
                std::lock_guard lock(mu);
                ++acceptErrors;
            }
            changed.notify_all();
            acceptRetry.expires_after(acceptBackoff);
            acceptRetry.async_wait([this, acc](beast::error_code waitEc) {
                if (!waitEc && acceptor.get() == acc && acc->is_open()) Accept();
            });
            return;
        }
        acceptBackoff = std::chrono::milliseconds(0);
        // Small frames go out at once, as the real server sends them, not held for an ack.
        beast::error_code ignored;
        s.set_option(tcp::no_delay(true), ignored);
        std::make_shared<HttpSession>(*this, std::move(s))->Start();
        Accept();
    });
}

void StandInServer::Impl::CloseListener() {
    if (!acceptor) return;
    beast::error_code ignored;
    acceptor->close(ignored);
    acceptRetry.cancel();
    // The pending accept completes with an error and finds no listener to continue on.
    auto closed = std::shared_ptr<tcp::acceptor>(std::move(acceptor));
    asio::post(listenStrand, [closed] {});
}

void StandInServer::Impl::StopAll() {
    {
        std::lock_guard lock(mu);
        if (stopped) return;
        stopped = true;
    }
    std::promise<void> done;
    asio::post(listenStrand, [this, &done] {
        if (acceptor) {
            beast::error_code ignored;
            acceptor->close(ignored);
        }
        acceptRetry.cancel();
        std::vector<WsSessionPtr> all;
        {
            std::lock_guard lock(mu);
            for (auto& [id, s] : sockets) all.push_back(s);
        }
        for (auto& s : all) s->Drop();
        done.set_value();
    });
    done.get_future().wait_for(std::chrono::seconds(2));
    work.clear();
    for (auto& c : contexts) c->stop();
    for (auto& t : ioThreads) {
        if (t.joinable()) t.join();
    }
    std::lock_guard lock(mu);
    for (auto& [id, s] : sockets) s->listed = false;
    sockets.clear();
    for (auto& shard : relay) {
        std::lock_guard routes(shard.mu);
        shard.routes.clear();
    }
    acceptor.reset();
}

std::int64_t StandInServer::Impl::Now() const {
    const auto now = std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count() +
           clockOffset;
}

std::string StandInServer::Impl::IssueSession(const Account& a, const json& vars, bool refresh) {
    json claims = {{"uid", a.id}, {"usn", a.username}};
    if (vars.is_object() && !vars.empty()) claims["vrs"] = vars;
    const auto lifetime = refresh ? opts.refreshTokenLifetime : opts.tokenLifetime;
    claims["exp"] = Now() + lifetime.count();
    return SignToken(claims, refresh ? refreshKey : tokenKey);
}

std::optional<json> StandInServer::Impl::CheckSessionToken(const std::string& token) {
    if (token.empty()) return std::nullopt;
    auto claims = VerifyToken(token, tokenKey);
    if (!claims || revoked.count(TokenSignature(token))) return std::nullopt;
    const auto& exp = (*claims)["exp"];
    if (!exp.is_number_integer() || exp.get<std::int64_t>() <= Now()) return std::nullopt;
    const auto& uid = (*claims)["uid"];
    if (!uid.is_string() || !FindAccount(uid.get<std::string>())) return std::nullopt;
    return claims;
}

Account* StandInServer::Impl::FindAccount(const std::string& id) {
    const auto it = accounts.find(id);
    return it == accounts.end() ? nullptr : &it->second;
}

Account* StandInServer::Impl::FindAccountByUsername(const std::string& name) {
    const auto it = usernameOwners.find(ToLower(name));
    return it == usernameOwners.end() ? nullptr : FindAccount(it->second);
}

bool StandInServer::Impl::Online(const std::string& userId) const {
    for (const auto& [id, s] : sockets) {
        if (s->presence.userId == userId && s->appearOnline) return true;
    }
    return false;
}

json StandInServer::Impl::UserJson(const Account& a, bool withEdgeCount) {
    json u = json::object();
    u["id"] = a.id;
    u["username"] = a.username;
    if (!a.displayName.empty()) u["display_name"] = a.displayName;
    if (!a.avatarUrl.empty()) u["avatar_url"] = a.avatarUrl;
    if (!a.langTag.empty()) u["lang_tag"] = a.langTag;
    if (!a.location.empty()) u["location"] = a.location;
    if (!a.timezone.empty()) u["timezone"] = a.timezone;
    u["metadata"] = a.metadata;
    if (Online(a.id)) u["online"] = true;
    int edges = 0;
    if (const auto it = friends.find(a.id); it != friends.end()) {
        for (const auto& [other, e] : it->second) {
            if (e.state != 3) ++edges;
        }
    }
    if (edges > 0 && withEdgeCount) u["edge_count"] = edges;
    u["create_time"] = Rfc3339(a.createTime);
    u["update_time"] = Rfc3339(a.updateTime);
    return u;
}

json StandInServer::Impl::PresenceJson(const StandInPresence& p) const {
    return json{{"user_id", p.userId}, {"session_id", p.sessionId}, {"username", p.username}};
}

void StandInServer::Impl::Push(const WsSessionPtr& s, const json& msg) {
    if (s) s->Send(Dump(msg));
}

void StandInServer::Impl::PushToUser(const std::string& userId, const json& msg) {
    const std::string text = Dump(msg);
    for (auto& s : SessionsOf(userId)) s->Send(text);
}

std::vector<StandInServer::Impl::WsSessionPtr> StandInServer::Impl::SessionsOf(
    const std::string& userId) const {
    std::vector<WsSessionPtr> out;
    for (const auto& [id, s] : sockets) {
        if (userId.empty() || s->presence.userId == userId) out.push_back(s);
    }
    return out;
}

StandInServer::Impl::WsSessionPtr StandInServer::Impl::SessionById(
    const std::string& sessionId) const {
    const auto it = sockets.find(sessionId);
    return it == sockets.end() ? nullptr : it->second;
}

std::string StandInServer::Impl::AddNotification(const std::string& userId, int code,
                                                 const std::string& subject,
                                                 const std::string& content, bool persistent,
                                                 const std::string& senderId) {
    Notification n;
    n.id = NewUuid();
    n.userId = userId;
    n.subject = subject;
    n.content = content;
    n.code = code;
    n.senderId = senderId;
    n.createTime = Now();
    n.persistent = persistent;
    n.seq = ++notificationSeq;
    if (persistent) notifications.push_back(n);
    json j = {{"id", n.id}, {"subject", n.subject}, {"content", n.content}, {"code", n.code}};
    if (!n.senderId.empty()) j["sender_id"] = n.senderId;
    j["create_time"] = Rfc3339(n.createTime);
    if (n.persistent) j["persistent"] = true;
    PushToUser(userId, json{{"notifications", {{"notifications", json::array({j})}}}});
    return n.id;
}

void StandInServer::Impl::NotifyMatchPresence(const MatchPresenceChange& change) {
    std::function<void(const MatchPresenceChange&)> cb;
    {
        std::lock_guard lock(mu);
        cb = onMatchPresence;
    }
    if (cb) {
        try {
            std::lock_guard hooks(hookMu);
            cb(change);
        } catch (const std::exception& e) {
            engine::log().error("stand-in server: match presence hook threw: {}", e.what());
        }
    }
}

void StandInServer::Impl::NotifyMatchState(const MatchStateIn& state) {
    std::function<void(const MatchStateIn&)> cb;
    {
        std::lock_guard lock(mu);
        cb = onMatchState;
    }
    if (cb) {
        try {
            std::lock_guard hooks(hookMu);
            cb(state);
        } catch (const std::exception& e) {
            engine::log().error("stand-in server: match state hook threw: {}", e.what());
        }
    }
}

void StandInServer::Impl::LeaveMatch(Match& m, const StandInPresence& p, bool notifyHandler) {
    const auto it = std::find_if(m.members.begin(), m.members.end(),
                                 [&](const auto& x) { return x.sessionId == p.sessionId; });
    if (it == m.members.end()) return;
    m.members.erase(it);
    SyncRelay(m.id);
    const json ev = {
        {"match_presence_event", {{"match_id", m.id}, {"leaves", json::array({PresenceJson(p)})}}}};
    for (const auto& other : m.members) Push(SessionById(other.sessionId), ev);
    changed.notify_all();
    if (notifyHandler && m.authoritative) {
        const MatchPresenceChange change{m.id, p, false};
        asio::post(ioc, [this, change] { NotifyMatchPresence(change); });
    }
}

void StandInServer::Impl::PushMatchState(const std::string& matchId, const StandInPresence* sender,
                                         std::int64_t opCode, const std::string& data,
                                         const std::vector<std::string>& targetUserIds) {
    const auto it = matches.find(matchId);
    if (it == matches.end() || it->second.ended) return;
    json md = {{"match_id", matchId}};
    if (sender) md["presence"] = PresenceJson(*sender);
    if (opCode != 0) md["op_code"] = std::to_string(opCode);
    if (!data.empty()) md["data"] = Base64Encode(data);
    md["reliable"] = true;
    const std::string text = Dump(json{{"match_data", md}});
    for (const auto& m : it->second.members) {
        if (!targetUserIds.empty() && std::find(targetUserIds.begin(), targetUserIds.end(),
                                                m.userId) == targetUserIds.end()) {
            continue;
        }
        if (auto s = SessionById(m.sessionId)) s->Send(text);
    }
}

// ---------------------------------------------------------------------------------------------
// Public API

StandInServer::StandInServer() : StandInServer(Options{}) {}

StandInServer::StandInServer(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {
    if (!impl_->opts.dataDir.empty()) LoadDataSet(impl_->opts.dataDir);
}

StandInServer::~StandInServer() {
    impl_->StopAll();
}

std::uint16_t StandInServer::Port() const {
    return impl_->port;
}
const std::string& StandInServer::Host() const {
    return impl_->opts.host;
}
const StandInServer::Options& StandInServer::options() const {
    return impl_->opts;
}
void StandInServer::Stop() {
    impl_->StopAll();
}

void StandInServer::SetTokenLifetime(std::chrono::seconds lifetime) {
    std::lock_guard lock(impl_->mu);
    impl_->opts.tokenLifetime = lifetime;
}

void StandInServer::SetRefreshTokenLifetime(std::chrono::seconds lifetime) {
    std::lock_guard lock(impl_->mu);
    impl_->opts.refreshTokenLifetime = lifetime;
}

void StandInServer::AdvanceClock(std::chrono::seconds by) {
    std::lock_guard lock(impl_->mu);
    impl_->clockOffset += by.count();
}

std::int64_t StandInServer::NowUnix() const {
    std::lock_guard lock(impl_->mu);
    return impl_->Now();
}

void StandInServer::SimulateRestart() {
    std::lock_guard lock(impl_->mu);
    impl_->tokenKey = RandomBytes(32);
    impl_->refreshKey = RandomBytes(32);
    impl_->revoked.clear();
    for (auto& [id, s] : impl_->sockets) s->Drop();
    for (auto& [id, m] : impl_->matches) {
        m.ended = true;
        impl_->SyncRelay(id);
    }
}

std::string StandInServer::CreateDeviceAccount(const std::string& deviceId,
                                               const std::string& username) {
    std::lock_guard lock(impl_->mu);
    if (const auto it = impl_->deviceOwners.find(deviceId); it != impl_->deviceOwners.end()) {
        return it->second;
    }
    Account a;
    a.id = NewUuid();
    a.username = username.empty() ? "user_" + HexOf(RandomBytes(5)) : username;
    a.devices.push_back(deviceId);
    a.createTime = a.updateTime = impl_->Now();
    impl_->deviceOwners[deviceId] = a.id;
    impl_->usernameOwners[ToLower(a.username)] = a.id;
    const std::string id = a.id;
    impl_->SeedAccount(a);
    impl_->accounts[id] = std::move(a);
    return id;
}

std::string StandInServer::IssueToken(const std::string& userId) {
    std::lock_guard lock(impl_->mu);
    const Account* a = impl_->FindAccount(userId);
    return a ? impl_->IssueSession(*a, json::object(), false) : std::string{};
}

std::string StandInServer::UserIdByUsername(const std::string& username) const {
    std::lock_guard lock(impl_->mu);
    const Account* a = impl_->FindAccountByUsername(username);
    return a ? a->id : std::string{};
}

std::string StandInServer::UsernameOf(const std::string& userId) const {
    std::lock_guard lock(impl_->mu);
    const Account* a = impl_->FindAccount(userId);
    return a ? a->username : std::string{};
}

bool StandInServer::IsOnline(const std::string& userId) const {
    std::lock_guard lock(impl_->mu);
    return impl_->Online(userId);
}

void StandInServer::SetWallet(const std::string& userId, const std::string& walletJson) {
    std::lock_guard lock(impl_->mu);
    if (Account* a = impl_->FindAccount(userId)) a->wallet = walletJson;
}

std::string StandInServer::WalletOf(const std::string& userId) const {
    std::lock_guard lock(impl_->mu);
    const Account* a = impl_->FindAccount(userId);
    return a ? a->wallet : std::string{};
}

void StandInServer::SetUsernamePolicy(std::function<std::string(const std::string&)> policy) {
    std::lock_guard lock(impl_->mu);
    impl_->usernamePolicy = std::move(policy);
}

std::string StandInServer::Impl::UsernameRefusal(const std::string& name) const {
    return usernamePolicy ? usernamePolicy(name) : std::string{};
}

void StandInServer::SetMetadata(const std::string& userId, const std::string& metadataJson) {
    std::lock_guard lock(impl_->mu);
    if (Account* a = impl_->FindAccount(userId)) a->metadata = metadataJson;
}

std::string StandInServer::MetadataOf(const std::string& userId) const {
    std::lock_guard lock(impl_->mu);
    const Account* a = impl_->FindAccount(userId);
    return a ? a->metadata : std::string{};
}

std::size_t StandInServer::AccountCount() const {
    std::lock_guard lock(impl_->mu);
    return impl_->accounts.size();
}

void StandInServer::RegisterRpc(const std::string& id, RpcHandler handler) {
    std::lock_guard lock(impl_->mu);
    impl_->rpcs[ToLower(id)] = std::move(handler);
}

void StandInServer::UnregisterRpc(const std::string& id) {
    std::lock_guard lock(impl_->mu);
    impl_->rpcs.erase(ToLower(id));
}

std::size_t StandInServer::LoadDataSet(const std::string& dir) {
    namespace fs = std::filesystem;
    const fs::path rpcDir = fs::path(dir) / "rpc";
    std::error_code ec;
    if (!fs::is_directory(rpcDir, ec)) {
        engine::log().warn("stand-in server: no RPC data in {}", rpcDir.string());
        return 0;
    }
    const fs::path seedFile = fs::path(dir) / "account.json";
    if (fs::is_regular_file(seedFile, ec)) {
        auto seed = json::parse(ReadFile(seedFile), nullptr, false);
        if (seed.is_object()) {
            std::lock_guard lock(impl_->mu);
            impl_->accountSeed = std::move(seed);
        } else {
            engine::log().warn("stand-in server: {} is not a JSON object, skipped",
                               seedFile.string());
        }
    }
    std::size_t loaded = 0;
    for (const auto& entry : fs::directory_iterator(rpcDir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string text = ReadFile(entry.path());
        auto parsed = json::parse(text, nullptr, false);
        if (parsed.is_discarded()) {
            engine::log().warn("stand-in server: {} is not JSON, skipped",
                               entry.path().filename().string());
            continue;
        }
        RpcHandler reply;
        if (text.find("\"$now") != std::string::npos) {
            Impl* impl = impl_.get();
            reply = [impl, parsed = std::move(parsed)](const std::string&, const std::string&) {
                return RpcReply::Ok(ResolveTimes(parsed, impl->Now() * 1000).dump());
            };
        } else {
            reply = [payload = parsed.dump()](const std::string&, const std::string&) {
                return RpcReply::Ok(payload);
            };
        }
        std::lock_guard lock(impl_->mu);
        const std::string id = ToLower(entry.path().stem().string());
        if (impl_->rpcs.count(id)) continue;  // a handler registered by a test wins
        impl_->rpcs[id] = std::move(reply);
        ++loaded;
    }
    return loaded;
}

void StandInServer::Impl::SeedAccount(Account& account) {
    if (!accountSeed.is_object()) return;
    if (const auto w = accountSeed.find("wallet"); w != accountSeed.end() && w->is_object())
        account.wallet = w->dump();
    if (const auto m = accountSeed.find("metadata"); m != accountSeed.end() && m->is_object())
        account.metadata = m->dump();
    const auto st = accountSeed.find("storage");
    if (st == accountSeed.end() || !st->is_object()) return;
    const auto now = Now();
    for (const auto& [collection, objects] : st->items()) {
        if (!objects.is_object()) continue;
        for (const auto& [key, value] : objects.items()) {
            auto& o = storage[account.id + "\n" + collection + "\n" + key];
            o.collection = collection;
            o.key = key;
            o.userId = account.id;
            o.value = value.dump();
            o.version = HexOf(HmacSha256("version", o.value)).substr(0, 32);
            o.createTime = o.updateTime = now;
        }
    }
}

void StandInServer::WriteStorageObject(const std::string& userId, const std::string& collection,
                                       const std::string& key, const std::string& valueJson,
                                       int permissionRead, int permissionWrite) {
    std::lock_guard lock(impl_->mu);
    auto& o = impl_->storage[userId + "\n" + collection + "\n" + key];
    const auto now = impl_->Now();
    if (o.createTime == 0) o.createTime = now;
    o.collection = collection;
    o.key = key;
    o.userId = userId;
    o.value = valueJson;
    o.version = HexOf(HmacSha256("version", valueJson)).substr(0, 32);
    o.permissionRead = permissionRead;
    o.permissionWrite = permissionWrite;
    o.updateTime = now;
}

std::vector<std::pair<std::string, std::string>> StandInServer::ListStorageObjects(
    const std::string& userId, const std::string& collection) const {
    std::lock_guard lock(impl_->mu);
    std::vector<std::pair<std::string, std::string>> out;
    const std::string prefix = userId + "\n" + collection + "\n";
    for (auto it = impl_->storage.lower_bound(prefix);
         it != impl_->storage.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
        out.emplace_back(it->second.key, it->second.value);
    return out;
}

std::optional<std::string> StandInServer::ReadStorageObject(const std::string& userId,
                                                            const std::string& collection,
                                                            const std::string& key) const {
    std::lock_guard lock(impl_->mu);
    const auto it = impl_->storage.find(userId + "\n" + collection + "\n" + key);
    if (it == impl_->storage.end()) return std::nullopt;
    return it->second.value;
}

std::string StandInServer::SendNotification(const std::string& userId, int code,
                                            const std::string& subject,
                                            const std::string& contentJson, bool persistent,
                                            const std::string& senderId) {
    std::lock_guard lock(impl_->mu);
    return impl_->AddNotification(userId, code, subject, contentJson, persistent, senderId);
}

std::vector<std::string> StandInServer::PartyMemberIds(const std::string& partyId) const {
    std::lock_guard lock(impl_->mu);
    std::vector<std::string> ids;
    const auto it = impl_->parties.find(partyId);
    if (it == impl_->parties.end()) return ids;
    for (const auto& m : it->second.members) ids.push_back(m.userId);
    return ids;
}

std::string StandInServer::PartyLeaderId(const std::string& partyId) const {
    std::lock_guard lock(impl_->mu);
    const auto it = impl_->parties.find(partyId);
    return it == impl_->parties.end() ? std::string{} : it->second.leader.userId;
}

int StandInServer::FriendStateOf(const std::string& userId, const std::string& otherId) const {
    std::lock_guard lock(impl_->mu);
    const auto mine = impl_->friends.find(userId);
    if (mine == impl_->friends.end()) return -1;
    const auto edge = mine->second.find(otherId);
    return edge == mine->second.end() ? -1 : edge->second.state;
}

void StandInServer::CreateLeaderboard(const std::string& id, int sortOrder, int op) {
    std::lock_guard lock(impl_->mu);
    auto& b = impl_->boards[id];
    b.id = id;
    b.sortOrder = sortOrder;
    b.op = op;
    b.createTime = impl_->Now();
}

void StandInServer::SetLeaderboardReset(const std::string& id, const std::string& schedule,
                                        std::int64_t nextResetUnix) {
    std::lock_guard lock(impl_->mu);
    const auto it = impl_->boards.find(id);
    if (it == impl_->boards.end()) return;
    it->second.reset = schedule;
    it->second.resetAt = nextResetUnix;
}

void StandInServer::WriteLeaderboardRecord(const std::string& boardId, const std::string& ownerId,
                                           std::int64_t score, std::int64_t subscore,
                                           const std::string& metadataJson) {
    std::lock_guard lock(impl_->mu);
    const auto it = impl_->boards.find(boardId);
    if (it == impl_->boards.end()) return;
    auto& r = it->second.records[ownerId];
    const auto now = impl_->Now();
    if (r.createTime != 0 && !Live(it->second, r, now)) r = Record{};
    if (r.createTime == 0) r.createTime = now;
    r.ownerId = ownerId;
    const Account* a = impl_->FindAccount(ownerId);
    r.username = a ? a->username : "";
    r.score = score;
    r.subscore = subscore;
    r.numScore += 1;
    r.metadata = metadataJson;
    r.updateTime = now;
}

void StandInServer::AddLeaderboardScore(const std::string& boardId, const std::string& ownerId,
                                        std::int64_t delta) {
    std::lock_guard lock(impl_->mu);
    const auto it = impl_->boards.find(boardId);
    if (it == impl_->boards.end()) return;
    auto& r = it->second.records[ownerId];
    const auto now = impl_->Now();
    if (r.createTime != 0 && !Live(it->second, r, now)) r = Record{};
    if (r.createTime == 0) r.createTime = now;
    r.ownerId = ownerId;
    const Account* a = impl_->FindAccount(ownerId);
    r.username = a ? a->username : "";
    r.score += delta;
    r.numScore += 1;
    r.updateTime = now;
}

void StandInServer::CreateTournament(const TournamentSetup& setup) {
    std::lock_guard lock(impl_->mu);
    auto& b = impl_->boards[setup.id];
    b.id = setup.id;
    b.sortOrder = setup.sortOrder;
    b.op = 1;
    b.tournament = true;
    b.setup = setup;
    b.createTime = impl_->Now();
}

bool StandInServer::DeleteTournament(const std::string& id) {
    std::lock_guard lock(impl_->mu);
    const auto it = impl_->boards.find(id);
    if (it == impl_->boards.end() || !it->second.tournament) return false;
    impl_->boards.erase(it);
    return true;
}

std::string StandInServer::CreateGroup(const std::string& creatorId, const std::string& name,
                                       bool open, int maxCount) {
    std::lock_guard lock(impl_->mu);
    Group g;
    g.id = NewUuid();
    g.creatorId = creatorId;
    g.name = name;
    g.open = open;
    g.maxCount = maxCount;
    g.createTime = g.updateTime = impl_->Now();
    g.members.push_back(GroupMember{creatorId, 0});
    const std::string id = g.id;
    impl_->groups[id] = std::move(g);
    return id;
}

std::string StandInServer::CreateAuthoritativeMatch(const std::string& label) {
    std::lock_guard lock(impl_->mu);
    Match m;
    m.id = NewUuid() + "." + impl_->opts.nodeName;
    m.authoritative = true;
    m.label = label;
    const std::string id = m.id;
    impl_->matches[id] = std::move(m);
    impl_->SyncRelay(id);
    return id;
}

void StandInServer::SetMatchJoinHandler(const std::string& matchId, MatchJoinHandler handler) {
    std::lock_guard lock(impl_->mu);
    if (const auto it = impl_->matches.find(matchId); it != impl_->matches.end()) {
        it->second.joinHandler = std::move(handler);
    }
}

void StandInServer::OnMatchState(std::function<void(const MatchStateIn&)> callback) {
    std::lock_guard lock(impl_->mu);
    impl_->onMatchState = std::move(callback);
}

void StandInServer::OnMatchPresence(std::function<void(const MatchPresenceChange&)> callback) {
    std::lock_guard lock(impl_->mu);
    impl_->onMatchPresence = std::move(callback);
}

std::vector<MatchStateIn> StandInServer::MatchStates(const std::string& matchId) const {
    std::lock_guard lock(impl_->mu);
    const auto it = impl_->matches.find(matchId);
    return it == impl_->matches.end() ? std::vector<MatchStateIn>{} : it->second.states;
}

bool StandInServer::WaitForMatchStates(const std::string& matchId, std::size_t count,
                                       std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mu);
    return impl_->changed.wait_for(lock, timeout, [&] {
        const auto it = impl_->matches.find(matchId);
        return it != impl_->matches.end() && it->second.states.size() >= count;
    });
}

std::vector<StandInPresence> StandInServer::MatchMembers(const std::string& matchId) const {
    std::lock_guard lock(impl_->mu);
    const auto it = impl_->matches.find(matchId);
    return it == impl_->matches.end() ? std::vector<StandInPresence>{} : it->second.members;
}

bool StandInServer::WaitForMatchMembers(const std::string& matchId, std::size_t count,
                                        std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mu);
    return impl_->changed.wait_for(lock, timeout, [&] {
        const auto it = impl_->matches.find(matchId);
        return it != impl_->matches.end() && it->second.members.size() >= count;
    });
}

void StandInServer::SendMatchState(const std::string& matchId, std::int64_t opCode,
                                   const std::string& data,
                                   const std::vector<std::string>& targetUserIds) {
    std::lock_guard lock(impl_->mu);
    impl_->PushMatchState(matchId, nullptr, opCode, data, targetUserIds);
}

void StandInServer::SendMatchStateAs(const std::string& matchId, const std::string& senderUserId,
                                     std::int64_t opCode, const std::string& data,
                                     const std::vector<std::string>& targetUserIds) {
    std::lock_guard lock(impl_->mu);
    const auto it = impl_->matches.find(matchId);
    if (it == impl_->matches.end()) return;
    StandInPresence sender;
    bool found = false;
    for (const auto& m : it->second.members) {
        if (m.userId == senderUserId) {
            sender = m;
            found = true;
            break;
        }
    }
    impl_->PushMatchState(matchId, found ? &sender : nullptr, opCode, data, targetUserIds);
}

void StandInServer::EndMatch(const std::string& matchId) {
    std::lock_guard lock(impl_->mu);
    if (const auto it = impl_->matches.find(matchId); it != impl_->matches.end()) {
        it->second.ended = true;
        it->second.members.clear();
        impl_->SyncRelay(matchId);
    }
}

void StandInServer::FailMatch(const std::string& matchId) {
    std::lock_guard lock(impl_->mu);
    const auto it = impl_->matches.find(matchId);
    if (it == impl_->matches.end()) return;
    it->second.ended = true;
    for (const auto& m : it->second.members) {
        if (auto s = impl_->SessionById(m.sessionId)) s->Close();
    }
    it->second.members.clear();
    impl_->SyncRelay(matchId);
}

void StandInServer::DropConnections() {
    DropConnections(std::string{});
}

void StandInServer::DropConnections(const std::string& userId) {
    std::lock_guard lock(impl_->mu);
    for (auto& s : impl_->SessionsOf(userId)) s->Drop();
}

std::size_t StandInServer::ConnectionCount() const {
    std::lock_guard lock(impl_->mu);
    return impl_->sockets.size();
}

std::size_t StandInServer::ConnectionCount(const std::string& userId) const {
    std::lock_guard lock(impl_->mu);
    return impl_->SessionsOf(userId).size();
}

bool StandInServer::WaitForConnections(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mu);
    return impl_->changed.wait_for(lock, timeout, [&] { return impl_->sockets.size() == count; });
}

void StandInServer::SetRpcDelays(const std::string& id,
                                 std::vector<std::chrono::milliseconds> delays) {
    std::lock_guard lock(impl_->mu);
    impl_->rpcDelays[ToLower(id)] = {delays.begin(), delays.end()};
}

void StandInServer::HoldRpcReplies(const std::string& id, int count) {
    std::lock_guard lock(impl_->mu);
    impl_->rpcHolds[ToLower(id)] = count;
}

std::size_t StandInServer::HeldRpcReplies(const std::string& id) const {
    std::lock_guard lock(impl_->heldMu);
    const auto it = impl_->heldReplies.find(ToLower(id));
    return it == impl_->heldReplies.end() ? 0 : it->second.size();
}

bool StandInServer::ReleaseRpcReply(const std::string& id, std::size_t index) {
    std::function<void()> release;
    {
        std::lock_guard lock(impl_->heldMu);
        auto it = impl_->heldReplies.find(ToLower(id));
        if (it == impl_->heldReplies.end() || index >= it->second.size() || !it->second[index])
            return false;
        release = std::exchange(it->second[index], nullptr);
    }
    release();
    return true;
}

std::vector<StandInServer::UserSummary> StandInServer::Users() const {
    std::lock_guard lock(impl_->mu);
    std::vector<UserSummary> users;
    for (const auto& [id, a] : impl_->accounts) users.push_back({a.id, a.username, a.displayName});
    return users;
}

std::string StandInServer::CreateDeviceAccountWithId(const std::string& userId,
                                                     const std::string& deviceId,
                                                     const std::string& username) {
    std::lock_guard lock(impl_->mu);
    if (impl_->accounts.count(userId)) return userId;
    if (impl_->deviceOwners.count(deviceId) || impl_->FindAccountByUsername(username)) return "";
    Account a;
    a.id = userId;
    a.username = username;
    a.displayName = username;
    a.devices.push_back(deviceId);
    a.createTime = a.updateTime = impl_->Now();
    impl_->deviceOwners[deviceId] = a.id;
    impl_->usernameOwners[ToLower(a.username)] = a.id;
    impl_->accounts[userId] = std::move(a);
    return userId;
}

void StandInServer::SetDisplayName(const std::string& userId, const std::string& displayName) {
    std::lock_guard lock(impl_->mu);
    if (auto it = impl_->accounts.find(userId); it != impl_->accounts.end())
        it->second.displayName = displayName;
}

void StandInServer::SetReplyDelay(std::chrono::milliseconds delay) {
    impl_->replyDelayMs = delay.count();
}

void StandInServer::RefuseConnects(RefuseMode mode) {
    RefuseMode before;
    {
        std::lock_guard lock(impl_->mu);
        if (impl_->stopped) return;
        before = impl_->refuse;
        impl_->refuse = mode;
    }
    const bool close = mode == RefuseMode::CloseListener && before != RefuseMode::CloseListener;
    const bool reopen = mode != RefuseMode::CloseListener && before == RefuseMode::CloseListener;
    if (!close && !reopen) return;
    // The listener belongs to the IO thread; wait so that the change holds once this returns.
    std::promise<void> done;
    asio::post(impl_->listenStrand, [this, close, &done] {
        try {
            if (close) {
                impl_->CloseListener();
            } else {
                impl_->Listen();
            }
        } catch (const std::exception& e) {
            engine::log().error("stand-in server: cannot listen again: {}", e.what());
        }
        done.set_value();
    });
    done.get_future().wait();
}

void StandInServer::SendMalformedFrame(const std::string& userId) {
    SendRawText(userId, R"({"match_data":{"match_id":)");
}

void StandInServer::SendRawText(const std::string& userId, const std::string& text) {
    std::lock_guard lock(impl_->mu);
    for (auto& s : impl_->SessionsOf(userId)) s->Send(text);
}

void StandInServer::SetKeepAliveEnabled(bool enabled) {
    impl_->keepAlive = enabled;
}

void StandInServer::ServeFiles(const std::string& segment, const std::string& folder) {
    std::lock_guard lock(impl_->mu);
    impl_->fileMounts[segment] = folder;
}

void StandInServer::DelayFile(const std::string& name, std::chrono::milliseconds delay) {
    std::lock_guard lock(impl_->mu);
    impl_->fileDelays[name] = delay.count();
}

std::size_t StandInServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(impl_->mu);
    const auto it = impl_->requestCounts.find(path);
    return it == impl_->requestCounts.end() ? 0 : it->second;
}

std::size_t StandInServer::TotalRequestCount() const {
    std::lock_guard lock(impl_->mu);
    return impl_->totalRequests;
}

std::size_t StandInServer::SocketMessageCount(const std::string& message) const {
    if (message == "match_data_send") return impl_->dataSendCount;
    std::lock_guard lock(impl_->countsMu);
    const auto it = impl_->socketCounts.find(message);
    return it == impl_->socketCounts.end() ? 0 : it->second;
}

std::size_t StandInServer::MatchCount() const {
    std::lock_guard lock(impl_->mu);
    return impl_->matches.size();
}

std::size_t StandInServer::AcceptErrorCount() const {
    std::lock_guard lock(impl_->mu);
    return impl_->acceptErrors;
}

bool StandInServer::WaitForAcceptErrors(std::size_t count,
                                        std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mu);
    return impl_->changed.wait_for(lock, timeout, [&] { return impl_->acceptErrors >= count; });
}

void StandInServer::ResetCounters() {
    std::lock_guard lock(impl_->mu);
    impl_->requestCounts.clear();
    impl_->totalRequests = 0;
    std::lock_guard counts(impl_->countsMu);
    impl_->socketCounts.clear();
    impl_->dataSendCount = 0;
}

}  // namespace testkit
