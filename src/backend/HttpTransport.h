#pragma once
// HTTP/1.1 requests to one server over kept-alive connections, run on the IO thread.
// Thread-safe: Send may be called from any thread. Completion callbacks run on the IO thread.
// Pending requests share ownership of the transport, so it may be released while they run.
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/IoService.h"

namespace backend::detail {

struct HttpRequest {
    std::string method;  // "GET", "POST", "PUT", "DELETE"
    std::string target;  // path and query, already percent-encoded
    std::string authorization;
    std::string body;
    bool hasBody = false;
};

struct HttpResponse {
    int status = 0;
    std::string body;
    std::string contentType;
};

class HttpTransport : public std::enable_shared_from_this<HttpTransport> {
  public:
    using Done = std::function<void(std::exception_ptr, HttpResponse)>;

    HttpTransport(std::shared_ptr<IoService> io, std::string scheme, std::string host,
                  std::uint16_t port);
    ~HttpTransport();

    // Failures are TransportError (connect, time-out, closed); any HTTP status is a response.
    void Send(HttpRequest request, std::chrono::milliseconds timeout, Done done);

    bool UsesTls() const { return tls_; }

  private:
    struct Connection;
    struct Run;
    std::shared_ptr<IoService> io_;
    bool tls_;
    std::string host_;
    std::uint16_t port_;
    std::vector<std::unique_ptr<Connection>> idle_;  // IO thread only
};

}  // namespace backend::detail
