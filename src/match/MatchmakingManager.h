#pragma once
// The peer-hosted match layer's view of the realtime socket (its matchmaker, the matches it forms
// and their states), the socket's own implementation of it, and the queue calls.
// Events are raised on the socket's IO thread; the calls may be made from the main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backend/ApiTypes.h"
#include "engine/Event.h"
#include "engine/Task.h"
#include "match/MatchmakingParams.h"

namespace backend {
class Socket;
}

namespace forest {

class MatchmakingSocket {
  public:
    virtual ~MatchmakingSocket() = default;

    virtual engine::Task<backend::MatchmakerTicket> AddMatchmakerAsync(
        const MatchmakingParams& params) = 0;
    virtual engine::Task<void> RemoveMatchmakerAsync(std::string ticket) = 0;
    // The match the matchmaker formed (its token or id), or a match by id.
    virtual engine::Task<backend::Match> JoinMatchAsync(
        const backend::MatchmakerMatched& found) = 0;
    virtual engine::Task<backend::Match> JoinMatchAsync(std::string matchId) = 0;
    // Completes when the state was handed to the socket.
    virtual engine::Task<void> SendMatchStateAsync(std::string matchId, std::int64_t opCode,
                                                   std::string body) = 0;

    virtual engine::Event<const backend::MatchmakerMatched&>& ReceivedMatchmakerMatched() = 0;
    virtual engine::Event<const backend::MatchPresenceEvent&>& ReceivedMatchPresence() = 0;
    virtual engine::Event<const backend::MatchState&>& ReceivedMatchState() = 0;
};

// The session's realtime socket.
std::shared_ptr<MatchmakingSocket> MakeMatchmakingSocket(std::shared_ptr<backend::Socket> socket);

class MatchmakingManager {
  public:
    // The ticket, or none (logged) when there is no request or the socket refused it.
    static engine::Task<std::optional<std::string>> EnterQueueAsync(
        std::shared_ptr<MatchmakingSocket> socket, const MatchmakingParams* params);
    // True when the ticket was removed; false (logged) on failure.
    static engine::Task<bool> LeaveQueueAsync(std::shared_ptr<MatchmakingSocket> socket,
                                              std::string ticket);

    // The search for `table` that excludes `userName`: same table, cup 6. The name is escaped,
    // so query syntax in it stays part of the name.
    static MatchmakingParams SearchRequest(const std::string& table, const std::string& userName,
                                           const std::string& playfab);
    // `text` with the matchmaker query's special characters (and spaces) escaped.
    static std::string EscapeQueryValue(const std::string& text);
};

}  // namespace forest
