/*
 * Holds a snapshot of a running match as plain data: five groups of six seat-numbered members,
 * then nine that belong to the match as a whole. The accessors take a zero-based seat and hand
 * SeatMember an array of member pointers, which picks the one-based member, so seat 2 reads User3.
 * Fields pairs each member with its text name for the base template, which receives this class as
 * its argument. A default-built message has absent texts and lists, and zero for each number.
 */
#pragma once

#include "match/MatchMessage.h"

#include <optional>
#include <string>
#include <vector>

namespace forest {

// Server op 999: the resynchronisation state.
class MatchMessageBackToGamePing : public MatchMessage<MatchMessageBackToGamePing> {
  public:
    // Six separate optionals let one seat be without a user while others have one. Absent differs
    // from an empty string, so check for a value before dereferencing.
    std::optional<std::string> User1;
    std::optional<std::string> User2;
    std::optional<std::string> User3;
    std::optional<std::string> User4;
    std::optional<std::string> User5;
    std::optional<std::string> User6;
    // The counters are plain ints, so a 0 that was filled in looks the same as one never filled
    // in.
    int TurnPass1 = 0;
    int TurnPass2 = 0;
    int TurnPass3 = 0;
    int TurnPass4 = 0;
    int TurnPass5 = 0;
    int TurnPass6 = 0;
    int TrueAnswer1 = 0;
    int TrueAnswer2 = 0;
    int TrueAnswer3 = 0;
    int TrueAnswer4 = 0;
    int TrueAnswer5 = 0;
    int TrueAnswer6 = 0;
    int PlayerPosition1 = 0;
    int PlayerPosition2 = 0;
    int PlayerPosition3 = 0;
    int PlayerPosition4 = 0;
    int PlayerPosition5 = 0;
    int PlayerPosition6 = 0;
    int ExitPlayer1 = 0;
    int ExitPlayer2 = 0;
    int ExitPlayer3 = 0;
    int ExitPlayer4 = 0;
    int ExitPlayer5 = 0;
    int ExitPlayer6 = 0;
    // Absent and present but empty are two states here, so test the optional before asking for the
    // size. The entries are strings, unlike the int lists in IdPos of the move messages.
    std::optional<std::vector<std::string>> Pos;
    std::optional<std::string> Turn;
    int TurnTime = 0;
    int CurrentImageNumber = 0;
    int Dice1 = 0;
    int Dice2 = 0;
    std::optional<std::string> BotUserHandle;
    // Listed as MemoriesBot here but as Memories in MatchMessageTurnBot, so the two names are not
    // interchangeable.
    std::optional<std::vector<int>> MemoriesBot;
    int allTurnNumber = 0;

    // The seat-numbered members by seat (0 to 5).
    const std::optional<std::string>& User(std::size_t seat) const {
        // Array order is the seat mapping: index 0 is User1 and index 5 is User6. The result is a
        // reference, not a copy, so it must not be kept beyond the life of the message.
        return SeatMember(
            *this, seat,
            std::array{&MatchMessageBackToGamePing::User1, &MatchMessageBackToGamePing::User2,
                       &MatchMessageBackToGamePing::User3, &MatchMessageBackToGamePing::User4,
                       &MatchMessageBackToGamePing::User5, &MatchMessageBackToGamePing::User6});
    }
    // Returns the int by value, so the result stays usable after the message is gone.
    int TurnPass(std::size_t seat) const {
        return SeatMember(
            *this, seat,
            std::array{
                &MatchMessageBackToGamePing::TurnPass1, &MatchMessageBackToGamePing::TurnPass2,
                &MatchMessageBackToGamePing::TurnPass3, &MatchMessageBackToGamePing::TurnPass4,
                &MatchMessageBackToGamePing::TurnPass5, &MatchMessageBackToGamePing::TurnPass6});
    }
    // Uses the same seat order as User, so TrueAnswer(4) and User(4) both refer to the members
    // ending in 5.
    int TrueAnswer(std::size_t seat) const {
        return SeatMember(*this, seat,
                          std::array{&MatchMessageBackToGamePing::TrueAnswer1,
                                     &MatchMessageBackToGamePing::TrueAnswer2,
                                     &MatchMessageBackToGamePing::TrueAnswer3,
                                     &MatchMessageBackToGamePing::TrueAnswer4,
                                     &MatchMessageBackToGamePing::TrueAnswer5,
                                     &MatchMessageBackToGamePing::TrueAnswer6});
    }
    // The argument is the seat, not a board position; the position is what comes back, for example
    // PlayerPosition1 for seat 0.
    int PlayerPosition(std::size_t seat) const {
        return SeatMember(*this, seat,
                          std::array{&MatchMessageBackToGamePing::PlayerPosition1,
                                     &MatchMessageBackToGamePing::PlayerPosition2,
                                     &MatchMessageBackToGamePing::PlayerPosition3,
                                     &MatchMessageBackToGamePing::PlayerPosition4,
                                     &MatchMessageBackToGamePing::PlayerPosition5,
                                     &MatchMessageBackToGamePing::PlayerPosition6});
    }
    // Six entries match the seat range 0 to 5; swapping two of them would report one player's exit
    // value for another without a compile error.
    int ExitPlayer(std::size_t seat) const {
        return SeatMember(*this, seat,
                          std::array{&MatchMessageBackToGamePing::ExitPlayer1,
                                     &MatchMessageBackToGamePing::ExitPlayer2,
                                     &MatchMessageBackToGamePing::ExitPlayer3,
                                     &MatchMessageBackToGamePing::ExitPlayer4,
                                     &MatchMessageBackToGamePing::ExitPlayer5,
                                     &MatchMessageBackToGamePing::ExitPlayer6});
    }

    // Static and constexpr, so the list can be had without a message object; the member pointers
    // are bound to a particular message later.
    static constexpr auto Fields() {
        using R = MatchMessageBackToGamePing;
        using match_codec::Member;
        // Members differ in type, hence a tuple and not an array. Declaring a member in the class
        // does not add it here: a new one needs its own entry, and the text must be kept in step
        // by hand because the compiler cannot compare it with the pointer.
        return std::tuple{Member("User1", &R::User1),
                          Member("User2", &R::User2),
                          Member("User3", &R::User3),
                          Member("User4", &R::User4),
                          Member("User5", &R::User5),
                          Member("User6", &R::User6),
                          Member("TurnPass1", &R::TurnPass1),
                          Member("TurnPass2", &R::TurnPass2),
                          Member("TurnPass3", &R::TurnPass3),
                          Member("TurnPass4", &R::TurnPass4),
                          Member("TurnPass5", &R::TurnPass5),
                          Member("TurnPass6", &R::TurnPass6),
                          Member("TrueAnswer1", &R::TrueAnswer1),
                          Member("TrueAnswer2", &R::TrueAnswer2),
                          Member("TrueAnswer3", &R::TrueAnswer3),
                          Member("TrueAnswer4", &R::TrueAnswer4),
                          Member("TrueAnswer5", &R::TrueAnswer5),
                          Member("TrueAnswer6", &R::TrueAnswer6),
                          Member("PlayerPosition1", &R::PlayerPosition1),
                          Member("PlayerPosition2", &R::PlayerPosition2),
                          Member("PlayerPosition3", &R::PlayerPosition3),
                          Member("PlayerPosition4", &R::PlayerPosition4),
                          Member("PlayerPosition5", &R::PlayerPosition5),
                          Member("PlayerPosition6", &R::PlayerPosition6),
                          Member("ExitPlayer1", &R::ExitPlayer1),
                          Member("ExitPlayer2", &R::ExitPlayer2),
                          Member("ExitPlayer3", &R::ExitPlayer3),
                          Member("ExitPlayer4", &R::ExitPlayer4),
                          Member("ExitPlayer5", &R::ExitPlayer5),
                          Member("ExitPlayer6", &R::ExitPlayer6),
                          Member("Pos", &R::Pos),
                          Member("Turn", &R::Turn),
                          Member("TurnTime", &R::TurnTime),
                          Member("CurrentImageNumber", &R::CurrentImageNumber),
                          Member("Dice1", &R::Dice1),
                          Member("Dice2", &R::Dice2),
                          Member("BotUserHandle", &R::BotUserHandle),
                          Member("MemoriesBot", &R::MemoriesBot),
                          Member("allTurnNumber", &R::allTurnNumber)};
    }
};

}  // namespace forest
