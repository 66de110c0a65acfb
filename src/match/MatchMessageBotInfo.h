#pragma once

#include "match/MatchMessage.h"

#include <optional>
#include <string>

namespace forest {

// Server op 1000: bots seated in the waiting room; absent ones are not seated.
class MatchMessageBotInfo : public MatchMessage<MatchMessageBotInfo> {
  public:
    std::optional<std::string> bot1;
    std::optional<std::string> bot2;
    std::optional<std::string> bot3;
    std::optional<std::string> bot4;
    std::optional<std::string> bot5;

    static constexpr auto Fields() {
        using R = MatchMessageBotInfo;
        using match_codec::Member;
        return std::tuple{Member("bot1", &R::bot1), Member("bot2", &R::bot2),
                          Member("bot3", &R::bot3), Member("bot4", &R::bot4),
                          Member("bot5", &R::bot5)};
    }
};

}  // namespace forest
