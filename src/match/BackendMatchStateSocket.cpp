#include "match/BackendMatchStateSocket.h"

namespace forest {

// A coroutine of its own, so the id and body outlive the socket's send, which takes them by
// reference.
engine::Task<void> BackendMatchStateSocket::SendMatchStateAsync(std::string matchId,
                                                                std::int64_t opCode,
                                                                std::string body) {
    const std::shared_ptr<backend::Socket> socket = socket_;
    co_await socket->SendMatchStateAsync(matchId, opCode, body);
}

}  // namespace forest
