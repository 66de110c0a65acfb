#pragma once
// The suit catalogue in catalogue order.
#include <vector>

#include "engine/Singleton.h"
#include "items/ItemRecords.h"

namespace forest {

class SuitConfig : public engine::Singleton<SuitConfig> {
  public:
    std::vector<Suit> suit;
};

}  // namespace forest
