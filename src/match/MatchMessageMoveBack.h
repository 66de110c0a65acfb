/*
 * Carries the server's answer to a move: the move itself, whose turn follows with its dice and
 * time, and a possible kick. It is plain data with a name table in Fields, and no code here ties
 * one member to another.
 */
#pragma once

#include "match/MatchMessage.h"

#include <optional>
#include <string>
#include <vector>

namespace forest {

// Server op 1: a validated move.
class MatchMessageMoveBack : public MatchMessage<MatchMessageMoveBack> {
  public:
    int Position = 0;
    int Dice = 0;
    int TurnTime = 0;
    std::optional<std::string> Turn;
    // Nothing here keeps Kick and KickName in step, so a reader should check that KickName has a
    // value even when Kick is true.
    bool Kick = false;
    std::optional<std::string> KickName;
    std::optional<std::string> Sender;
    int Dice1 = 0;
    int Dice2 = 0;
    // Optional as in MatchMessageMove, where a jump using both dice has no list.
    std::optional<std::vector<int>> IdPos;
    std::optional<std::string> BotUserHandle;
    int Steps = 0;
    int allTurnNumber = 0;

    static constexpr auto Fields() {
        using R = MatchMessageMoveBack;
        using match_codec::Member;
        // The texts, not the C++ names, identify the members to the codec, so renaming a member
        // must leave its text alone.
        return std::tuple{Member("Position", &R::Position),
                          Member("Dice", &R::Dice),
                          Member("TurnTime", &R::TurnTime),
                          Member("Turn", &R::Turn),
                          Member("Kick", &R::Kick),
                          Member("KickName", &R::KickName),
                          Member("Sender", &R::Sender),
                          Member("Dice1", &R::Dice1),
                          Member("Dice2", &R::Dice2),
                          Member("IdPos", &R::IdPos),
                          Member("BotUserHandle", &R::BotUserHandle),
                          Member("Steps", &R::Steps),
                          Member("allTurnNumber", &R::allTurnNumber)};
    }
};

}  // namespace forest
