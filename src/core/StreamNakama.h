#pragma once
// Room presence streams and online counters, as far as the menu needs them: joining a table's
// stream. A join is recorded in `joined`; no stream call goes to the server.
#include <string>
#include <vector>

#include "engine/Singleton.h"

namespace forest {

class StreamNakama : public engine::Singleton<StreamNakama> {
  public:
    int room1Count = 0;
    int eventCount = 0;

    void Join(const std::string& name);
    std::vector<std::string> joined;
};

}  // namespace forest
