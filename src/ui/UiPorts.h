#pragma once
// What the menu shell's panels need of floors beside or above ui: the profile editor (social)
// and the session manager's host setter. The app's scene wiring fills the slots; an empty slot
// reads as that object missing, and the caller logs and goes on. Main thread only.
#include <functional>
#include <string>

namespace forest {

struct UiPorts {
    // Prepares the profile editor; false hides its back button.
    std::function<void(bool canTerminate)> showUpdatePanel;
    // Hands a typed server address to the session manager.
    std::function<void(const std::string& ip)> setIp;

    static UiPorts& Current();
};

}  // namespace forest
