#pragma once
// The promotions as far as the purchase grant needs them: the promotion cards and the starter
// pack's purchase, recorded. Main thread only.
#include <vector>

#include "engine/Ref.h"
#include "engine/Singleton.h"
#include "shop/PromotionPack.h"

namespace forest {

class PromotionManager : public engine::Singleton<PromotionManager> {
  public:
    std::vector<engine::Ref<PromotionPack>> promotion;
    int starterPacks = 0;  // BuyStarterPack calls

    void BuyStarterPack() { ++starterPacks; }
};

}  // namespace forest
