#pragma once
// The pet catalogue's manager, as far as the menu needs it: the pet shop's re-sort.
// Until the catalogue exists the re-sort is only counted.
#include "engine/Singleton.h"

namespace forest {

class PetManager : public engine::Singleton<PetManager> {
  public:
    void SetOrderPet() { ++setOrderPetCalls; }
    int setOrderPetCalls = 0;
};

}  // namespace forest
