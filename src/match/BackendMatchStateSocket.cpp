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

engine::Task<backend::Match> BackendMatchStateSocket::JoinMatchAsync(std::string matchId) {
    const std::shared_ptr<backend::Socket> socket = socket_;
    co_return co_await socket->JoinMatchAsync(matchId);
}

engine::Task<void> BackendMatchStateSocket::LeaveMatchAsync(std::string matchId) {
    const std::shared_ptr<backend::Socket> socket = socket_;
    co_await socket->LeaveMatchAsync(matchId);
}

}  // namespace forest
