/*
 * Starts the Google sign-in flows and turns their results into callbacks. A sign-in method
 * installs its configuration and passes a lambda that posts the result to the main thread, where
 * Handle stores the id and calls the boot or the linking code. The link flag travels in that
 * lambda, as the result itself is not asked which flow it belongs to. Awake must run before a
 * sign-in, because Install copies the client id it set.
 */
#include "core/SigninSampleScript.h"

#include "core/GamePorts.h"
#include "core/NakamaSessionManager.h"
#include "core/configGame.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Prefs.h"

namespace forest {

void SigninSampleScript::Awake() {
    configuration.webClientId = webClientId;
    configuration.requestIdToken = true;
}

void SigninSampleScript::Install(bool requestIdToken) {
    // Changes a copy, so the member keeps what Awake built whichever flow ran last.
    auto c = configuration;
    c.useGameSignIn = false;
    c.requestIdToken = requestIdToken;
    platform::GoogleSignIn::SetConfiguration(c);
}

void SigninSampleScript::OnSignIn() {
    // The configuration is set through a static call and shared by the flows, so each flow
    // installs its own before signing in.
    Install(true);
    engine::Ref<SigninSampleScript> self(this);
    platform::GoogleSignIn::SignIn([self](const platform::GoogleSignInResult& r) {
        // The result is copied into the task because the reference belongs to the service's
        // callback, which returns before the task runs.
        engine::MainThread::Post(self, [self, r] { self->Handle(r, false); });
    });
}

void SigninSampleScript::OnSignInLink() {
    Install(true);
    engine::Ref<SigninSampleScript> self(this);
    platform::GoogleSignIn::SignIn([self](const platform::GoogleSignInResult& r) {
        engine::MainThread::Post(self, [self, r] { self->Handle(r, true); });
    });
}

void SigninSampleScript::OnSignInSilently() {
    Install(false);
    engine::Ref<SigninSampleScript> self(this);
    platform::GoogleSignIn::SignInSilently([self](const platform::GoogleSignInResult& r) {
        engine::MainThread::Post(self, [self, r] { self->Handle(r, false); });
    });
}

void SigninSampleScript::OnGamesSignIn() {
    Install(false);
    engine::Ref<SigninSampleScript> self(this);
    platform::GoogleSignIn::SignIn([self](const platform::GoogleSignInResult& r) {
        engine::MainThread::Post(self, [self, r] { self->Handle(r, false); });
    });
}

void SigninSampleScript::OnSignOut() {
    platform::GoogleSignIn::SignOut();
}
void SigninSampleScript::OnDisconnect() {
    platform::GoogleSignIn::Disconnect();
}

void SigninSampleScript::OnAuthenticationFinished(const platform::GoogleSignInResult& result) {
    engine::Ref<SigninSampleScript> self(this);
    engine::MainThread::Post(self, [self, result] { self->Handle(result, false); });
}

void SigninSampleScript::OnAuthenticationFinishedLink(const platform::GoogleSignInResult& result) {
    engine::Ref<SigninSampleScript> self(this);
    engine::MainThread::Post(self, [self, result] { self->Handle(result, true); });
}

void SigninSampleScript::Handle(const platform::GoogleSignInResult& result, bool link) {
    using Status = platform::GoogleSignInResult::Status;
    auto* menu = GamePorts::Menu();
    if (result.status == Status::Faulted) {
        engine::log().warn("Google sign-in failed: {}", result.message);
        if (menu) {
            menu->HideLoading();
            menu->ShowError();
        }
        return;
    }
    if (result.status == Status::Canceled) {
        // A cancelled sign-in closes the loading display without an error, unlike a fault.
        if (menu) menu->HideLoading();
        return;
    }
    // The user id is a login credential: stored, never logged.
    engine::Prefs::SetString("GoogleId", result.userId);
    // The id is stored before either callback. CallBackGoogleLogin saves the mode "GoogleLogin",
    // which the next start accepts only together with a stored "GoogleId".
    if (link) {
        if (auto* session = NakamaSessionManager::Instance()) session->CallBackLinkedGoogle();
    } else if (auto* boot = configGame::Instance()) {
        boot->CallBackGoogleLogin();
    }
}

}  // namespace forest
