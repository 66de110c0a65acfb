#pragma once
// The one network thread of the backend layer: an Asio io_context run on its own thread, with a
// TLS context for https/wss. Shared by every Client and Socket; it stops when the last holder
// lets go. Thread-safe. Holders may be released on any thread, the IO thread included.
// Asio is only declared here: the files that drive it include its headers themselves, so the
// rest of the client compiles without them.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace boost::asio {
class io_context;
namespace ssl {
class context;
}
}  // namespace boost::asio

namespace backend::detail {

// The largest message taken from the server, a socket frame or a REST body: well above any
// reply the game asks for, low enough that a hostile server cannot make the client hold
// hundreds of MB. A larger one is refused before its payload is read.
constexpr std::size_t kMaxInboundMessage = 4 * 1024 * 1024;

class IoService {
  public:
    // The running service, started on first use.
    static std::shared_ptr<IoService> Shared();

    IoService();
    ~IoService();
    IoService(const IoService&) = delete;
    IoService& operator=(const IoService&) = delete;

    boost::asio::io_context& Context();
    // Made on first use: setting up OpenSSL costs more than the rest of the service.
    boost::asio::ssl::context& Tls();
    // Runs fn on the IO thread, after what is queued there already.
    void Post(std::function<void()> fn);
    bool InIoThread() const { return std::this_thread::get_id() == thread_.get_id(); }

  private:
    struct Core;
    std::shared_ptr<Core> core_;
    std::thread thread_;
    std::once_flag tlsOnce_;
    std::unique_ptr<boost::asio::ssl::context> tls_;
};

}  // namespace backend::detail
