#pragma once
// The suit catalogue's manager, as far as the menu needs it: the suit shop's re-sort.
// Until the catalogue exists the re-sort is only counted.
#include "engine/Singleton.h"

namespace forest {

class SuitManager : public engine::Singleton<SuitManager> {
  public:
    void SetOrderSuit() { ++setOrderSuitCalls; }
    int setOrderSuitCalls = 0;
};

}  // namespace forest
