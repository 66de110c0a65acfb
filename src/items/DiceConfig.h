#pragma once
// The dice-skin catalogue in catalogue order; a record's position is part of its item name.
#include <vector>

#include "engine/Singleton.h"
#include "items/ItemRecords.h"

namespace forest {

class DiceConfig : public engine::Singleton<DiceConfig> {
  public:
    std::vector<Dice> dice;
};

}  // namespace forest
