#pragma once
// The paged panel, as far as the exit key needs it: switching to a page. A switch to the page
// already shown is ignored.
#include <vector>

#include "engine/Behaviour.h"

namespace forest {

class MenuManagerUI : public engine::Behaviour {
  public:
    int currentPage = -1;
    std::vector<int> switches;  // pages switched to, in order

    void newShopSubPanel(int page) {
        if (page == currentPage) return;
        currentPage = page;
        switches.push_back(page);
    }
};

}  // namespace forest
