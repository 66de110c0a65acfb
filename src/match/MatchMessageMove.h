/*
 * Carries one move from the client as five values, which Fields lists by name for the base
 * template; it can be built empty and filled, or in one go.
 */
#pragma once

#include "match/MatchMessage.h"

#include <optional>
#include <utility>
#include <vector>

namespace forest {

// Client op 1: a move. A jump that uses both dice has no IdPos, Dice 0 and TreeSee -1.
class MatchMessageMove : public MatchMessage<MatchMessageMove> {
  public:
    MatchMessageMove() = default;
    // The list is taken by value and moved into place, so passing a temporary avoids copying its
    // ints.
    MatchMessageMove(int position, int dice, std::optional<std::vector<int>> idPos, int treeSee,
                     int steps)
        : Position(position), Dice(dice), IdPos(std::move(idPos)), TreeSee(treeSee), Steps(steps) {}

    int Position = 0;
    int Dice = 0;
    std::optional<std::vector<int>> IdPos;
    // A default-built message has 0 here, so a jump using both dice must set -1 explicitly.
    int TreeSee = 0;
    int Steps = 0;

    static constexpr auto Fields() {
        using R = MatchMessageMove;
        using match_codec::Member;
        return std::tuple{Member("Position", &R::Position), Member("Dice", &R::Dice),
                          Member("IdPos", &R::IdPos), Member("TreeSee", &R::TreeSee),
                          Member("Steps", &R::Steps)};
    }
};

}  // namespace forest
