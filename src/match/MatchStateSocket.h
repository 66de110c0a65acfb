#pragma once
// What the match hub needs of the realtime socket: a send of a body with an op code to a match,
// and the event that delivers received states. The session manager owns the socket and hands the
// hub an implementation of this.
// Thread safety: SendMatchStateAsync may be called from any thread; ReceivedMatchState is raised
// on the socket's IO thread. The implementation must outlive its pending sends (shared-owned).
#include <cstdint>
#include <string>

#include "backend/ApiTypes.h"
#include "engine/Event.h"
#include "engine/Task.h"

namespace forest {

class MatchStateSocket {
  public:
    virtual ~MatchStateSocket() = default;

    // Completes when the state went out; faults with the error (socket closed, send error).
    // No target presences: the state goes to the match as a whole.
    virtual engine::Task<void> SendMatchStateAsync(std::string matchId, std::int64_t opCode,
                                                   std::string body) = 0;

    virtual engine::Event<const backend::MatchState&>& ReceivedMatchState() = 0;
    // Joins and leaves of the current match, raised on the IO thread; null when not offered.
    virtual engine::Event<const backend::MatchPresenceEvent&>* ReceivedMatchPresence() {
        return nullptr;
    }

    // Joins a match by id (no join metadata); faults with the backend's error.
    virtual engine::Task<backend::Match> JoinMatchAsync(std::string matchId) = 0;
    // Leaves the match; faults with the backend's error.
    virtual engine::Task<void> LeaveMatchAsync(std::string matchId) = 0;
};

}  // namespace forest
