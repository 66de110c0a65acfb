#pragma once
// The settings page: the sound switch, which external account shows as signed in (and the
// sign-outs that wipe the stored settings), the support channels, and the store-app rating.
// Main thread only.
#include <string>
#include <vector>

#include "core/GamePorts.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"

namespace forest {

class SettingManager : public engine::Singleton<SettingManager>, public LoginModePresenter {
  public:
    std::string model;       // the device model, read at start
    std::string os;          // the operating system's name and version, read at start
    bool notiStatus = true;  // local reminders allowed; nothing changes it
    engine::Ref<engine::GameObject> cafeLogin, cafeLogOut;
    engine::Ref<engine::GameObject> googleLogin, googleLogOut;
    engine::Ref<engine::GameObject> soundOn, soundOff;
    engine::Ref<engine::GameObject> supportPage;

    // Stored settings a sign-out keeps: unpaid offline games with the offline wallet, and the ids
    // of scheduled reminders, which the next start must be able to cancel.
    static const std::vector<std::string>& KeptOnSignOut();

    void SoundButton();
    void GoogleLogin() override;   // the Google account shows as signed in
    void CafeLogin() override;     // the app-store account shows as signed in
    void GoogleLogOut() override;  // sign-in control back, stored settings wiped
    void CafeLogOut() override;
    void ShowSupportPage();
    void SendEmail();
    void telegramSupport();
    void ShowTelegramChanel();
    void ShowInstagram();
    // Rating through the store app, by the build's store edition.
    void RateCafe(int i);

    // UTF-8 URL-encoding with a space as "+", then every "+" as "%20".
    static std::string MyEscapeURL(const std::string& url);
    // The support mail link for these account and device texts and versions.
    static std::string SupportMailLink(const std::string& address, const std::string& userName,
                                       const std::string& model, const std::string& os,
                                       int apkVersion, int appVersion);

  protected:
    // Replaces the base's creation step (a second settings page stays alive) and applies the
    // stored sound state.
    void Awake() override;
    void Start() override;

  private:
    void ApplySound(bool muted);
};

}  // namespace forest
