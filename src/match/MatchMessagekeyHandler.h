/*
 * Carries the outcome of a guess together with the image numbers and the sender, as plain members
 * named in Fields.
 */
#pragma once

#include "match/MatchMessage.h"

#include <optional>
#include <string>

namespace forest {

// Server ops 5 and 55: a guess result.
class MatchMessagekeyHandler : public MatchMessage<MatchMessagekeyHandler> {
  public:
    int CurrentImageNumber = 0;
    // A bool here, but an int under the same name in MatchMessageGuess, so the two messages cannot
    // share a decoder type.
    bool Guess = false;
    int ImageNumber = 0;
    int TrueAnswer = 0;
    std::optional<std::string> Sender;

    static constexpr auto Fields() {
        using R = MatchMessagekeyHandler;
        using match_codec::Member;
        return std::tuple{Member("CurrentImageNumber", &R::CurrentImageNumber),
                          Member("Guess", &R::Guess), Member("ImageNumber", &R::ImageNumber),
                          Member("TrueAnswer", &R::TrueAnswer), Member("Sender", &R::Sender)};
    }
};

}  // namespace forest
