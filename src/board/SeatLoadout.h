#pragma once
// The seat loadout record the game server fills for every seat of a match, and the party view's
// "skin" object: {"name", "skin": {"Dice", "Pet", "Skin", "Suit", ...}}. Each value names a card of
// the receiving client's own catalogues; the readers look the cards up themselves.
#include <optional>
#include <string>

namespace forest {

// The face layer a face skin takes. Values are fixed: catalogues and the server store them.
enum class SkinTypeCategory { Glasses = 0, Mask = 1, Hat = 2, Mustache = 3 };

struct SeatLoadout {
    std::string name;  // the seat's backend user name
    // False for an empty or missing "skin" object: the seat shows no items, only the name applies.
    bool hasItems = false;
    std::string dice, pet, skin, suit;  // empty: none
};

// Reads one record. "Suit" is read only when "skin" has five or more members. Text that is no
// JSON object reads as a record with no name and no items (nullopt, so the caller can log it).
std::optional<SeatLoadout> ReadSeatLoadout(const std::string& text);

}  // namespace forest
