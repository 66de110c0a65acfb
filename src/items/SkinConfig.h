#pragma once
// The face-skin catalogue record, its categories, and the catalogue in catalogue order (scene
// data, never changed by code). Category values are fixed: stored catalogues and the server
// rely on them.
#include <cstdint>
#include <string>
#include <vector>

#include "board/SeatLoadout.h"
#include "engine/Singleton.h"

namespace forest {

enum class SkinCategory : std::int32_t {
    Table = 0,
    Coin = 1,
    Video = 2,
    Vip = 3,
    Off = 4,
    Free = 5
};

struct Skin {
    std::string itemName;    // Persian display name
    std::string itemNameEn;  // English display name
    SkinCategory tag = SkinCategory::Coin;
    SkinTypeCategory typeTag = SkinTypeCategory::Mask;
    // Coins for a Coin skin; the table size for a Table skin (2: four players, 3: six players);
    // the VIP pack slot, counted from 1, for a Vip skin.
    std::int32_t price = 0;
    std::string imageNam1;   // front overlay picture
    std::string imageName2;  // back overlay picture; may be empty
};

class SkinConfig : public engine::Singleton<SkinConfig> {
  public:
    std::vector<Skin> skin;
};

}  // namespace forest
