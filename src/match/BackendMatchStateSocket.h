#pragma once
// The match hub's view of the game backend's realtime socket. Thread-safe as backend::Socket is;
// a pending send keeps the socket alive.
#include <memory>

#include "backend/Socket.h"
#include "match/MatchStateSocket.h"

namespace forest {

class BackendMatchStateSocket final : public MatchStateSocket {
  public:
    explicit BackendMatchStateSocket(std::shared_ptr<backend::Socket> socket)
        : socket_(std::move(socket)) {}

    engine::Task<void> SendMatchStateAsync(std::string matchId, std::int64_t opCode,
                                           std::string body) override;
    engine::Event<const backend::MatchState&>& ReceivedMatchState() override {
        return socket_->ReceivedMatchState;
    }
    engine::Event<const backend::MatchPresenceEvent&>* ReceivedMatchPresence() override {
        return &socket_->ReceivedMatchPresence;
    }
    engine::Task<backend::Match> JoinMatchAsync(std::string matchId) override;
    engine::Task<void> LeaveMatchAsync(std::string matchId) override;

    const std::shared_ptr<backend::Socket>& socket() const { return socket_; }

  private:
    std::shared_ptr<backend::Socket> socket_;
};

}  // namespace forest
