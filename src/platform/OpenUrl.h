#pragma once
// Opening a link in the device's handler (a store page). This build has no handler: the link is
// logged and recorded, so a desktop run and the tests can see what would have opened.
#include <string>
#include <vector>

namespace platform {

class OpenUrl {
  public:
    static void Open(const std::string& url);
    static std::vector<std::string> Opened();
    static void Clear();
};

}  // namespace platform
