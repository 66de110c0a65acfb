#pragma once
// Analytics design events. This build sends nowhere: events are logged at debug level and
// recorded, for the tests and for a later real sink.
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
