#pragma once

#include "match/MatchMessage.h"

#include <optional>
#include <string>
#include <utility>

namespace forest {

// Party data op 2: the id of the friends match the party host created.
class MessagePartyMatch : public MatchMessage<MessagePartyMatch> {
  public:
    MessagePartyMatch() = default;
    explicit MessagePartyMatch(std::optional<std::string> id) : matchId(std::move(id)) {}

    std::optional<std::string> matchId;

    static constexpr auto Fields() {
        using R = MessagePartyMatch;
        using match_codec::Member;
        return std::tuple{Member("matchId", &R::matchId)};
    }
};

}  // namespace forest
