#pragma once
// The dice catalogue's manager, as far as the menu needs it: the dice shop's re-sort.
// Until the catalogue exists the re-sort is only counted.
#include "engine/Singleton.h"

namespace forest {

class DiceManager : public engine::Singleton<DiceManager> {
  public:
    void SetOrderDice() { ++setOrderDiceCalls; }
    int setOrderDiceCalls = 0;
};

}  // namespace forest
