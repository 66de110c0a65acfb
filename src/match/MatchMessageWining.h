/*
 * Reports the end of a match with up to three winners, up to three losers and two reward amounts,
 * named in Fields.
 */
#pragma once

#include "match/MatchMessage.h"

#include <optional>
#include <string>

namespace forest {

// Server ops 6, 66 and 6666: end of match.
class MatchMessageWining : public MatchMessage<MatchMessageWining> {
  public:
    // Each id is optional by itself, so smaller matches can leave some absent; check each one
    // before use.
    std::optional<std::string> WinerId1;
    std::optional<std::string> WinerId2;
    std::optional<std::string> WinerId3;
    std::optional<std::string> LoserId1;
    std::optional<std::string> LoserId2;
    std::optional<std::string> LoserId3;
    int Reward = 0;
    int Reward2 = 0;

    static constexpr auto Fields() {
        using R = MatchMessageWining;
        using match_codec::Member;
        // The single n in WinerId is part of the text name too, so both spellings must stay.
        return std::tuple{Member("WinerId1", &R::WinerId1), Member("WinerId2", &R::WinerId2),
                          Member("WinerId3", &R::WinerId3), Member("LoserId1", &R::LoserId1),
                          Member("LoserId2", &R::LoserId2), Member("LoserId3", &R::LoserId3),
                          Member("Reward", &R::Reward),     Member("Reward2", &R::Reward2)};
    }
};

}  // namespace forest
