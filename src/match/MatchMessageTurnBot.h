/*
 * Carries the same turn data as MatchMessageTurn, plus a bot's handle and a list of memories, as
 * plain members named in Fields.
 */
#pragma once

#include "match/MatchMessage.h"

#include <optional>
#include <string>
#include <vector>

namespace forest {

// Server ops 10 and 35: a turn in a match with bots.
class MatchMessageTurnBot : public MatchMessage<MatchMessageTurnBot> {
  public:
    std::optional<std::string> Turn;
    int Dice1 = 0;
    int Dice2 = 0;
    // Absent means no list came with the turn, which differs from an empty list.
    std::optional<std::vector<int>> Memories;
    std::optional<std::string> BotUserHandle;
    std::optional<std::string> Sender;
    int TurnPass = 0;
    int allTurnNumber = 0;

    static constexpr auto Fields() {
        using R = MatchMessageTurnBot;
        using match_codec::Member;
        // Memories and BotUserHandle are the two entries that MatchMessageTurn lacks; the other
        // six use the same names there.
        return std::tuple{Member("Turn", &R::Turn),
                          Member("Dice1", &R::Dice1),
                          Member("Dice2", &R::Dice2),
                          Member("Memories", &R::Memories),
                          Member("BotUserHandle", &R::BotUserHandle),
                          Member("Sender", &R::Sender),
                          Member("TurnPass", &R::TurnPass),
                          Member("allTurnNumber", &R::allTurnNumber)};
    }
};

}  // namespace forest
