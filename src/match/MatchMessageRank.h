/*
 * Holds the score board as six columns of six seat-numbered members, 36 in all. A row is read by
 * passing one zero-based seat to each accessor: seat 0 gives User1, PlayerKick1, TrueAnswer1,
 * FalseAnswer1, DoubleDice1 and ExitPlayer1. The accessors share that mapping through SeatMember,
 * and Fields lists the same members by text name for the base template. The rows stay in seat
 * order; no ranking is worked out here.
 */
#pragma once

#include "match/MatchMessage.h"

#include <optional>
#include <string>

namespace forest {

// Server op 11: the score board.
class MatchMessageRank : public MatchMessage<MatchMessageRank> {
  public:
    // A seat without a user leaves its optional absent, while its numbers below still read 0. Test
    // the user first to tell an unused seat from a player with no score.
    std::optional<std::string> User1;
    std::optional<std::string> User2;
    std::optional<std::string> User3;
    std::optional<std::string> User4;
    std::optional<std::string> User5;
    std::optional<std::string> User6;
    // From here on each column is made of plain ints starting at 0, so a missing value cannot be
    // told from a real zero.
    int PlayerKick1 = 0;
    int PlayerKick2 = 0;
    int PlayerKick3 = 0;
    int PlayerKick4 = 0;
    int PlayerKick5 = 0;
    int PlayerKick6 = 0;
    int TrueAnswer1 = 0;
    int TrueAnswer2 = 0;
    int TrueAnswer3 = 0;
    int TrueAnswer4 = 0;
    int TrueAnswer5 = 0;
    int TrueAnswer6 = 0;
    // Kept apart from TrueAnswer; no total or difference of the two is stored, so a caller wanting
    // one must compute it from the same seat.
    int FalseAnswer1 = 0;
    int FalseAnswer2 = 0;
    int FalseAnswer3 = 0;
    int FalseAnswer4 = 0;
    int FalseAnswer5 = 0;
    int FalseAnswer6 = 0;
    // The digit is the seat number here, whereas in Dice1 and Dice2 of the turn messages it
    // numbers the dice.
    int DoubleDice1 = 0;
    int DoubleDice2 = 0;
    int DoubleDice3 = 0;
    int DoubleDice4 = 0;
    int DoubleDice5 = 0;
    int DoubleDice6 = 0;
    int ExitPlayer1 = 0;
    int ExitPlayer2 = 0;
    int ExitPlayer3 = 0;
    int ExitPlayer4 = 0;
    int ExitPlayer5 = 0;
    int ExitPlayer6 = 0;

    // The seat-numbered members by seat (0 to 5).
    const std::optional<std::string>& User(std::size_t seat) const {
        // Returns a reference to avoid copying the string; copy the optional if it has to outlive
        // the message.
        return SeatMember(*this, seat,
                          std::array{&MatchMessageRank::User1, &MatchMessageRank::User2,
                                     &MatchMessageRank::User3, &MatchMessageRank::User4,
                                     &MatchMessageRank::User5, &MatchMessageRank::User6});
    }
    // The pointers must run from 1 to 6 in order, since the position in the array is the seat:
    // PlayerKick(3) reads PlayerKick4.
    int PlayerKick(std::size_t seat) const {
        return SeatMember(
            *this, seat,
            std::array{&MatchMessageRank::PlayerKick1, &MatchMessageRank::PlayerKick2,
                       &MatchMessageRank::PlayerKick3, &MatchMessageRank::PlayerKick4,
                       &MatchMessageRank::PlayerKick5, &MatchMessageRank::PlayerKick6});
    }
    // All six pointers have one type, pointer to int member, which lets std::array deduce its
    // element type and size from the list.
    int TrueAnswer(std::size_t seat) const {
        return SeatMember(
            *this, seat,
            std::array{&MatchMessageRank::TrueAnswer1, &MatchMessageRank::TrueAnswer2,
                       &MatchMessageRank::TrueAnswer3, &MatchMessageRank::TrueAnswer4,
                       &MatchMessageRank::TrueAnswer5, &MatchMessageRank::TrueAnswer6});
    }
    // A pointer from another int column would compile here too, so check the column name as well
    // as the digit when editing.
    int FalseAnswer(std::size_t seat) const {
        return SeatMember(
            *this, seat,
            std::array{&MatchMessageRank::FalseAnswer1, &MatchMessageRank::FalseAnswer2,
                       &MatchMessageRank::FalseAnswer3, &MatchMessageRank::FalseAnswer4,
                       &MatchMessageRank::FalseAnswer5, &MatchMessageRank::FalseAnswer6});
    }
    // For seat 5 this reads DoubleDice6, the last entry; 6 is already outside the array.
    int DoubleDice(std::size_t seat) const {
        return SeatMember(
            *this, seat,
            std::array{&MatchMessageRank::DoubleDice1, &MatchMessageRank::DoubleDice2,
                       &MatchMessageRank::DoubleDice3, &MatchMessageRank::DoubleDice4,
                       &MatchMessageRank::DoubleDice5, &MatchMessageRank::DoubleDice6});
    }
    // The seat is the zero-based one used for User, so passing the digit from the member name
    // would be off by one.
    int ExitPlayer(std::size_t seat) const {
        return SeatMember(
            *this, seat,
            std::array{&MatchMessageRank::ExitPlayer1, &MatchMessageRank::ExitPlayer2,
                       &MatchMessageRank::ExitPlayer3, &MatchMessageRank::ExitPlayer4,
                       &MatchMessageRank::ExitPlayer5, &MatchMessageRank::ExitPlayer6});
    }

    // The texts exist only in this table; the accessors above work from member pointers and do not
    // depend on them.
    static constexpr auto Fields() {
        using R = MatchMessageRank;
        using match_codec::Member;
        // A seventh seat would need six new entries here, one per column, plus a seventh pointer
        // in each accessor's array.
        return std::tuple{Member("User1", &R::User1),
                          Member("User2", &R::User2),
                          Member("User3", &R::User3),
                          Member("User4", &R::User4),
                          Member("User5", &R::User5),
                          Member("User6", &R::User6),
                          Member("PlayerKick1", &R::PlayerKick1),
                          Member("PlayerKick2", &R::PlayerKick2),
                          Member("PlayerKick3", &R::PlayerKick3),
                          Member("PlayerKick4", &R::PlayerKick4),
                          Member("PlayerKick5", &R::PlayerKick5),
                          Member("PlayerKick6", &R::PlayerKick6),
                          Member("TrueAnswer1", &R::TrueAnswer1),
                          Member("TrueAnswer2", &R::TrueAnswer2),
                          Member("TrueAnswer3", &R::TrueAnswer3),
                          Member("TrueAnswer4", &R::TrueAnswer4),
                          Member("TrueAnswer5", &R::TrueAnswer5),
                          Member("TrueAnswer6", &R::TrueAnswer6),
                          Member("FalseAnswer1", &R::FalseAnswer1),
                          Member("FalseAnswer2", &R::FalseAnswer2),
                          Member("FalseAnswer3", &R::FalseAnswer3),
                          Member("FalseAnswer4", &R::FalseAnswer4),
                          Member("FalseAnswer5", &R::FalseAnswer5),
                          Member("FalseAnswer6", &R::FalseAnswer6),
                          Member("DoubleDice1", &R::DoubleDice1),
                          Member("DoubleDice2", &R::DoubleDice2),
                          Member("DoubleDice3", &R::DoubleDice3),
                          Member("DoubleDice4", &R::DoubleDice4),
                          Member("DoubleDice5", &R::DoubleDice5),
                          Member("DoubleDice6", &R::DoubleDice6),
                          Member("ExitPlayer1", &R::ExitPlayer1),
                          Member("ExitPlayer2", &R::ExitPlayer2),
                          Member("ExitPlayer3", &R::ExitPlayer3),
                          Member("ExitPlayer4", &R::ExitPlayer4),
                          Member("ExitPlayer5", &R::ExitPlayer5),
                          Member("ExitPlayer6", &R::ExitPlayer6)};
    }
};

}  // namespace forest
