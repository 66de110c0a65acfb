/*
 * Sends single blocking HTTP requests and keeps WebSocket connections open for tests that need to
 * see exactly what the server put on the wire. A socket's IO thread appends whatever arrives to
 * one list under a lock, and the test's thread reads that list through a cursor, so frames are
 * seen in the order they came. Writes are handed to the IO thread and waited for. Text that is not
 * JSON turns into a discarded value and not an exception, which lets tests check malformed
 * traffic.
 */
#pragma once
// A deliberately small HTTP and WebSocket client for checking the stand-in server on the wire.
// It shares no code with the game's backend client, so the server's checks stay independent.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <nlohmann/json.hpp>

namespace servertest {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;
using json = nlohmann::json;
using namespace std::chrono_literals;

struct HttpResult {
    int status = 0;
    std::string contentType;
    std::string body;
    json Json() const { return json::parse(body, nullptr, false); }
};

// Opens a connection for this one request and blocks until the whole response is read. Error
// statuses are returned like others, but a failed connect, write or read throws
// boost::system::system_error.
inline HttpResult Http(std::uint16_t port, http::verb method, const std::string& target,
                       const std::map<std::string, std::string>& headers = {},
                       const std::string& body = "") {
    asio::io_context ioc;
    beast::tcp_stream stream(ioc);
    stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    // The 11 is Beast's way to write HTTP/1.1.
    http::request<http::string_body> req{method, target, 11};
    req.set(http::field::host, "127.0.0.1");
    for (const auto& [k, v] : headers) req.set(k, v);
    // A POST or PUT without a body still needs prepare_payload, which then sends a Content-Length
    // of 0.
    if (!body.empty() || method == http::verb::post || method == http::verb::put) {
        req.body() = body;
        req.prepare_payload();
    }
    http::write(stream, req);
    beast::flat_buffer buffer;
    http::response<http::string_body> res;
    http::read(stream, buffer, res);
    // The response is already complete, so it does not matter if the server has closed first.
    beast::error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    return HttpResult{int(res.result_int()), std::string(res[http::field::content_type]),
                      res.body()};
}

// The server key is the user name and the password is empty, hence the trailing colon:
// "defaultkey:" is 11 bytes and encodes to 16 characters.
inline std::string Basic(const std::string& serverKey) {
    const std::string raw = serverKey + ":";
    std::string out;
    out.resize(beast::detail::base64::encoded_size(raw.size()));
    out.resize(beast::detail::base64::encode(out.data(), raw.data(), raw.size()));
    return "Basic " + out;
}

inline std::string Bearer(const std::string& token) {
    return "Bearer " + token;
}

inline std::string Base64(const std::string& raw) {
    std::string out(beast::detail::base64::encoded_size(raw.size()), '\0');
    out.resize(beast::detail::base64::encode(out.data(), raw.data(), raw.size()));
    return out;
}

// Keeps letters, digits and four marks and escapes every other byte. '+' is 0x2B, so its halves 2
// and 11 pick '2' and 'B' and give "%2B".
inline std::string PercentEncode(const std::string& s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The byte must be unsigned: a negative char would be invalid for isalnum and would index
    // outside kHex.
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// What a socket saw, in order.
struct Frame {
    enum Kind { Text, Ping, Closed } kind;
    std::string text;
    int closeCode = -1;  // for Closed: the close frame's code, 0 for an empty frame, -1 for none
};

// A WebSocket client on its own IO thread that records every frame it receives.
class RawSocket {
  public:
    // Connects and shakes hands on the caller's thread. A refused TCP connection throws, while a
    // refused upgrade leaves Open() false with no IO thread started.
    RawSocket(std::uint16_t port, const std::string& target) : ws_(ioc_) {
        auto& sock = beast::get_lowest_layer(ws_);
        sock.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        http::response<http::string_body> res;
        beast::error_code ec;
        ws_.handshake(res, "127.0.0.1", target, ec);
        if (ec) return;
        // Beast answers pings by itself while a read is pending; the callback merely records them.
        // It is set before the first read so that none is missed.
        ws_.control_callback([this](websocket::frame_type kind, beast::string_view) {
            if (kind == websocket::frame_type::ping) Push(Frame{Frame::Ping, {}});
        });
        open_ = true;
        // The read must be queued before the thread starts, or run() would find no work and return
        // at once.
        Read();
        thread_ = std::thread([this] { ioc_.run(); });
    }

    ~RawSocket() {
        // The stream belongs to the IO thread, so it is closed there. That drops TCP without a
        // close frame, ends the pending read with an error and leaves run() without work, so the
        // join can finish. Joining here keeps the thread from using members that are being
        // destroyed.
        asio::post(ioc_, [this] {
            beast::error_code ignored;
            beast::get_lowest_layer(ws_).close();
        });
        if (thread_.joinable()) thread_.join();
    }

    bool Open() const { return open_; }

    void SendText(const std::string& text) { Write(text, false); }
    void SendBinary(const std::string& bytes) { Write(bytes, true); }
    void Send(const json& msg) { SendText(msg.dump()); }

    // The next text frame (pings are skipped), or nullopt on time-out or close.
    std::optional<json> Next(std::chrono::milliseconds timeout = 3000ms) {
        // One deadline covers the whole call, so a stream of pings cannot stretch the wait.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::unique_lock lock(mu_);
        for (;;) {
            if (!cv_.wait_until(lock, deadline, [&] { return cursor_ < frames_.size(); })) {
                return std::nullopt;
            }
            const Frame f = frames_[cursor_++];
            if (f.kind == Frame::Text) return json::parse(f.text, nullptr, false);
            if (f.kind == Frame::Closed) {
                // The closed marker stays unread, so later calls return nullopt at once and do not
                // wait for their time-out.
                --cursor_;
                return std::nullopt;
            }
        }
    }

    // The next text frame that has `key`, skipping others.
    std::optional<json> NextWith(const std::string& key,
                                 std::chrono::milliseconds timeout = 3000ms) {
        // Frames that are skipped are used up and cannot be read later, so checks must follow the
        // order of arrival. The time-out is shared by all of them.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // A wait of zero still returns a frame that has already arrived.
            auto m = Next(std::max(left, std::chrono::milliseconds(0)));
            if (!m || m->contains(key)) return m;
        }
    }

    // Waits for the end of the connection; returns the close code seen (see Frame).
    std::optional<int> WaitClosed(std::chrono::milliseconds timeout = 3000ms) {
        // Searches the whole list and leaves the cursor alone, so it works before or after the
        // other frames are read.
        std::unique_lock lock(mu_);
        const bool done = cv_.wait_for(lock, timeout, [&] {
            return std::any_of(frames_.begin(), frames_.end(),
                               [](const Frame& f) { return f.kind == Frame::Closed; });
        });
        if (!done) return std::nullopt;
        for (const auto& f : frames_) {
            if (f.kind == Frame::Closed) return f.closeCode;
        }
        return std::nullopt;
    }

    std::size_t PingCount() {
        std::lock_guard lock(mu_);
        return std::count_if(frames_.begin(), frames_.end(),
                             [](const Frame& f) { return f.kind == Frame::Ping; });
    }

    // Nothing more arrives within `window` (real time; only for "nothing else came" checks).
    bool Quiet(std::chrono::milliseconds window = 300ms) { return !Next(window).has_value(); }

  private:
    // Needs an open socket: without the IO thread the posted write never runs and the wait does
    // not end. Waiting is also what keeps the captured references valid. A write error is not
    // reported here.
    void Write(const std::string& payload, bool binary) {
        std::promise<void> done;
        asio::post(ioc_, [&] {
            beast::error_code ec;
            ws_.binary(binary);
            ws_.write(asio::buffer(payload), ec);
            done.set_value();
        });
        done.get_future().wait();
    }

    void Read() {
        ws_.async_read(buffer_, [this](beast::error_code ec, std::size_t) {
            if (ec) {
                int code = -1;
                // The server's code exists only if a close frame came; any other end of the
                // connection keeps -1.
                if (ec == websocket::error::closed) code = int(ws_.reason().code);
                Push(Frame{Frame::Closed, {}, code});
                return;
            }
            Push(Frame{Frame::Text, beast::buffers_to_string(buffer_.data())});
            // The read appends to the buffer, so without this the next frame would start with the
            // text of this one.
            buffer_.consume(buffer_.size());
            Read();
        });
    }

    void Push(Frame f) {
        {
            std::lock_guard lock(mu_);
            frames_.push_back(std::move(f));
        }
        // Notified after the lock is released, so a woken reader does not run straight into it.
        cv_.notify_all();
    }

    asio::io_context ioc_;
    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buffer_;
    std::thread thread_;
    bool open_ = false;
    // Guards frames_ and cursor_, which the IO thread and the test's thread share.
    std::mutex mu_;
    std::condition_variable cv_;
    std::deque<Frame> frames_;
    std::size_t cursor_ = 0;
};

}  // namespace servertest
