#pragma once
// The catalogue records of the item shops (scene data, never changed by code) and their
// categories. Category values are fixed: stored catalogues and the server rely on them.
#include <cstdint>
#include <string>

namespace forest {

enum class DiceCategory : std::int32_t { Table = 0, Coin = 1, Video = 2, Off = 3 };
enum class PetCategory : std::int32_t { Table = 0, Coin = 1, Video = 2 };
enum class SuitCategory : std::int32_t {
    Table = 0,
    Coin = 1,
    Video = 2,
    Off = 3,
    Free = 4,
    Event = 5
};

// A pet's power on the board; the shop only names it.
enum class PetSpecial : std::int32_t {
    OneLastSee = 0,
    TwoLastSee = 1,
    TreeLastSee = 2,
    FiveLastSee = 3,
    HalfTreeChance = 4,
    TikTree = 5,
};

struct Dice {
    std::string diceName;    // Persian display name
    std::string diceNameEn;  // English display name
    DiceCategory diceTag = DiceCategory::Coin;
    std::int32_t sum = 10;  // games per purchase; for a table dice the two-player wins it needs
    bool infinity = false;  // sold for good
    std::int32_t price = 0;
    std::string diceTexture1, diceTexture2;
    std::string dice1, dice2;  // not read by the shop
};

struct Pet {
    std::string petId;  // item name
    std::string petName;
    std::string petNameEn;
    PetCategory petTag = PetCategory::Coin;
    PetSpecial petSpecial = PetSpecial::OneLastSee;
    std::int32_t sum = 10;
    bool infinity = false;
    std::int32_t price = 0;
    std::string petFront, petBack;
};

struct Suit {
    std::string id;  // item name and front picture
    std::string itemName;
    std::string itemNameEn;
    SuitCategory tag = SuitCategory::Coin;
    std::int32_t sum = 10;
    bool infinity = false;
    std::int32_t price = 0;
    std::int32_t sort = 999;  // lower first
};

}  // namespace forest
