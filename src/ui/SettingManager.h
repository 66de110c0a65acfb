#pragma once
// The settings page, as far as sign-in and sign-out need it: which account is shown as signed in,
// and the sign-outs that wipe every stored setting.
#include "core/GamePorts.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"

namespace forest {

class SettingManager : public engine::Singleton<SettingManager>, public LoginModePresenter {
  public:
    engine::Ref<engine::GameObject> googleLogin, googleLogOut, cafeLogin, cafeLogOut;

    void GoogleLogin() override;   // the Google account shows as signed in
    void CafeLogin() override;     // the app-store account shows as signed in
    void GoogleLogOut() override;  // sign-in control back, every stored setting wiped
    void CafeLogOut() override;

  protected:
    // Replaces the base's creation step: a second settings page stays alive.
    void Awake() override {}
};

}  // namespace forest
