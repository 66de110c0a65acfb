#pragma once
// The server-address panel, a developer panel of the panel stack: while disconnected it takes a
// host name or IP literal, hands it to the session on close and opens the connecting panel.
// Main thread only.
#include <string>
#include <string_view>

#include "engine/Button.h"
#include "engine/InputField.h"
#include "engine/Ref.h"
#include "engine/Settings.h"
#include "ui/Menu.h"

namespace forest {

class ServerIpMenu : public Menu {
  public:
    // Scenes carry this panel only when the setting is 1 (default 0).
    static const engine::SettingKey<int> kDeveloperPanelsSetting;
    static constexpr const char* kServerIpKey = "server_ip";

    engine::Ref<engine::InputField> ip;
    engine::Ref<engine::Button> clearPlayerPrefs;

    // Closes itself at once while connected.
    void Show() override;
    // The back button is usable exactly when `ip`, trimmed, is not blank.
    void IpChanged(const std::string& text);
    // Never throws. A text that is not a host name or IP literal is logged and changes nothing.
    void Hide() override;
    void ClearPlayerPrefs();

    // Letters, digits, '.', '-' and ':' only, and not empty.
    static bool IsHostText(std::string_view text);

  private:
    void HandOver();

    bool bound_ = false;
};

}  // namespace forest
