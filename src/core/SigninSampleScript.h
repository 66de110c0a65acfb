#pragma once
// Adapter of the Google account sign-in: stores the user id as "GoogleId" and calls back the boot
// screen (login) or the session manager (linking). The service answers on a worker thread; the
// answer is handled on the main thread.
#include <string>

#include "engine/Singleton.h"
#include "platform/GoogleSignIn.h"

namespace forest {

class SigninSampleScript : public engine::Singleton<SigninSampleScript> {
  public:
    std::string webClientId;  // the sign-in service's web client id (deployment configuration)
    platform::GoogleSignInConfiguration configuration;

    void OnSignIn();          // interactive, id token requested; answer to the boot screen
    void OnSignInLink();      // interactive, id token requested; answer to account linking
    void OnSignInSilently();  // silent, no id token
    void OnGamesSignIn();     // interactive, no id token
    void OnSignOut();
    void OnDisconnect();
    void AddStatusText(const std::string&) {}

    // The service's answers (any thread).
    void OnAuthenticationFinished(const platform::GoogleSignInResult& result);
    void OnAuthenticationFinishedLink(const platform::GoogleSignInResult& result);

  protected:
    // Replaces the base's creation step: builds the configuration; keeps duplicates alive.
    void Awake() override;

  private:
    void Install(bool requestIdToken);
    void Handle(const platform::GoogleSignInResult& result, bool link);
};

}  // namespace forest
