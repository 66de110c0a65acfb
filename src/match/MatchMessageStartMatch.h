#pragma once

#include "match/MatchMessage.h"

#include <optional>
#include <string>
#include <utility>

namespace forest {

// Client op 0: ready to start. The client never hosts, so Host is false.
class MatchMessageStartMatch : public MatchMessage<MatchMessageStartMatch> {
  public:
    MatchMessageStartMatch() = default;
    MatchMessageStartMatch(bool ready, std::optional<std::string> ownerId, bool host)
        : Ready(ready), OwnerId(std::move(ownerId)), Host(host) {}

    bool Ready = false;
    std::optional<std::string> OwnerId;
    bool Host = false;

    static constexpr auto Fields() {
        using R = MatchMessageStartMatch;
        using match_codec::Member;
        return std::tuple{Member("Ready", &R::Ready), Member("OwnerId", &R::OwnerId),
                          Member("Host", &R::Host)};
    }
};

}  // namespace forest
