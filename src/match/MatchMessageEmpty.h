#pragma once

#include "match/MatchMessage.h"

namespace forest {

// Body of the client ops that carry nothing (8, 9, 11, 55, 888, 999, 9999): "{}".
class MatchMessageEmpty : public MatchMessage<MatchMessageEmpty> {
  public:
    MatchMessageEmpty() = default;

    static constexpr auto Fields() { return std::tuple<>{}; }
};

}  // namespace forest
