#pragma once
// A match socket that records what the hub sends (op code and body), joins any match at once
// and never receives on its own: tests raise `received` themselves.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "match/MatchStateSocket.h"

namespace testkit {

class SentMatchStates final : public forest::MatchStateSocket {
  public:
    std::vector<std::pair<std::int64_t, std::string>> sent;
    engine::Event<const backend::MatchState&> received;

    engine::Task<void> SendMatchStateAsync(std::string, std::int64_t opCode,
                                           std::string body) override {
        sent.emplace_back(opCode, std::move(body));
        return engine::CompletedTask();
    }
    engine::Event<const backend::MatchState&>& ReceivedMatchState() override { return received; }
    engine::Task<backend::Match> JoinMatchAsync(std::string id) override {
        backend::Match m;
        m.matchId = std::move(id);
        return engine::FromResult(std::move(m));
    }
    engine::Task<void> LeaveMatchAsync(std::string) override { return engine::CompletedTask(); }

    int Count(std::int64_t op) const {
        int n = 0;
        for (const auto& s : sent) n += s.first == op ? 1 : 0;
        return n;
    }
};

}  // namespace testkit
