#pragma once
// The device's identity and screen, as the engine reports them on a phone.
#include <string>

namespace platform {

class Device {
  public:
    // A stable identifier of this device (hex, 40 characters), derived from the machine id;
    // a random one kept for the process when the machine has none. Tests may replace it.
    static std::string UniqueIdentifier();
    static void SetUniqueIdentifier(std::string id);  // empty restores the machine's
    // Screen sleep: the game keeps the screen on while it runs.
    static void SetNeverSleep(bool neverSleep);
    static bool NeverSleep();
};

}  // namespace platform
