#pragma once
// A realtime request failed: either the server's error envelope (code and message verbatim, e.g.
// code 4 "Match not found") or a local refusal ("Socket is already connected", an outgoing frame
// over the size limit, a request on a socket that is not connected).
#include <map>
#include <stdexcept>
#include <string>

namespace backend {

class SocketError : public std::runtime_error {
  public:
    // Code used for refusals made by this client rather than by the server.
    static constexpr int kLocal = -1;

    SocketError(int code, const std::string& message,
                std::map<std::string, std::string> context = {})
        : std::runtime_error(message), code_(code), context_(std::move(context)) {}

    int Code() const { return code_; }
    bool IsLocal() const { return code_ == kLocal; }
    const std::map<std::string, std::string>& Context() const { return context_; }

  private:
    int code_;
    std::map<std::string, std::string> context_;
};

}  // namespace backend
