#pragma once
// The server could not be reached or stopped answering: refused connect, time-out, reset, a
// connection closed before the reply, a TLS failure. Never carries a server answer (see ApiError).
#include <stdexcept>
#include <string>

namespace backend {

class TransportError : public std::runtime_error {
  public:
    enum class Kind { Connect, Timeout, Closed, Protocol };

    TransportError(Kind kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}

    Kind kind() const { return kind_; }

  private:
    Kind kind_;
};

}  // namespace backend
