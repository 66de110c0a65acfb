#pragma once

#include "match/MatchMessage.h"

#include <optional>
#include <string>

namespace forest {

// Server ops 3 and 666: a new turn, or a removal. TurnPass below 1 means removed.
class MatchMessageTurn : public MatchMessage<MatchMessageTurn> {
  public:
    std::optional<std::string> Turn;
    int Dice1 = 0;
    int Dice2 = 0;
    std::optional<std::string> Sender;
    int TurnPass = 0;
    int allTurnNumber = 0;

    static constexpr auto Fields() {
        using R = MatchMessageTurn;
        using match_codec::Member;
        return std::tuple{
            Member("Turn", &R::Turn),         Member("Dice1", &R::Dice1),
            Member("Dice2", &R::Dice2),       Member("Sender", &R::Sender),
            Member("TurnPass", &R::TurnPass), Member("allTurnNumber", &R::allTurnNumber)};
    }
};

}  // namespace forest
