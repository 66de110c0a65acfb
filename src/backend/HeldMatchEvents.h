#pragma once
// Match events (states and presences) that reach a socket while a join of their match is in
// flight. The server may send an authoritative match's first states before the join's reply;
// they are held, in order, until the join completed and someone listens, and dropped when the
// join fails or when no one listens within the time-out. Not thread-safe: the socket's IO
// thread owns it.
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "backend/ApiTypes.h"

namespace backend {

// The match a join asks for: by id, or by token (the match is known from the reply only).
struct MatchJoinTarget {
    enum class By { Id, Token };
    By by = By::Id;
    std::string matchId;

    static MatchJoinTarget Id(std::string matchId) { return {By::Id, std::move(matchId)}; }
    static MatchJoinTarget Token() { return {By::Token, {}}; }
};

class HeldMatchEvents {
  public:
    using Clock = std::chrono::steady_clock;
    using Event = std::variant<MatchState, MatchPresenceEvent>;

    explicit HeldMatchEvents(std::chrono::milliseconds timeout) : timeout_(timeout) {}

    void BeginJoin(const MatchJoinTarget& target);
    // joinedMatchId: the match of the reply, empty when the join failed.
    void EndJoin(const MatchJoinTarget& target, const std::string& joinedMatchId,
                 Clock::time_point now);

    // True when the event was held; false means it must be raised now.
    bool Hold(const std::string& matchId, Event event);

    struct Released {
        std::vector<Event> events;  // to raise now, in arrival order per match
        std::size_t dropped = 0;    // expired with no listener
        bool waiting = false;       // some are still held for a listener: call again later
    };
    // Hands out the events of completed joins when someone listens; otherwise drops those held
    // past the time-out.
    Released Release(bool listening, Clock::time_point now);

    void Clear();
    bool Empty() const { return held_.empty(); }

  private:
    struct Held {
        std::vector<Event> events;
        bool releasable = false;
        Clock::time_point deadline;
    };
    bool Covered(const std::string& matchId) const;

    std::chrono::milliseconds timeout_;
    std::map<std::string, int> joining_;  // joins by id in flight
    int tokenJoins_ = 0;                  // joins by token in flight
    std::set<std::string> joined_;
    std::map<std::string, Held> held_;
};

}  // namespace backend
