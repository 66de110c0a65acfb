#pragma once
// Adapter of the app store's account sign-in plug-in: stores the account id as "CafeId" and calls
// back the boot screen (sign-up) or the session manager (linking). The plug-in's events arrive on
// the main thread and are handled by the mode flags current when they arrive.
#include <string>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"

namespace forest {

class CafeBazaarEventListener : public engine::Singleton<CafeBazaarEventListener> {
  public:
    engine::Ref<engine::GameObject> cafeLogin;  // the sign-in badge, replayed after a sign-in
    bool singUp = false;
    bool silentMode = false;
    bool link = false;

    void SignInCafeBazaar();
    void SilentSignInCafeBazaar();
    void SignInCafeBazaarForLink();
    void FalseAll();
    void SaveDataToCafeBazaar(const std::string& data);
    void GetDataFromCafeBazaar();

    void OnLoginSucceeded(const std::string& accountId);
    void OnLoginFailed(const std::string& message);
    void OnSavedDataSucceeded(const std::string& text);
    void OnSavedDataFailed(const std::string& text);
    void OnGetDataSucceeded(const std::string& text);
    void OnGetDataFailed(const std::string& text);
    void LoginCafeAnimate();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::EventToken tokens_[6]{};
};

}  // namespace forest
