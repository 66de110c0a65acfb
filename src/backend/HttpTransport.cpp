/*
 * Sends each request as a coroutine on the IO thread and reports the outcome through a callback.
 * Send starts Run::Go, which takes a parked connection or has Run::Open make one, lets Exchange
 * write the request and read the reply, and parks the connection again if the server keeps it
 * alive. The idle list needs no lock because only that thread touches it, and a connection in use
 * belongs to one coroutine alone. Beast errors leave as TransportError.
 */
#include "backend/HttpTransport.h"

#include <optional>
#include <utility>  // before Asio: its awaitable.hpp relies on it

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include "backend/Encoding.h"
#include "backend/TransportError.h"
#include "engine/Log.h"

namespace backend::detail {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// Open fills exactly one of plain and tls, and Lowest relies on that. The buffer stays with its
// stream because a read may fetch bytes beyond the current reply, which the next read must see.
struct HttpTransport::Connection {
    std::optional<beast::tcp_stream> plain;
    std::optional<beast::ssl_stream<beast::tcp_stream>> tls;
    beast::flat_buffer buffer;

    beast::tcp_stream& Lowest() { return plain ? *plain : beast::get_lowest_layer(*tls); }
};

namespace {

// The connecting flag only picks between Connect and Closed; a time-out or an oversized body is
// reported as such in either phase.
[[noreturn]] void ThrowTransport(const beast::system_error& e, bool connecting) {
    if (e.code() == beast::error::timeout) {
        throw TransportError(TransportError::Kind::Timeout, "Request timed out");
    }
    if (e.code() == http::error::body_limit) {
        throw TransportError(
            TransportError::Kind::Protocol,
            "Reply refused: its body is over " + std::to_string(kMaxInboundMessage) + " bytes");
    }
    throw TransportError(
        connecting ? TransportError::Kind::Connect : TransportError::Kind::Closed,
        (connecting ? "Could not connect: " : "Connection lost: ") + e.code().message());
}

http::verb Verb(const std::string& method) {
    if (method == "POST") return http::verb::post;
    if (method == "PUT") return http::verb::put;
    if (method == "DELETE") return http::verb::delete_;
    return http::verb::get;
}

// Stream, buffer and request are references, so the caller's frame must keep them alive until this
// coroutine ends. The two flags are outputs, and gotResponse is meaningful even when an exception
// leaves here.
template <class Stream>
asio::awaitable<HttpResponse> Exchange(Stream& stream, beast::flat_buffer& buffer,
                                       const http::request<http::string_body>& req, bool& keepAlive,
                                       bool& gotResponse) {
    co_await http::async_write(stream, req, asio::use_awaitable);
    http::response_parser<http::string_body> parser;
    // Set before reading, so an oversized reply fails with body_limit instead of filling memory.
    parser.body_limit(kMaxInboundMessage);
    co_await http::async_read_header(stream, buffer, parser, asio::use_awaitable);
    // Set once the header is in: from here on the server has answered, and Go no longer repeats
    // the request if the body fails.
    gotResponse = true;
    co_await http::async_read(stream, buffer, parser, asio::use_awaitable);
    auto res = parser.release();
    keepAlive = res.keep_alive();
    HttpResponse out;
    out.status = static_cast<int>(res.result_int());
    out.contentType = std::string(res[http::field::content_type]);
    out.body = std::move(res.body());
    co_return out;
}

}  // namespace

struct HttpTransport::Run {
    static asio::awaitable<std::unique_ptr<Connection>> Open(HttpTransport& self,
                                                             std::chrono::milliseconds timeout) {
        auto conn = std::make_unique<Connection>();
        auto& ctx = self.io_->Context();
        try {
            tcp::resolver resolver(ctx);
            auto endpoints = co_await resolver.async_resolve(self.host_, std::to_string(self.port_),
                                                             asio::use_awaitable);
            if (self.tls_) {
                conn->tls.emplace(ctx, self.io_->Tls());
                // The server name must be set before the handshake, whose first message carries
                // it; a server with several certificates chooses by it.
                if (!SSL_set_tlsext_host_name(conn->tls->native_handle(), self.host_.c_str())) {
                    throw TransportError(TransportError::Kind::Connect, "TLS server name rejected");
                }
            } else {
                conn->plain.emplace(ctx);
            }
            // One deadline covers both the connect and the TLS handshake; Go sets a new one for
            // the exchange.
            conn->Lowest().expires_after(timeout);
            co_await conn->Lowest().async_connect(endpoints, asio::use_awaitable);
            // Requests are small and latency matters more than packet count.
            conn->Lowest().socket().set_option(tcp::no_delay(true));
            if (conn->tls) {
                // Checks that the certificate was issued for host_. A valid chain alone would also
                // admit a certificate for some other host, and the check must be in place before
                // the handshake.
                conn->tls->set_verify_callback(asio::ssl::host_name_verification(self.host_));
                co_await conn->tls->async_handshake(asio::ssl::stream_base::client,
                                                    asio::use_awaitable);
            }
        } catch (const beast::system_error& e) {
            ThrowTransport(e, true);
        }
        co_return conn;
    }

    // Takes its arguments by value so that they live in the coroutine frame. The shared pointer
    // keeps the transport, and the reference given to Open, valid across every suspension.
    static asio::awaitable<HttpResponse> Go(std::shared_ptr<HttpTransport> self,
                                            HttpRequest request,
                                            std::chrono::milliseconds timeout) {
        http::request<http::string_body> req{Verb(request.method), request.target, 11};
        req.set(http::field::host, self->host_ + ":" + std::to_string(self->port_));
        req.set(http::field::user_agent, "forest-client");
        req.set(http::field::accept, "application/json");
        if (!request.authorization.empty())
            req.set(http::field::authorization, request.authorization);
        if (request.hasBody) {
            req.set(http::field::content_type, "application/json");
            req.body() = std::move(request.body);
        }
        // Derives the Content-Length from the body, so it has to follow the body assignment.
        req.prepare_payload();
        req.keep_alive(true);

        // At most two passes: a failure with attempt at 1 is reported whichever connection it
        // used. The request is passed to Exchange as const, so it can be sent again unchanged.
        for (int attempt = 0;; ++attempt) {
            std::unique_ptr<Connection> conn;
            bool reused = false;
            if (!self->idle_.empty()) {
                // Removing the connection before the first co_await keeps other requests, which
                // may run while this one is suspended, from taking it too.
                conn = std::move(self->idle_.back());
                self->idle_.pop_back();
                reused = true;
            } else {
                conn = co_await Open(*self, timeout);
            }
            bool keepAlive = false;
            bool gotResponse = false;
            try {
                conn->Lowest().expires_after(timeout);
                // Two statements: GCC mishandles co_await inside a conditional expression.
                HttpResponse res;
                if (conn->plain) {
                    res =
                        co_await Exchange(*conn->plain, conn->buffer, req, keepAlive, gotResponse);
                } else {
                    res = co_await Exchange(*conn->tls, conn->buffer, req, keepAlive, gotResponse);
                }
                // Lifts the deadline before parking; the next request sets its own.
                conn->Lowest().expires_never();
                // With eight already parked, or when the server wants to close, the connection is
                // destroyed with conn on return.
                if (keepAlive && self->idle_.size() < 8) self->idle_.push_back(std::move(conn));
                co_return res;
            } catch (const beast::system_error& e) {
                // A kept connection the server has since closed: try once more on a new one.
                if (reused && !gotResponse && attempt == 0 && e.code() != beast::error::timeout) {
                    continue;
                }
                ThrowTransport(e, false);
            }
        }
    }
};

HttpTransport::HttpTransport(std::shared_ptr<IoService> io, std::string scheme, std::string host,
                             std::uint16_t port)
    : io_(std::move(io)), tls_(scheme == "https"), host_(std::move(host)), port_(port) {}

// Defined here because the idle list can only be destroyed where Connection is a complete type.
HttpTransport::~HttpTransport() = default;

void HttpTransport::Send(HttpRequest request, std::chrono::milliseconds timeout, Done done) {
    // Requires that a shared_ptr owns the transport; otherwise this throws bad_weak_ptr.
    auto self = shared_from_this();
    asio::co_spawn(
        io_->Context(),
        [self, request = std::move(request), timeout]() mutable {
            return Run::Go(self, std::move(request), timeout);
        },
        [done = std::move(done)](std::exception_ptr error, HttpResponse response) {
            done(error, std::move(response));
        });
}

}  // namespace backend::detail
