#include "backend/Socket.h"

#include <deque>
#include <functional>
#include <variant>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <nlohmann/json.hpp>

#include "backend/ApiError.h"
#include "backend/Encoding.h"
#include "backend/HeldMatchEvents.h"
#include "backend/IoService.h"
#include "backend/JsonRead.h"
#include "backend/SocketError.h"
#include "backend/TransportError.h"
#include "engine/Log.h"
#include "engine/Settings.h"

namespace backend {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

std::string Dump(const json& j) {
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

json PresenceJson(const UserPresence& p) {
    return json{{"user_id", p.userId}, {"session_id", p.sessionId}, {"username", p.username}};
}

json StringMapJson(const std::map<std::string, std::string>& values) {
    json out = json::object();
    for (const auto& [k, v] : values) out[k] = v;
    return out;
}

std::exception_ptr NotConnected() {
    return std::make_exception_ptr(SocketError(SocketError::kLocal, "Socket is not connected"));
}

std::exception_ptr ClosedError() {
    return std::make_exception_ptr(TransportError(TransportError::Kind::Closed, "Socket closed"));
}

}  // namespace

// One WebSocket connection. Lives on the IO thread; every member below runs there.
class Socket::Connection : public std::enable_shared_from_this<Connection> {
  public:
    using Reply = std::function<void(std::exception_ptr, const json&)>;
    using Done = std::function<void(std::exception_ptr)>;

    Connection(std::weak_ptr<Socket> owner, asio::io_context& context, SocketOptions options)
        : context_(context),
          owner_(std::move(owner)),
          options_(options),
          held_(options.heldStateTimeout),
          writeTimer_(context),
          keepAliveTimer_(context),
          releaseTimer_(context) {}
    virtual ~Connection() = default;

    void Start(std::string host, std::string port, std::string target,
               std::chrono::milliseconds timeout, Done done) {
        DoConnect(std::move(host), std::move(port), std::move(target), timeout,
                  [self = shared_from_this(), done = std::move(done)](std::exception_ptr error) {
                      if (self->phase_ == Phase::Ended) {
                          done(error ? error : ClosedError());
                          return;
                      }
                      if (error) {
                          self->phase_ = Phase::Ended;
                          done(error);
                          return;
                      }
                      self->phase_ = Phase::Open;
                      done(nullptr);
                      if (self->phase_ != Phase::Open) return;
                      self->ReadNext();
                      self->ArmKeepAlive();
                  });
    }

    // A request whose reply carries `cid` under the message key `replyKey` (empty: a reply with
    // no message). join: the match a join asks for, whose early events are held.
    void SendRequest(const std::string& cid, std::string text, std::string replyKey,
                     std::optional<MatchJoinTarget> join, Reply reply) {
        if (phase_ != Phase::Open) {
            reply(phase_ == Phase::Connecting ? NotConnected() : ClosedError(), json());
            return;
        }
        auto pending = std::make_unique<Pending>(context_);
        pending->reply = std::move(reply);
        pending->replyKey = std::move(replyKey);
        pending->join = std::move(join);
        if (pending->join) held_.BeginJoin(*pending->join);
        if (options_.replyTimeout.count() > 0) {
            pending->timer.expires_after(options_.replyTimeout);
            pending->timer.async_wait([weak = weak_from_this(), cid](beast::error_code ec) {
                auto self = weak.lock();
                if (ec || !self) return;
                self->FailPending(cid, std::make_exception_ptr(TransportError(
                                           TransportError::Kind::Timeout, "Reply timed out")));
            });
        }
        pending_[cid] = std::move(pending);
        Write(std::move(text), [weak = weak_from_this(), cid](std::exception_ptr error) {
            auto self = weak.lock();
            if (self && error) self->FailPending(cid, error);
        });
    }

    void SendOneWay(std::string text, Done written) {
        if (phase_ != Phase::Open) {
            written(phase_ == Phase::Connecting ? NotConnected() : ClosedError());
            return;
        }
        Write(std::move(text), std::move(written));
    }

    // Closes at the client's request: no Closed event.
    void Close(std::function<void()> done) {
        if (phase_ == Phase::Closing || phase_ == Phase::Ended) {
            done();
            return;
        }
        const bool wasOpen = phase_ == Phase::Open;
        phase_ = Phase::Closing;
        if (!wasOpen) {
            End(true, ClosedError());
            DoAbort();
            done();
            return;
        }
        auto finished = std::make_shared<bool>(false);
        auto finish = [self = shared_from_this(), done = std::move(done), finished] {
            if (*finished) return;
            *finished = true;
            self->End(true, ClosedError());
            self->DoAbort();
            done();
        };
        // A server that never answers the close frame must not hold the close up.
        auto guard = std::make_shared<asio::steady_timer>(context_, options_.closeTimeout);
        guard->async_wait([finish, guard](beast::error_code) { finish(); });
        DoClose([finish, guard]() {
            guard->cancel();
            finish();
        });
    }

    // Drops the connection without a handshake or an event (the socket is gone).
    void Abort() {
        if (phase_ != Phase::Ended) phase_ = Phase::Closing;
        End(true, ClosedError());
        DoAbort();
    }

  protected:
    virtual void DoConnect(std::string host, std::string port, std::string target,
                           std::chrono::milliseconds timeout, Done done) = 0;
    virtual void DoRead(std::function<void(beast::error_code, std::string, bool binary)> done) = 0;
    virtual void DoWrite(const std::string& text, std::function<void(beast::error_code)> done) = 0;
    virtual void DoClose(std::function<void()> done) = 0;
    virtual void DoAbort() = 0;

    asio::io_context& context_;

  private:
    // Connecting until the upgrade completed; Closing once an own close began (no more events,
    // no Closed event); Ended once pending work has been failed and the owner told.
    enum class Phase { Connecting, Open, Closing, Ended };

    struct Pending {
        explicit Pending(asio::io_context& context) : timer(context) {}
        Reply reply;
        std::string replyKey;
        std::optional<MatchJoinTarget> join;
        asio::steady_timer timer;
    };
    struct Outgoing {
        std::string text;
        Done done;
    };

    // ---- reading ------------------------------------------------------------------------

    void ReadNext() {
        DoRead([self = shared_from_this()](beast::error_code ec, std::string text, bool binary) {
            if (self->phase_ == Phase::Ended) return;
            if (ec) {
                if (self->phase_ == Phase::Closing) return;
                if (ec == websocket::error::message_too_big) {
                    engine::log().warn(
                        "backend: refused a socket message over {} bytes; connection closed",
                        detail::kMaxInboundMessage);
                } else {
                    engine::log().info("backend: socket connection lost: {}", ec.message());
                }
                self->Lost();
                return;
            }
            if (binary) {
                engine::log().warn("backend: ignored a binary frame from the server");
            } else {
                self->OnText(text);
            }
            if (self->phase_ != Phase::Ended) self->ReadNext();
        });
    }

    void OnText(const std::string& text) {
        auto envelope = json::parse(text, nullptr, false);
        if (!envelope.is_object()) {
            engine::log().warn("backend: ignored a malformed socket frame ({} bytes)", text.size());
            return;
        }
        std::string cid;
        const char* key = nullptr;
        const json* body = nullptr;
        for (auto it = envelope.begin(); it != envelope.end(); ++it) {
            if (it.key() == "cid") {
                if (it.value().is_string()) cid = it.value().get<std::string>();
            } else if (!key) {
                key = it.key().c_str();
                body = &it.value();
            }
        }
        static const json kEmpty = json::object();
        if (!cid.empty()) {
            auto it = pending_.find(cid);
            if (it != pending_.end()) {
                auto pending = std::move(it->second);
                pending_.erase(it);
                pending->timer.cancel();
                const std::string_view got = key ? key : "";
                std::exception_ptr error;
                if (got == "error") {
                    auto e = SocketErrorMessage::FromJson(*body);
                    error = std::make_exception_ptr(SocketError(e.code, e.message, e.context));
                } else if (got != pending->replyKey) {
                    engine::log().warn("backend: a '{}' reply answered a request expecting '{}'",
                                       got, pending->replyKey);
                    error = std::make_exception_ptr(
                        TransportError(TransportError::Kind::Protocol,
                                       "Reply of the wrong kind: '" + std::string(got) + "'"));
                }
                Complete(*pending, error, body && !error ? *body : kEmpty);
                return;
            }
            if (!key || std::string_view(key) == "pong") return;
            engine::log().debug("backend: reply for an unknown cid ignored");
        }
        if (!key) {
            engine::log().warn("backend: ignored a socket frame with no message");
            return;
        }
        if (phase_ != Phase::Open) return;
        try {
            Dispatch(key, *body);
        } catch (const std::exception& e) {
            engine::log().warn("backend: ignored a malformed '{}' push: {}", key, e.what());
        }
    }

    void Complete(Pending& pending, std::exception_ptr error, const json& body) {
        if (!pending.join) {
            pending.reply(error, body);
            return;
        }
        std::string matchId;
        if (!error) {
            try {
                matchId = wire::Str(body, "match_id");
            } catch (...) {
            }
        }
        held_.EndJoin(*pending.join, matchId, Clock::now());
        pending.reply(error, body);
        Release();
    }

    void Dispatch(std::string_view key, const json& body) {
        auto owner = owner_.lock();
        if (!owner) return;
        Socket& s = *owner;
        if (key == "match_data") {
            auto state = MatchState::FromJson(body);
            if (held_.Hold(state.matchId, state)) {
                Release();
            } else {
                s.ReceivedMatchState.Raise(state);
            }
        } else if (key == "match_presence_event") {
            auto event = MatchPresenceEvent::FromJson(body);
            if (held_.Hold(event.matchId, event)) {
                Release();
            } else {
                s.ReceivedMatchPresence.Raise(event);
            }
        } else if (key == "notifications") {
            for (const auto& n : wire::List<Notification>(body, "notifications")) {
                s.ReceivedNotification.Raise(n);
            }
        } else if (key == "channel_message") {
            s.ReceivedChannelMessage.Raise(ChannelMessage::FromJson(body));
        } else if (key == "channel_presence_event") {
            s.ReceivedChannelPresence.Raise(ChannelPresenceEvent::FromJson(body));
        } else if (key == "party") {
            s.ReceivedParty.Raise(Party::FromJson(body));
        } else if (key == "party_presence_event") {
            s.ReceivedPartyPresence.Raise(PartyPresenceEvent::FromJson(body));
        } else if (key == "party_data") {
            s.ReceivedPartyData.Raise(PartyData::FromJson(body));
        } else if (key == "party_close") {
            s.ReceivedPartyClose.Raise(PartyClose::FromJson(body));
        } else if (key == "party_leader") {
            s.ReceivedPartyLeader.Raise(PartyLeader::FromJson(body));
        } else if (key == "party_join_request") {
            s.ReceivedPartyJoinRequest.Raise(PartyJoinRequest::FromJson(body));
        } else if (key == "matchmaker_matched") {
            s.ReceivedMatchmakerMatched.Raise(MatchmakerMatched::FromJson(body));
        } else if (key == "status_presence_event") {
            s.ReceivedStatusPresence.Raise(StatusPresenceEvent::FromJson(body));
        } else if (key == "stream_data") {
            s.ReceivedStreamState.Raise(StreamData::FromJson(body));
        } else if (key == "stream_presence_event") {
            s.ReceivedStreamPresence.Raise(StreamPresenceEvent::FromJson(body));
        } else if (key == "error") {
            auto e = SocketErrorMessage::FromJson(body);
            engine::log().warn("backend: socket error {}: {}", e.code, e.message);
            s.ReceivedError.Raise(e);
        } else if (key == "pong") {
        } else {
            engine::log().warn("backend: ignored an unknown socket push '{}'", key);
        }
    }

    // Raises held events of completed joins once a match handler is attached; polls while
    // some wait for one.
    void Release() {
        auto owner = owner_.lock();
        if (!owner || held_.Empty()) return;
        bool listening =
            owner->ReceivedMatchState.Count() > 0 || owner->ReceivedMatchPresence.Count() > 0;
        auto released = held_.Release(listening, Clock::now());
        for (const auto& e : released.events) {
            if (auto* state = std::get_if<MatchState>(&e)) {
                owner->ReceivedMatchState.Raise(*state);
            } else {
                owner->ReceivedMatchPresence.Raise(std::get<MatchPresenceEvent>(e));
            }
        }
        if (released.dropped > 0) {
            engine::log().warn("backend: dropped {} match events no handler took",
                               released.dropped);
        }
        // An armed poll stays as it is: re-arming on every event would keep pushing it back.
        if (!released.waiting || releaseTimer_.expiry() > Clock::now()) return;
        releaseTimer_.expires_after(std::chrono::milliseconds(10));
        releaseTimer_.async_wait([weak = weak_from_this()](beast::error_code ec) {
            auto self = weak.lock();
            if (!self || ec || self->phase_ == Phase::Ended) return;
            self->Release();
        });
    }

    // ---- writing ------------------------------------------------------------------------
    // The frame being written stays at the front of the queue until its write completes.

    void Write(std::string text, Done done) {
        queue_.push_back(Outgoing{std::move(text), std::move(done)});
        if (queue_.size() == 1) WriteNext();
    }

    void WriteNext() {
        if (queue_.empty() || phase_ == Phase::Ended) return;
        if (options_.sendTimeout.count() > 0) {
            writeTimer_.expires_after(options_.sendTimeout);
            writeTimer_.async_wait([weak = weak_from_this()](beast::error_code ec) {
                auto self = weak.lock();
                if (ec || !self || self->phase_ == Phase::Ended) return;
                engine::log().warn("backend: socket send timed out");
                self->Lost();
            });
        }
        DoWrite(queue_.front().text, [self = shared_from_this()](beast::error_code ec) {
            self->writeTimer_.cancel();
            if (self->queue_.empty()) return;
            auto done = std::move(self->queue_.front().done);
            self->queue_.pop_front();
            if (ec) {
                if (done) done(ClosedError());
                if (self->phase_ == Phase::Open) self->Lost();
                return;
            }
            if (done) done(nullptr);
            self->WriteNext();
        });
    }

    // ---- keep-alive ---------------------------------------------------------------------

    void ArmKeepAlive() {
        if (options_.keepAliveInterval.count() <= 0) return;
        keepAliveTimer_.expires_after(options_.keepAliveInterval);
        keepAliveTimer_.async_wait([weak = weak_from_this()](beast::error_code ec) {
            auto self = weak.lock();
            if (ec || !self || self->phase_ != Phase::Open) return;
            if (!self->pingCid_.empty()) {
                engine::log().warn("backend: socket keep-alive pong missed");
                self->Lost();
                return;
            }
            std::string cid = "ka" + std::to_string(++self->pingCount_);
            self->pingCid_ = cid;
            auto pending = std::make_unique<Pending>(self->context_);
            pending->replyKey = "pong";
            pending->reply = [weak](std::exception_ptr error, const json&) {
                auto s = weak.lock();
                if (s && !error) s->pingCid_.clear();
            };
            self->pending_[cid] = std::move(pending);
            self->Write(Dump(json{{"cid", cid}, {"ping", json::object()}}), nullptr);
            self->ArmKeepAlive();
        });
    }

    // ---- the end --------------------------------------------------------------------------

    void FailPending(const std::string& cid, std::exception_ptr error) {
        auto it = pending_.find(cid);
        if (it == pending_.end()) return;
        auto pending = std::move(it->second);
        pending_.erase(it);
        pending->timer.cancel();
        Complete(*pending, error, json());
    }

    void Lost() {
        if (phase_ == Phase::Ended) return;
        End(false, ClosedError());
        DoAbort();
    }

    void End(bool requested, std::exception_ptr error) {
        if (phase_ == Phase::Ended) return;
        phase_ = Phase::Ended;
        writeTimer_.cancel();
        keepAliveTimer_.cancel();
        releaseTimer_.cancel();
        held_.Clear();
        auto pending = std::move(pending_);
        pending_.clear();
        for (auto& [cid, p] : pending) {
            p->timer.cancel();
            p->reply(error, json());
        }
        auto queue = std::move(queue_);
        queue_.clear();
        for (auto& out : queue) {
            if (out.done) out.done(error);
        }
        if (auto owner = owner_.lock()) owner->OnConnectionEnded(this, requested);
    }

    std::weak_ptr<Socket> owner_;
    SocketOptions options_;
    Phase phase_ = Phase::Connecting;
    std::map<std::string, std::unique_ptr<Pending>> pending_;
    std::deque<Outgoing> queue_;
    HeldMatchEvents held_;
    asio::steady_timer writeTimer_, keepAliveTimer_, releaseTimer_;
    std::string pingCid_;  // the keep-alive ping awaiting its pong
    std::uint64_t pingCount_ = 0;
};

namespace {

template <class NextLayer>
class WsConnection final : public Socket::Connection {
  public:
    template <class... A>
    WsConnection(std::weak_ptr<Socket> owner, asio::io_context& context, SocketOptions options,
                 A&&... layerArgs)
        : Connection(std::move(owner), context, options),
          ws_(context, std::forward<A>(layerArgs)...),
          resolver_(context) {}

  protected:
    void DoConnect(std::string host, std::string port, std::string target,
                   std::chrono::milliseconds timeout, Done done) override {
        auto self = std::static_pointer_cast<WsConnection>(shared_from_this());
        resolver_.async_resolve(
            host, port,
            [self, host, port, target, timeout, done](beast::error_code ec,
                                                      tcp::resolver::results_type results) {
                if (ec) return done(ConnectError(ec));
                auto& lowest = beast::get_lowest_layer(self->ws_);
                lowest.expires_after(timeout);
                lowest.async_connect(results, [self, host, port, target, timeout, done](
                                                  beast::error_code ec, const tcp::endpoint&) {
                    if (ec) return done(ConnectError(ec));
                    beast::error_code ignored;
                    beast::get_lowest_layer(self->ws_).socket().set_option(tcp::no_delay(true),
                                                                           ignored);
                    self->Secure(host,
                                 [self, host, port, target, timeout, done](beast::error_code ec) {
                                     if (ec) return done(ConnectError(ec));
                                     self->Upgrade(host + ":" + port, target, timeout, done);
                                 });
                });
            });
    }

    void DoRead(std::function<void(beast::error_code, std::string, bool)> done) override {
        auto self = std::static_pointer_cast<WsConnection>(shared_from_this());
        ws_.async_read(buffer_, [self, done = std::move(done)](beast::error_code ec, std::size_t) {
            std::string text = beast::buffers_to_string(self->buffer_.data());
            self->buffer_.consume(self->buffer_.size());
            done(ec, std::move(text), !ec && self->ws_.got_binary());
        });
    }

    void DoWrite(const std::string& text, std::function<void(beast::error_code)> done) override {
        ws_.text(true);
        ws_.async_write(asio::buffer(text), [self = shared_from_this(), done = std::move(done)](
                                                beast::error_code ec, std::size_t) { done(ec); });
    }

    void DoClose(std::function<void()> done) override {
        ws_.async_close(
            websocket::close_code::normal,
            [self = shared_from_this(), done = std::move(done)](beast::error_code) { done(); });
    }

    void DoAbort() override {
        beast::error_code ec;
        resolver_.cancel();
        beast::get_lowest_layer(ws_).socket().close(ec);
    }

  private:
    static std::exception_ptr ConnectError(beast::error_code ec) {
        if (ec == beast::error::timeout) {
            return std::make_exception_ptr(
                TransportError(TransportError::Kind::Timeout, "Socket connect timed out"));
        }
        return std::make_exception_ptr(
            TransportError(TransportError::Kind::Connect, "Could not connect: " + ec.message()));
    }

    void Secure(const std::string& host, std::function<void(beast::error_code)> done) {
        if constexpr (std::is_same_v<NextLayer, beast::tcp_stream>) {
            (void)host;
            done({});
        } else {
            auto& tls = ws_.next_layer();
            if (!SSL_set_tlsext_host_name(tls.native_handle(), host.c_str())) {
                return done(beast::error_code(static_cast<int>(::ERR_get_error()),
                                              asio::error::get_ssl_category()));
            }
            tls.set_verify_callback(asio::ssl::host_name_verification(host));
            tls.async_handshake(
                asio::ssl::stream_base::client,
                [self = shared_from_this(), done](beast::error_code ec) { done(ec); });
        }
    }

    void Upgrade(std::string host, std::string target, std::chrono::milliseconds timeout,
                 Done done) {
        beast::get_lowest_layer(ws_).expires_never();
        websocket::stream_base::timeout t{};
        t.handshake_timeout = timeout;
        t.idle_timeout = websocket::stream_base::none();
        t.keep_alive_pings = false;
        ws_.set_option(t);
        ws_.read_message_max(detail::kMaxInboundMessage);
        ws_.auto_fragment(false);
        ws_.set_option(websocket::stream_base::decorator([](websocket::request_type& req) {
            req.set(beast::http::field::user_agent, "forest-client");
        }));
        auto self = std::static_pointer_cast<WsConnection>(shared_from_this());
        ws_.async_handshake(response_, host, target, [self, done](beast::error_code ec) {
            if (!ec) return done(nullptr);
            if (ec == websocket::error::upgrade_declined && self->response_.result_int() >= 400) {
                std::string body = self->response_.body();
                while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) {
                    body.pop_back();
                }
                int status = static_cast<int>(self->response_.result_int());
                return done(std::make_exception_ptr(ApiError(status, 0, body)));
            }
            if (ec == beast::error::timeout) {
                return done(std::make_exception_ptr(
                    TransportError(TransportError::Kind::Timeout, "Socket connect timed out")));
            }
            done(std::make_exception_ptr(TransportError(TransportError::Kind::Connect,
                                                        "Socket upgrade failed: " + ec.message())));
        });
    }

    websocket::stream<NextLayer> ws_;
    tcp::resolver resolver_;
    beast::flat_buffer buffer_;
    websocket::response_type response_;
};

}  // namespace

// ---- Socket ---------------------------------------------------------------------------------

const engine::SettingKey<double> SocketOptions::kKeepAliveSetting{"socketKeepAlive", 7.0,
                                                                  engine::AboveZero};
const engine::SettingKey<double> SocketOptions::kSendTimeoutSetting{"socketSendTimeout", 10.0,
                                                                    engine::AboveZero};
const engine::SettingKey<double> SocketOptions::kConnectTimeoutSetting{"socketConnectTimeout", 30.0,
                                                                       engine::AboveZero};

SocketOptions SocketOptions::FromSettings(const engine::Settings& settings) {
    SocketOptions o;
    auto ms = [](double seconds) {
        return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    };
    o.keepAliveInterval = ms(settings.Get(kKeepAliveSetting));
    o.sendTimeout = ms(settings.Get(kSendTimeoutSetting));
    return o;
}

std::shared_ptr<Socket> Socket::Create(std::shared_ptr<detail::IoService> io, std::string scheme,
                                       std::string host, std::uint16_t port,
                                       SocketOptions options) {
    return std::shared_ptr<Socket>(
        new Socket(std::move(io), std::move(scheme), std::move(host), port, options));
}

Socket::Socket(std::shared_ptr<detail::IoService> io, std::string scheme, std::string host,
               std::uint16_t port, SocketOptions options)
    : io_(std::move(io)),
      scheme_(std::move(scheme)),
      host_(std::move(host)),
      port_(port),
      options_(options) {}

Socket::~Socket() {
    if (connection_) {
        asio::post(io_->Context(), [connection = std::move(connection_)] { connection->Abort(); });
    }
}

bool Socket::IsConnected() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Connected;
}

bool Socket::IsConnecting() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Connecting;
}

std::shared_ptr<Socket::Connection> Socket::Current() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Connected ? connection_ : nullptr;
}

void Socket::OnConnectionEnded(const Connection* connection, bool requested) {
    bool wasConnected = false;
    {
        std::lock_guard lock(mutex_);
        if (connection_.get() != connection) return;
        wasConnected = state_ == State::Connected;
        connection_.reset();
        state_ = State::Idle;
    }
    if (wasConnected && !requested) {
        engine::log().info("backend: socket closed by the server or the network");
        Closed.Raise();
    }
}

engine::Task<void> Socket::ConnectAsync(const Session& session, bool appearOnline,
                                        int connectTimeoutSec, const std::string& langTag) {
    std::shared_ptr<Connection> connection;
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Idle) {
            return engine::FromException<void>(std::make_exception_ptr(
                SocketError(SocketError::kLocal, "Socket is already connected")));
        }
        if (scheme_ == "https") {
            connection = std::make_shared<WsConnection<beast::ssl_stream<beast::tcp_stream>>>(
                weak_from_this(), io_->Context(), options_, io_->Tls());
        } else {
            connection = std::make_shared<WsConnection<beast::tcp_stream>>(
                weak_from_this(), io_->Context(), options_);
        }
        connection_ = connection;
        state_ = State::Connecting;
    }
    std::string target = "/ws?lang=" + PercentEncode(langTag) +
                         "&status=" + (appearOnline ? "true" : "false") +
                         "&token=" + PercentEncode(session.AuthToken()) + "&format=json";
    engine::log().info("backend: socket connecting to {}:{}{}", host_, port_, RedactTarget(target));
    engine::TaskCompletionSource<void> source;
    auto timeout = std::chrono::milliseconds(std::max(1, connectTimeoutSec) * 1000LL);
    asio::post(io_->Context(), [self = shared_from_this(), connection, target, timeout, source] {
        connection->Start(
            self->host_, std::to_string(self->port_), target, timeout,
            [self, connection, source](std::exception_ptr error) mutable {
                bool current = false;
                {
                    std::lock_guard lock(self->mutex_);
                    current = self->connection_ == connection;
                    if (current) {
                        self->state_ = error ? State::Idle : State::Connected;
                        if (error) self->connection_.reset();
                    }
                }
                if (error) {
                    source.SetException(error);
                } else if (!current) {
                    connection->Abort();
                    source.SetException(std::make_exception_ptr(TransportError(
                        TransportError::Kind::Closed, "Socket closed while connecting")));
                } else {
                    self->Connected.Raise();
                    source.SetResult();
                }
            });
    });
    return source.GetTask();
}

engine::Task<void> Socket::CloseAsync() {
    std::shared_ptr<Connection> connection;
    {
        std::lock_guard lock(mutex_);
        connection = std::move(connection_);
        connection_.reset();
        state_ = State::Idle;
    }
    if (!connection) return engine::CompletedTask();
    engine::TaskCompletionSource<void> source;
    asio::post(io_->Context(), [self = shared_from_this(), connection, source]() mutable {
        connection->Close([self, source]() mutable { source.SetResult(); });
    });
    return source.GetTask();
}

template <class T, class Parse>
engine::Task<T> Socket::Request(const char* key, json body, const char* replyKey, Parse parse,
                                std::optional<MatchJoinTarget> join) {
    auto connection = Current();
    if (!connection) return engine::FromException<T>(NotConnected());
    std::string cid = std::to_string(nextCid_++);
    std::string text = Dump(json{{"cid", cid}, {key, std::move(body)}});
    if (text.size() > options_.maxMessageSize) {
        return engine::FromException<T>(std::make_exception_ptr(SocketError(
            SocketError::kLocal, "Message of " + std::to_string(text.size()) +
                                     " bytes is over the server's limit of " +
                                     std::to_string(options_.maxMessageSize) + " bytes")));
    }
    engine::TaskCompletionSource<T> source;
    asio::post(io_->Context(),
               [self = shared_from_this(), connection, cid = std::move(cid), text = std::move(text),
                replyKey = std::string(replyKey), join = std::move(join), source,
                parse = std::move(parse)]() mutable {
                   connection->SendRequest(
                       cid, std::move(text), std::move(replyKey), std::move(join),
                       [self, source, parse](std::exception_ptr error, const json& reply) mutable {
                           if (error) {
                               source.SetException(error);
                               return;
                           }
                           try {
                               if constexpr (std::is_void_v<T>) {
                                   parse(reply);
                                   source.SetResult();
                               } else {
                                   source.SetResult(parse(reply));
                               }
                           } catch (const wire::ParseError& e) {
                               source.SetException(std::make_exception_ptr(
                                   TransportError(TransportError::Kind::Protocol,
                                                  std::string("Malformed reply: ") + e.what())));
                           } catch (...) {
                               source.SetException(std::current_exception());
                           }
                       });
               });
    return source.GetTask();
}

engine::Task<void> Socket::RequestEmpty(const char* key, json body) {
    return Request<void>(key, std::move(body), "", [](const json&) {});
}

engine::Task<Match> Socket::CreateMatchAsync(const std::string& name) {
    json body = json::object();
    if (!name.empty()) body["name"] = name;
    return Request<Match>("match_create", std::move(body), "match",
                          [](const json& j) { return Match::FromJson(j); });
}

engine::Task<Match> Socket::JoinMatchAsync(const std::string& matchId,
                                           const std::map<std::string, std::string>& metadata) {
    json body{{"match_id", matchId}};
    if (!metadata.empty()) body["metadata"] = StringMapJson(metadata);
    return Request<Match>(
        "match_join", std::move(body), "match", [](const json& j) { return Match::FromJson(j); },
        MatchJoinTarget::Id(matchId));
}

engine::Task<Match> Socket::JoinMatchByTokenAsync(
    const std::string& token, const std::map<std::string, std::string>& metadata) {
    json body{{"token", token}};
    if (!metadata.empty()) body["metadata"] = StringMapJson(metadata);
    return Request<Match>(
        "match_join", std::move(body), "match", [](const json& j) { return Match::FromJson(j); },
        MatchJoinTarget::Token());
}

engine::Task<void> Socket::LeaveMatchAsync(const std::string& matchId) {
    return RequestEmpty("match_leave", json{{"match_id", matchId}});
}

engine::Task<void> Socket::SendMatchStateAsync(const std::string& matchId, std::int64_t opCode,
                                               const std::string& state,
                                               const std::vector<UserPresence>& presences,
                                               bool reliable) {
    auto connection = Current();
    if (!connection) return engine::FromException<void>(NotConnected());
    json body{{"match_id", matchId}, {"op_code", std::to_string(opCode)}, {"reliable", reliable}};
    if (!state.empty()) body["data"] = Base64Encode(state);
    if (!presences.empty()) {
        json list = json::array();
        for (const auto& p : presences) list.push_back(PresenceJson(p));
        body["presences"] = std::move(list);
    }
    std::string text = Dump(json{{"match_data_send", std::move(body)}});
    if (text.size() > options_.maxMessageSize) {
        return engine::FromException<void>(std::make_exception_ptr(SocketError(
            SocketError::kLocal, "Message of " + std::to_string(text.size()) +
                                     " bytes is over the server's limit of " +
                                     std::to_string(options_.maxMessageSize) + " bytes")));
    }
    engine::TaskCompletionSource<void> source;
    asio::post(io_->Context(), [self = shared_from_this(), connection, text = std::move(text),
                                source]() mutable {
        connection->SendOneWay(std::move(text), [self, source](std::exception_ptr error) mutable {
            if (error) {
                source.SetException(error);
            } else {
                source.SetResult();
            }
        });
    });
    return source.GetTask();
}

engine::Task<Channel> Socket::JoinChatAsync(const std::string& target, int type, bool persistence,
                                            bool hidden) {
    json body{{"target", target}, {"type", type}, {"persistence", persistence}, {"hidden", hidden}};
    return Request<Channel>("channel_join", std::move(body), "channel",
                            [](const json& j) { return Channel::FromJson(j); });
}

engine::Task<void> Socket::LeaveChatAsync(const std::string& channelId) {
    return RequestEmpty("channel_leave", json{{"channel_id", channelId}});
}

engine::Task<ChannelMessageAck> Socket::WriteChatMessageAsync(const std::string& channelId,
                                                              const std::string& content) {
    return Request<ChannelMessageAck>(
        "channel_message_send", json{{"channel_id", channelId}, {"content", content}},
        "channel_message_ack", [](const json& j) { return ChannelMessageAck::FromJson(j); });
}

engine::Task<ChannelMessageAck> Socket::UpdateChatMessageAsync(const std::string& channelId,
                                                               const std::string& messageId,
                                                               const std::string& content) {
    return Request<ChannelMessageAck>(
        "channel_message_update",
        json{{"channel_id", channelId}, {"message_id", messageId}, {"content", content}},
        "channel_message_ack", [](const json& j) { return ChannelMessageAck::FromJson(j); });
}

engine::Task<ChannelMessageAck> Socket::RemoveChatMessageAsync(const std::string& channelId,
                                                               const std::string& messageId) {
    return Request<ChannelMessageAck>(
        "channel_message_remove", json{{"channel_id", channelId}, {"message_id", messageId}},
        "channel_message_ack", [](const json& j) { return ChannelMessageAck::FromJson(j); });
}

engine::Task<Rpc> Socket::RpcAsync(const std::string& id, const std::string& payload) {
    json body{{"id", id}};
    if (!payload.empty()) body["payload"] = payload;
    return Request<Rpc>("rpc", std::move(body), "rpc",
                        [](const json& j) { return Rpc::FromJson(j); });
}

engine::Task<Party> Socket::CreatePartyAsync(bool open, int maxSize) {
    return Request<Party>("party_create", json{{"open", open}, {"max_size", maxSize}}, "party",
                          [](const json& j) { return Party::FromJson(j); });
}

engine::Task<void> Socket::JoinPartyAsync(const std::string& partyId) {
    return RequestEmpty("party_join", json{{"party_id", partyId}});
}

engine::Task<void> Socket::LeavePartyAsync(const std::string& partyId) {
    return RequestEmpty("party_leave", json{{"party_id", partyId}});
}

engine::Task<void> Socket::PromotePartyMemberAsync(const std::string& partyId,
                                                   const UserPresence& presence) {
    return RequestEmpty("party_promote",
                        json{{"party_id", partyId}, {"presence", PresenceJson(presence)}});
}

engine::Task<void> Socket::AcceptPartyMemberAsync(const std::string& partyId,
                                                  const UserPresence& presence) {
    return RequestEmpty("party_accept",
                        json{{"party_id", partyId}, {"presence", PresenceJson(presence)}});
}

engine::Task<void> Socket::RemovePartyMemberAsync(const std::string& partyId,
                                                  const UserPresence& presence) {
    return RequestEmpty("party_remove",
                        json{{"party_id", partyId}, {"presence", PresenceJson(presence)}});
}

engine::Task<void> Socket::ClosePartyAsync(const std::string& partyId) {
    return RequestEmpty("party_close", json{{"party_id", partyId}});
}

engine::Task<PartyJoinRequest> Socket::ListPartyJoinRequestsAsync(const std::string& partyId) {
    return Request<PartyJoinRequest>("party_join_request_list", json{{"party_id", partyId}},
                                     "party_join_request",
                                     [](const json& j) { return PartyJoinRequest::FromJson(j); });
}

engine::Task<void> Socket::SendPartyDataAsync(const std::string& partyId, std::int64_t opCode,
                                              const std::string& data) {
    json body{{"party_id", partyId}, {"op_code", std::to_string(opCode)}};
    if (!data.empty()) body["data"] = Base64Encode(data);
    return RequestEmpty("party_data_send", std::move(body));
}

engine::Task<MatchmakerTicket> Socket::AddMatchmakerAsync(
    const std::string& query, int minCount, int maxCount,
    const std::map<std::string, std::string>& stringProperties,
    const std::map<std::string, double>& numericProperties, std::optional<int> countMultiple) {
    json body{
        {"query", query.empty() ? "*" : query}, {"min_count", minCount}, {"max_count", maxCount}};
    if (!stringProperties.empty()) body["string_properties"] = StringMapJson(stringProperties);
    if (!numericProperties.empty()) {
        json numeric = json::object();
        for (const auto& [k, v] : numericProperties) numeric[k] = v;
        body["numeric_properties"] = std::move(numeric);
    }
    if (countMultiple) body["count_multiple"] = *countMultiple;
    return Request<MatchmakerTicket>("matchmaker_add", std::move(body), "matchmaker_ticket",
                                     [](const json& j) { return MatchmakerTicket::FromJson(j); });
}

engine::Task<void> Socket::RemoveMatchmakerAsync(const std::string& ticket) {
    return RequestEmpty("matchmaker_remove", json{{"ticket", ticket}});
}

engine::Task<void> Socket::UpdateStatusAsync(const std::optional<std::string>& status) {
    json body = json::object();
    if (status) body["status"] = *status;
    return RequestEmpty("status_update", std::move(body));
}

}  // namespace backend
