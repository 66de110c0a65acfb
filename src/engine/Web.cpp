/*
 * Fetches http and https URLs with GET, on Boost.Asio and Beast. Each request is a Session that
 * goes through resolve, connect, TLS handshake, send and receive, and starts again from resolve on
 * a redirect; the callbacks it hands to Asio keep it alive. Success and failure both end in
 * Finish, which reports once. Fetch and the Task forms share one IO thread and complete on it,
 * while GetBlocking runs its session on a private context in the calling thread.
 */
#include "engine/Web.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <thread>

#include "engine/Log.h"

namespace engine {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

// A URL split the way a session uses it: host feeds the resolver and the TLS name checks,
// hostHeader has the brackets and a non-default port put back, and target starts with '/'.
struct Url {
    bool https = false;
    std::string host;  // without brackets
    std::string port;
    std::string target;
    std::string hostHeader;
};

bool HasControl(std::string_view s) {
    // Read as unsigned, because UTF-8 bytes from 0x80 up would be negative in a signed char and
    // count as control characters.
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// The characters HTTP allows in a header name.
bool IsTokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, so the result does not depend on the locale.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::optional<Url> ParseUrl(std::string_view text, std::string& error) {
    // Control characters or spaces would let a URL smuggle extra request lines.
    if (HasControl(text) || text.find(' ') != std::string_view::npos) {
        error = "invalid URL";
        return std::nullopt;
    }
    Url url;
    const auto sep = text.find("://");
    // Without "://" the scheme is empty and is rejected below, so sep + 3 is computed only for a
    // separator that was found.
    const std::string_view scheme = sep == std::string_view::npos ? "" : text.substr(0, sep);
    if (EqualsIgnoringCase(scheme, "https")) {
        url.https = true;
    } else if (!EqualsIgnoringCase(scheme, "http")) {
        error = "unsupported URL scheme";
        return std::nullopt;
    }
    std::string_view rest = text.substr(sep + 3);
    if (const auto hash = rest.find('#'); hash != std::string_view::npos)
        rest = rest.substr(0, hash);
    // A '?' can end the authority too: "host?q=1" gives the host "host" and the target "/?q=1".
    const auto pathStart = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, pathStart);
    url.target = pathStart == std::string_view::npos ? "/" : std::string(rest.substr(pathStart));
    if (url.target.front() == '?') url.target.insert(0, "/");
    if (authority.find('@') != std::string_view::npos) {
        error = "URLs with credentials are not supported";
        return std::nullopt;
    }
    std::string_view port;
    // Brackets enclose an IPv6 address, whose own colons would otherwise be taken for the port
    // separator.
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) {
            error = "invalid URL host";
            return std::nullopt;
        }
        url.host = std::string(authority.substr(1, close - 1));
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                error = "invalid URL host";
                return std::nullopt;
            }
            port = after.substr(1);
        }
    } else {
        const auto colon = authority.rfind(':');
        url.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    }
    if (url.host.empty()) {
        error = "URL without a host";
        return std::nullopt;
    }
    const char* defaultPort = url.https ? "443" : "80";
    if (port.empty()) {
        url.port = defaultPort;
    } else {
        int value = 0;
        for (char c : port) {
            // Testing the limit before each multiplication keeps value at 655359 or less, so a
            // long run of digits cannot overflow the int. The range check after the loop catches a
            // last digit that went over.
            if (c < '0' || c > '9' || value > 65535) {
                value = -1;
                break;
            }
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535) {
            error = "invalid URL port";
            return std::nullopt;
        }
        // Rebuilt from the number, so "0443" becomes "443" and matches the default port below.
        url.port = std::to_string(value);
    }
    const bool v6 = url.host.find(':') != std::string::npos;
    url.hostHeader = v6 ? "[" + url.host + "]" : url.host;
    if (url.port != defaultPort) url.hostHeader += ":" + url.port;
    return url;
}

// The next URL of a redirect: absolute, scheme-relative or origin-relative; "" otherwise.
std::string RedirectTarget(const Url& from, std::string_view location) {
    if (location.find("://") != std::string_view::npos) return std::string(location);
    const std::string origin = std::string(from.https ? "https" : "http") + "://";
    if (location.substr(0, 2) == "//") return origin + std::string(location.substr(2));
    if (!location.empty() && location.front() == '/') {
        // Uses hostHeader, not host, so the brackets and a non-default port carry over to the next
        // hop.
        return origin + from.hostHeader + std::string(location);
    }
    // OnResponse takes the empty string as nothing to follow and delivers the redirect response
    // itself.
    return {};
}

// One context for every TLS session, built on first use; C++ makes concurrent first callers wait,
// which matters as GetBlocking can run beside the IO thread. A trust store that fails to load only
// logs a warning: peer verification stays on, so handshakes then fail instead of going unverified.
ssl::context& TlsContext() {
    static ssl::context context = [] {
        ssl::context c(ssl::context::tls_client);
        boost::system::error_code ec;
        c.set_default_verify_paths(ec);
        if (ec) log().warn("Web: no system trust store ({})", ec.message());
        c.set_verify_mode(ssl::verify_peer);
        return c;
    }();
    return context;
}

// One request with all its redirects. It must be held by a shared_ptr, since each pending callback
// takes a reference through shared_from_this, and it is destroyed when the last one lets go. Its
// steps run on the thread that runs io_, so the fields need no lock.
class Session : public std::enable_shared_from_this<Session> {
  public:
    Session(asio::io_context& io, WebRequest request, std::function<void(WebResponse)> done)
        : io_(io),
          resolver_(io),
          timer_(io),
          request_(std::move(request)),
          redirectsLeft_(request_.maxRedirects),
          done_(std::move(done)) {}

    void Start() {
        double seconds = request_.timeoutSeconds;
        // NaN, infinite, zero and negative timeouts become 10 seconds. The one-day cap below keeps
        // the conversion to clock ticks in range.
        if (!std::isfinite(seconds) || seconds <= 0) seconds = 10.0;
        seconds = std::min(seconds, 24.0 * 3600.0);
        timer_.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(seconds)));
        // Armed once per request and not per hop, so redirects share the same time budget.
        timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec) self->OnTimeout();
        });
        for (const auto& [name, value] : request_.headers) {
            const bool nameOk = !name.empty() && std::all_of(name.begin(), name.end(), IsTokenChar);
            if (!nameOk || HasControl(value)) return Fail("invalid request header");
        }
        Begin(request_.url);
    }

  private:
    // Starts one hop, for the first URL and again for each redirect, with a new stream of the kind
    // the scheme needs.
    void Begin(const std::string& text) {
        std::string error;
        auto url = ParseUrl(text, error);
        if (!url) return Fail(error);
        url_ = std::move(*url);
        // Set only after the URL has parsed, so a bad redirect target is reported under the last
        // URL that was valid.
        currentUrl_ = text;
        plain_.reset();
        tls_.reset();
        if (url_.https) {
            tls_.emplace(io_, TlsContext());
            // Sends the host name in the handshake, which a server with several sites needs to
            // pick its certificate, so it must be set before the handshake.
            if (!SSL_set_tlsext_host_name(tls_->native_handle(), url_.host.c_str())) {
                return Fail("TLS: cannot set the server name");
            }
            // Peer verification alone checks the certificate chain; this also requires the
            // certificate to name this host.
            tls_->set_verify_callback(ssl::host_name_verification(url_.host));
        } else {
            plain_.emplace(io_);
        }
        resolver_.async_resolve(
            url_.host, url_.port,
            [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type results) {
                self->OnResolve(ec, std::move(results));
            });
    }

    // The TCP layer under either stream. Begin must have created one of them first.
    beast::tcp_stream& Lowest() { return tls_ ? beast::get_lowest_layer(*tls_) : *plain_; }

    void OnResolve(beast::error_code ec, tcp::resolver::results_type results) {
        if (ec) return Fail("resolve", ec);
        Lowest().async_connect(
            results, [self = shared_from_this()](beast::error_code ec2, const tcp::endpoint&) {
                self->OnConnect(ec2);
            });
    }

    void OnConnect(beast::error_code ec) {
        if (ec) return Fail("connect", ec);
        if (!tls_) return Send();
        tls_->async_handshake(ssl::stream_base::client,
                              [self = shared_from_this()](beast::error_code ec2) {
                                  if (ec2) return self->Fail("TLS", ec2);
                                  self->Send();
                              });
    }

    void Send() {
        request_line_ = http::request<http::empty_body>(http::verb::get, url_.target, 11);
        request_line_.set(http::field::host, url_.hostHeader);
        request_line_.set(http::field::user_agent, "forest-client");
        // set replaces a field of the same name, so a request header can override the two above,
        // and of a repeated name the last value is sent.
        for (const auto& [name, value] : request_.headers) request_line_.set(name, value);
        // A parser reads a single message, so each hop needs a new one; clearing the buffer drops
        // bytes left from the previous connection.
        parser_.emplace();
        // A body over the limit ends the read with an error and is reported as a "receive"
        // failure, not cut short.
        parser_->body_limit(request_.maxBodyBytes);
        buffer_.clear();
        auto onWrite = [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->Fail("send", ec);
            self->Receive();
        };
        if (tls_) {
            http::async_write(*tls_, request_line_, onWrite);
        } else {
            http::async_write(*plain_, request_line_, onWrite);
        }
    }

    void Receive() {
        auto onRead = [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->Fail("receive", ec);
            self->OnResponse();
        };
        if (tls_) {
            http::async_read(*tls_, buffer_, *parser_, onRead);
        } else {
            http::async_read(*plain_, buffer_, *parser_, onRead);
        }
    }

    void OnResponse() {
        auto message = parser_->release();
        const int status = static_cast<int>(message.result_int());
        const bool redirect =
            status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        // With no redirects left the 3xx response is delivered like any other: maxRedirects 0
        // returns the first 302 as it is.
        if (redirect && redirectsLeft_ > 0) {
            const auto location = message[http::field::location];
            const std::string next =
                RedirectTarget(url_, std::string_view(location.data(), location.size()));
            if (!next.empty()) {
                --redirectsLeft_;
                Close();
                return Begin(next);
            }
        }
        WebResponse response;
        response.status = status;
        response.body = std::move(message.body());
        // Repeated fields stay separate entries, in the order they are stored in the message.
        for (const auto& field : message) {
            const auto name = field.name_string();
            const auto value = field.value();
            response.headers.emplace_back(std::string(name.data(), name.size()),
                                          std::string(value.data(), value.size()));
        }
        response.url = currentUrl_;
        Finish(std::move(response));
    }

    // Does not report by itself. Cancelling the resolver or closing the socket makes the pending
    // step call back with an error, and Fail then turns that into "timed out".
    void OnTimeout() {
        if (finished_) return;
        timedOut_ = true;
        resolver_.cancel();
        if (plain_ || tls_) Lowest().close();
    }

    void Fail(const char* stage, beast::error_code ec) {
        // After a timeout, ec only says that the step was aborted, so the real cause replaces it.
        if (timedOut_) return Fail("timed out");
        Fail(std::string(stage) + ": " + ec.message());
    }

    void Fail(std::string error) {
        WebResponse response;
        response.error = std::move(error);
        // currentUrl_ is still empty when a header or the first URL was rejected.
        response.url = currentUrl_.empty() ? request_.url : currentUrl_;
        Finish(std::move(response));
    }

    void Close() {
        // A request refused before its first stream exists still passes through here, and Lowest
        // would then dereference an empty optional.
        if (!plain_ && !tls_) return;
        beast::error_code ignored;
        Lowest().socket().shutdown(tcp::socket::shutdown_both, ignored);
        Lowest().close();
    }

    void Finish(WebResponse response) {
        // Later calls are dropped, so done_ runs at most once.
        if (finished_) return;
        finished_ = true;
        // Releases the reference held by the timer's callback. Without this, GetBlocking would sit
        // in io.run() until the timeout even after a quick response.
        timer_.cancel();
        Close();
        if (response.IsNetworkError()) {
            // Only the host: the query may carry a key.
            log().info("Web: GET {} failed: {}", url_.host.empty() ? "(no host)" : url_.host,
                       response.error);
        }
        // An exception from the handler is logged here so that it does not unwind into the Asio
        // loop.
        try {
            done_(std::move(response));
        } catch (const std::exception& ex) {
            log().error("Web: completion handler threw: {}", ex.what());
        } catch (...) {
            log().error("Web: completion handler threw");
        }
    }

    asio::io_context& io_;
    tcp::resolver resolver_;
    asio::steady_timer timer_;
    WebRequest request_;
    // Declared after request_, because the constructor sets it from request_.maxRedirects and
    // members are initialized in declaration order.
    int redirectsLeft_;
    std::function<void(WebResponse)> done_;
    Url url_;
    std::string currentUrl_;
    // Begin fills one of these two, and which one is set tells the other steps whether to use TLS.
    std::optional<beast::tcp_stream> plain_;
    std::optional<beast::ssl_stream<beast::tcp_stream>> tls_;
    // The request, parser and buffer are members because the asynchronous write and read use them
    // after Send and Receive have returned.
    http::request<http::empty_body> request_line_;
    std::optional<http::response_parser<http::string_body>> parser_;
    beast::flat_buffer buffer_;
    bool finished_ = false;
    bool timedOut_ = false;
};

// The web IO thread: runs every asynchronous request; stopped and joined at exit.
class WebIo {
  public:
    static WebIo& Instance() {
        static WebIo io;
        return io;
    }
    asio::io_context& Context() { return io_; }

    // Stopping abandons requests still in flight, whose handlers are then not called. The join
    // must finish before the members go, since the thread is using io_.
    ~WebIo() {
        guard_.reset();
        io_.stop();
        if (thread_.joinable()) thread_.join();
    }

  private:
    // The work guard keeps io_.run() waiting while no request is pending; without it the thread
    // would end at once.
    WebIo() : guard_(asio::make_work_guard(io_)), thread_([this] { Run(); }) {}

    // run() may be called again after a handler throws, so one exception does not end the thread.
    // A normal return means the context was stopped.
    void Run() {
        for (;;) {
            try {
                io_.run();
                return;
            } catch (const std::exception& ex) {
                log().error("Web: IO thread caught: {}", ex.what());
            } catch (...) {
                log().error("Web: IO thread caught an unknown exception");
            }
        }
    }

    asio::io_context io_;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard_;
    // Last on purpose: the thread starts during construction and uses io_ immediately, so the
    // members above must already exist.
    std::thread thread_;
};

}  // namespace

// Returns the first match; a missing header and an empty one both give an empty string.
std::string WebResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (EqualsIgnoringCase(key, name)) return value;
    }
    return {};
}

void Web::Fetch(WebRequest request, std::function<void(WebResponse)> done) {
    auto& io = WebIo::Instance().Context();
    auto session = std::make_shared<Session>(io, std::move(request), std::move(done));
    // Posted, not called directly, so the whole session runs on the IO thread and even a bad URL
    // is reported there, not inside Fetch.
    asio::post(io, [session] { session->Start(); });
}

// The callback captures its own copy of source because the local one is gone when the response
// arrives; this relies on copies sharing one task.
Task<WebResponse> Web::Get(WebRequest request) {
    TaskCompletionSource<WebResponse> source;
    Fetch(std::move(request),
          [source](WebResponse response) mutable { source.SetResult(std::move(response)); });
    return source.GetTask();
}

Task<WebResponse> Web::Get(std::string url, WebHeaders headers, double timeoutSeconds) {
    WebRequest request;
    request.url = std::move(url);
    request.headers = std::move(headers);
    request.timeoutSeconds = timeoutSeconds;
    return Get(std::move(request));
}

WebResponse Web::GetBlocking(const WebRequest& request) {
    asio::io_context io;
    WebResponse out;
    auto session =
        std::make_shared<Session>(io, request, [&out](WebResponse r) { out = std::move(r); });
    session->Start();
    // From here only the pending callbacks own the session. io.run() returns when none are left,
    // and by then the callback has filled out, which it holds by reference.
    session.reset();
    io.run();
    return out;
}

}  // namespace engine
