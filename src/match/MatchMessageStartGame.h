/*
 * Delivers the opening state of a match: a skin per seat, the table and coin, the board lists, and
 * the first turn with its dice. Skins are read by zero-based seat through Skin, the rest directly,
 * and Fields names all 18 members for the base template. MatchMessageBackToGamePing repeats the
 * turn, dice and Pos but not the skins or the Image, Box and Items lists.
 */
#pragma once

#include "match/MatchMessage.h"

#include <optional>
#include <string>
#include <vector>

namespace forest {

// Server op 0: the match starts. Skin1..Skin6 each hold a small JSON object as text.
class MatchMessageStartGame : public MatchMessage<MatchMessageStartGame> {
  public:
    // Each skin is a string within the message, so decoding the message leaves its inner JSON as
    // text that needs a second parse.
    std::optional<std::string> Skin1;
    std::optional<std::string> Skin2;
    std::optional<std::string> Skin3;
    std::optional<std::string> Skin4;
    std::optional<std::string> Skin5;
    std::optional<std::string> Skin6;
    std::optional<std::string> Table;
    int Coin = 0;
    // The three int lists are independent optionals: one may be absent while the others are
    // present, and their lengths are not compared here.
    std::optional<std::vector<int>> Image;
    std::optional<std::vector<int>> Box;
    std::optional<std::vector<int>> Items;
    std::optional<std::vector<std::string>> Pos;
    std::optional<std::string> Turn;
    int CurrentImageNumber = 0;
    int Dice1 = 0;
    int Dice2 = 0;
    std::optional<std::string> BotUserHandle;
    int allTurnNumber = 0;

    // The seat-numbered members by seat (0 to 5).
    const std::optional<std::string>& Skin(std::size_t seat) const {
        // Skin(0) reads Skin1. The reference is valid only while the message lives, so parse or
        // copy the text before then.
        return SeatMember(*this, seat,
                          std::array{&MatchMessageStartGame::Skin1, &MatchMessageStartGame::Skin2,
                                     &MatchMessageStartGame::Skin3, &MatchMessageStartGame::Skin4,
                                     &MatchMessageStartGame::Skin5, &MatchMessageStartGame::Skin6});
    }

    static constexpr auto Fields() {
        using R = MatchMessageStartGame;
        using match_codec::Member;
        // Skins are listed singly under numbered names, not as one array, so each seat needs its
        // own entry.
        return std::tuple{Member("Skin1", &R::Skin1),
                          Member("Skin2", &R::Skin2),
                          Member("Skin3", &R::Skin3),
                          Member("Skin4", &R::Skin4),
                          Member("Skin5", &R::Skin5),
                          Member("Skin6", &R::Skin6),
                          Member("Table", &R::Table),
                          Member("Coin", &R::Coin),
                          Member("Image", &R::Image),
                          Member("Box", &R::Box),
                          Member("Items", &R::Items),
                          Member("Pos", &R::Pos),
                          Member("Turn", &R::Turn),
                          Member("CurrentImageNumber", &R::CurrentImageNumber),
                          Member("Dice1", &R::Dice1),
                          Member("Dice2", &R::Dice2),
                          Member("BotUserHandle", &R::BotUserHandle),
                          Member("allTurnNumber", &R::allTurnNumber)};
    }
};

}  // namespace forest
