#pragma once
// The daily gifts screen, as far as the menu needs it: the pick of the daily video reward's
// variant when the screen opens. Until the variants exist the pick is only counted.
#include "engine/Singleton.h"

namespace forest {

class Gift : public engine::Singleton<Gift> {
  public:
    void ShowDailyReward() { ++showDailyRewardCalls; }
    int showDailyRewardCalls = 0;
};

}  // namespace forest
