#pragma once
// One layer of the reachable-tile search: the tiles exactly k steps from the start (tile indices
// into the board's list; a tile may appear more than once).
#include <vector>

namespace forest {

struct PathObjClass {
    std::vector<int> path;
};

}  // namespace forest
