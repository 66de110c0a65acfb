#pragma once

#include "match/MatchMessage.h"

namespace forest {

// Client op 5: the image number of the tree tapped in guess mode.
class MatchMessageGuess : public MatchMessage<MatchMessageGuess> {
  public:
    MatchMessageGuess() = default;
    explicit MatchMessageGuess(int guess) : Guess(guess) {}

    int Guess = 0;

    static constexpr auto Fields() {
        using R = MatchMessageGuess;
        using match_codec::Member;
        return std::tuple{Member("Guess", &R::Guess)};
    }
};

}  // namespace forest
