#pragma once
// Analytics design events. This build sends nowhere: events are logged at debug level and
// recorded, where the tests read them.
#include <string>
#include <vector>

namespace platform {

class Analytics {
  public:
    static void NewDesignEvent(const std::string& eventId);
    static std::vector<std::string> Events();
    static void Clear();
};

}  // namespace platform
