/*
 * Holds a match snapshot as flat members that mirror the JSON body, one key to one member. The
 * inherited Parse starts from a zeroed record, binds the pairs from Fields() to its members and
 * fills them; ToJson walks the same pairs to write them out. Code that works by seat goes through
 * the accessors, which turn a zero-based seat into the member with the one-based suffix. The
 * record checks nothing across members, so list lengths and seat values arrive as the body gave
 * them.
 */
#pragma once

#include "match/MatchMessage.h"

#include <optional>
#include <string>
#include <vector>

namespace forest {

// Server op 9: the full match state.
class MatchMessageBackToGame : public MatchMessage<MatchMessageBackToGame> {
  public:
    // The suffix is the seat plus one, so seat 2 is User3. A body without "User3" leaves it
    // nullopt, while "User3":"" gives an engaged empty string; callers that must tell the two
    // apart test has_value() first.
    std::optional<std::string> User1;
    std::optional<std::string> User2;
    std::optional<std::string> User3;
    std::optional<std::string> User4;
    std::optional<std::string> User5;
    std::optional<std::string> User6;
    // Plain ints can't show absence: 0 means either that the body said 0 or that it had no such
    // key. ToJson writes them in both cases, unlike the optional members.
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
    std::optional<std::string> Skin1;
    std::optional<std::string> Skin2;
    std::optional<std::string> Skin3;
    std::optional<std::string> Skin4;
    std::optional<std::string> Skin5;
    std::optional<std::string> Skin6;
    std::optional<std::string> Table;
    int Coin = 0;
    // KindOf matches the exact type, so changing a list to a bare vector or to another integer
    // width stops the build at its static_assert.
    std::optional<std::vector<int>> Image;
    std::optional<std::vector<int>> Box;
    // Its elements are JSON strings, unlike the int lists around it: ["3"] parses, [3] fails the
    // whole body.
    std::optional<std::vector<std::string>> Pos;
    std::optional<std::vector<int>> Items;
    std::optional<std::string> Turn;
    int TurnTime = 0;
    int CurrentImageNumber = 0;
    int Dice1 = 0;
    int Dice2 = 0;
    std::optional<std::string> BotUserHandle;
    std::optional<std::vector<int>> MemoriesBot;
    std::optional<std::vector<int>> MemoriesMe;
    // The lower-case first letter is part of the wire name. A key spelled "AllTurnNumber" would be
    // skipped as unknown and leave 0 here.
    int allTurnNumber = 0;

    // The seat-numbered members by seat (0 to 5).
    const std::optional<std::string>& User(std::size_t seat) const {
        // Returns a reference into this record without copying, so it must not outlive the record.
        // Seat 0 reads User1 and seat 5 reads User6; seat 6 throws std::out_of_range.
        return SeatMember(
            *this, seat,
            std::array{&MatchMessageBackToGame::User1, &MatchMessageBackToGame::User2,
                       &MatchMessageBackToGame::User3, &MatchMessageBackToGame::User4,
                       &MatchMessageBackToGame::User5, &MatchMessageBackToGame::User6});
    }
    // The position in the array decides the seat. Leaving out a pointer breaks the build, as
    // SeatMember takes exactly kSeatCount of them, but two swapped pointers compile and mix up the
    // seats.
    int TurnPass(std::size_t seat) const {
        return SeatMember(
            *this, seat,
            std::array{&MatchMessageBackToGame::TurnPass1, &MatchMessageBackToGame::TurnPass2,
                       &MatchMessageBackToGame::TurnPass3, &MatchMessageBackToGame::TurnPass4,
                       &MatchMessageBackToGame::TurnPass5, &MatchMessageBackToGame::TurnPass6});
    }
    int TrueAnswer(std::size_t seat) const {
        return SeatMember(
            *this, seat,
            std::array{&MatchMessageBackToGame::TrueAnswer1, &MatchMessageBackToGame::TrueAnswer2,
                       &MatchMessageBackToGame::TrueAnswer3, &MatchMessageBackToGame::TrueAnswer4,
                       &MatchMessageBackToGame::TrueAnswer5, &MatchMessageBackToGame::TrueAnswer6});
    }
    int PlayerPosition(std::size_t seat) const {
        return SeatMember(*this, seat,
                          std::array{&MatchMessageBackToGame::PlayerPosition1,
                                     &MatchMessageBackToGame::PlayerPosition2,
                                     &MatchMessageBackToGame::PlayerPosition3,
                                     &MatchMessageBackToGame::PlayerPosition4,
                                     &MatchMessageBackToGame::PlayerPosition5,
                                     &MatchMessageBackToGame::PlayerPosition6});
    }
    int ExitPlayer(std::size_t seat) const {
        return SeatMember(
            *this, seat,
            std::array{&MatchMessageBackToGame::ExitPlayer1, &MatchMessageBackToGame::ExitPlayer2,
                       &MatchMessageBackToGame::ExitPlayer3, &MatchMessageBackToGame::ExitPlayer4,
                       &MatchMessageBackToGame::ExitPlayer5, &MatchMessageBackToGame::ExitPlayer6});
    }
    // Like User, this hands out a reference tied to the record's lifetime, and nullopt when the
    // body had no skin for that seat.
    const std::optional<std::string>& Skin(std::size_t seat) const {
        return SeatMember(
            *this, seat,
            std::array{&MatchMessageBackToGame::Skin1, &MatchMessageBackToGame::Skin2,
                       &MatchMessageBackToGame::Skin3, &MatchMessageBackToGame::Skin4,
                       &MatchMessageBackToGame::Skin5, &MatchMessageBackToGame::Skin6});
    }

    // Must stay static, as BindSlots calls it on the type and applies the member pointers to a
    // record itself. A member missing from this list is neither read nor written, with no compile
    // error. The 51 entries fit the limit of 64 that BindSlots asserts.
    static constexpr auto Fields() {
        using R = MatchMessageBackToGame;
        using match_codec::Member;
        // The order here is the order of keys in ToJson's output. Name and pointer are not checked
        // against each other: "Dice1" paired with &R::Dice2 would compile, since both are ints, so
        // each line needs the two to agree.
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
                          Member("Skin1", &R::Skin1),
                          Member("Skin2", &R::Skin2),
                          Member("Skin3", &R::Skin3),
                          Member("Skin4", &R::Skin4),
                          Member("Skin5", &R::Skin5),
                          Member("Skin6", &R::Skin6),
                          Member("Table", &R::Table),
                          Member("Coin", &R::Coin),
                          Member("Image", &R::Image),
                          Member("Box", &R::Box),
                          Member("Pos", &R::Pos),
                          Member("Items", &R::Items),
                          Member("Turn", &R::Turn),
                          Member("TurnTime", &R::TurnTime),
                          Member("CurrentImageNumber", &R::CurrentImageNumber),
                          Member("Dice1", &R::Dice1),
                          Member("Dice2", &R::Dice2),
                          Member("BotUserHandle", &R::BotUserHandle),
                          Member("MemoriesBot", &R::MemoriesBot),
                          Member("MemoriesMe", &R::MemoriesMe),
                          Member("allTurnNumber", &R::allTurnNumber)};
    }
};

}  // namespace forest
