#pragma once
// The VIP packs as far as the purchase grant needs them: the pack cards by slot. Main thread only.
#include <vector>

#include "engine/Ref.h"
#include "engine/Singleton.h"
#include "shop/VipPack.h"

namespace forest {

class VipHandler : public engine::Singleton<VipHandler> {
  public:
    std::vector<engine::Ref<VipPack>> vip;
};

}  // namespace forest
