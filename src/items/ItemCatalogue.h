#pragma once
// Reading the shop catalogues (assets/items/dice.json, pets.json, suits.json) into records for
// the scene's catalogue singletons. Categories and powers are written by name. A malformed file
// or record throws std::runtime_error naming the place; nothing is half-read.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "items/ItemRecords.h"

namespace forest::catalogue {

std::vector<Dice> DiceFromJson(const nlohmann::json& file);
std::vector<Pet> PetsFromJson(const nlohmann::json& file);
std::vector<Suit> SuitsFromJson(const nlohmann::json& file);

// Parses a catalogue file; throws on a missing or unparsable file.
nlohmann::json ReadFile(const std::string& path);

}  // namespace forest::catalogue
