#pragma once
// The face-skin catalogue's manager, as far as the menu needs it: the skin shop's re-sort.
// Until the catalogue exists the re-sort is only counted.
#include "engine/Singleton.h"

namespace forest {

class SkinManager : public engine::Singleton<SkinManager> {
  public:
    void SetOrderSkin() { ++setOrderSkinCalls; }
    int setOrderSkinCalls = 0;
};

}  // namespace forest
