#pragma once
// The pet catalogue in catalogue order.
#include <vector>

#include "engine/Singleton.h"
#include "items/ItemRecords.h"

namespace forest {

class PetConfig : public engine::Singleton<PetConfig> {
  public:
    std::vector<Pet> pet;
};

}  // namespace forest
