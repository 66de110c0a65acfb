#pragma once
// The device's model and operating-system version, as a phone reports them. On Linux they come
// from the machine (its product name, the OS release); tests may replace them.
// Thread-safety: every member may be called from any thread.
#include <string>

namespace platform {

class DeviceInfo {
  public:
    static std::string Model();
    static std::string OperatingSystem();
    // Replaces what the two report; empty texts restore the machine's.
    static void Set(std::string model, std::string operatingSystem);
};

}  // namespace platform
