/*
 * Carries an optional byte list and a float, and pairs both with their JSON names in Fields(),
 * which the inherited Parse and ToJson walk.
 */
#pragma once

#include "match/MatchMessage.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace forest {

// Server op 7: parsed and dropped.
class MatchMessageArray : public MatchMessage<MatchMessageArray> {
  public:
    std::optional<std::vector<std::uint8_t>> Array;
    float Time = 0.0f;

    static constexpr auto Fields() {
        using R = MatchMessageArray;
        using match_codec::Member;
        return std::tuple{Member("Array", &R::Array), Member("Time", &R::Time)};
    }
};

}  // namespace forest
