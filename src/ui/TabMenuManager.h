#pragma once
// A plain one-of-n switch of tab buttons and their pages (same indices). Main thread only.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace forest {

class TabMenuManager : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> buttonOn;  // selected look of each tab button
    std::vector<engine::Ref<engine::GameObject>> page;

    void DeActiveAll();
    void ShowTab(int index);
};

}  // namespace forest
