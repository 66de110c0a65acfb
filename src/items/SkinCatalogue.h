#pragma once
// Reading the face-skin catalogue (assets/items/skins.json) into records. Categories and layers
// are written by name. A malformed file or record throws std::runtime_error naming the place;
// nothing is half-read.
#include <vector>

#include <nlohmann/json.hpp>

#include "items/SkinConfig.h"

namespace forest::catalogue {

std::vector<Skin> SkinsFromJson(const nlohmann::json& file);

}  // namespace forest::catalogue
