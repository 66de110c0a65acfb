#pragma once
// App-analytics (attribution) events that carry a value. This build sends nowhere: events are
// logged at debug level and recorded, where the tests read them.
// Thread-safety: every member may be called from any thread.
#include <string>
#include <vector>

namespace platform {

class AttributionEvents {
  public:
    struct Entry {
        std::string name;
        int value = 0;
        bool operator==(const Entry&) const = default;
    };

    static void Report(const std::string& name, int value);
    static std::vector<Entry> Reported();
    static void Clear();
};

}  // namespace platform
