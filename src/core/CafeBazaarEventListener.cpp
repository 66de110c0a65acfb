/*
 * Turns the store plug-in's sign-in events into the follow-up that the pending request needs. A
 * sign-in method sets the mode flags and starts the plug-in; the answer comes later through the
 * handlers subscribed in OnEnable, and OnLoginSucceeded reads the flags to pick the follow-up,
 * then clears them. Saved-data calls go straight to the plug-in, and their results are only
 * logged.
 */
#include "core/CafeBazaarEventListener.h"

#include "core/GamePorts.h"
#include "core/NakamaSessionManager.h"
#include "core/configGame.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "platform/StoreAccountPlugin.h"

namespace forest {

using platform::StoreAccountPlugin;

void CafeBazaarEventListener::OnEnable() {
    StoreAccountPlugin::Init();
    // Each slot of tokens_ belongs to one event, and OnDisable must remove the same slot from the
    // same event. The callbacks capture this, so they must not stay subscribed after the object is
    // gone.
    tokens_[0] = StoreAccountPlugin::LoginSucceeded().Add(
        this, [this](const std::string& id) { OnLoginSucceeded(id); });
    tokens_[1] = StoreAccountPlugin::LoginFailed().Add(
        this, [this](const std::string& m) { OnLoginFailed(m); });
    tokens_[2] = StoreAccountPlugin::SavedDataSucceeded().Add(
        this, [this](const std::string& t) { OnSavedDataSucceeded(t); });
    tokens_[3] = StoreAccountPlugin::SavedDataFailed().Add(
        this, [this](const std::string& t) { OnSavedDataFailed(t); });
    tokens_[4] = StoreAccountPlugin::GetDataSucceeded().Add(
        this, [this](const std::string& t) { OnGetDataSucceeded(t); });
    tokens_[5] = StoreAccountPlugin::GetDataFailed().Add(
        this, [this](const std::string& t) { OnGetDataFailed(t); });
}

void CafeBazaarEventListener::OnDisable() {
    StoreAccountPlugin::LoginSucceeded().Remove(tokens_[0]);
    StoreAccountPlugin::LoginFailed().Remove(tokens_[1]);
    StoreAccountPlugin::SavedDataSucceeded().Remove(tokens_[2]);
    StoreAccountPlugin::SavedDataFailed().Remove(tokens_[3]);
    StoreAccountPlugin::GetDataSucceeded().Remove(tokens_[4]);
    StoreAccountPlugin::GetDataFailed().Remove(tokens_[5]);
}

void CafeBazaarEventListener::SignInCafeBazaar() {
    // The success event carries only an account id, so the mode has to be set before the plug-in
    // is called. All three flags are written to clear whatever an earlier request left.
    singUp = true;
    silentMode = false;
    link = false;
    StoreAccountPlugin::SignIn();
}

void CafeBazaarEventListener::SilentSignInCafeBazaar() {
    singUp = false;
    silentMode = true;
    link = false;
    StoreAccountPlugin::SilentSignIn();
}

void CafeBazaarEventListener::SignInCafeBazaarForLink() {
    singUp = false;
    silentMode = false;
    link = true;
    StoreAccountPlugin::SignIn();
}

void CafeBazaarEventListener::FalseAll() {
    singUp = silentMode = link = false;
}

void CafeBazaarEventListener::SaveDataToCafeBazaar(const std::string& data) {
    StoreAccountPlugin::SaveData(data);
}

void CafeBazaarEventListener::GetDataFromCafeBazaar() {
    StoreAccountPlugin::GetData();
}

void CafeBazaarEventListener::OnLoginSucceeded(const std::string& accountId) {
    // The account id is a login credential: stored, never logged.
    if (singUp) {
        engine::log().info("store sign-in succeeded");
        LoginCafeAnimate();
        // CafeId is written before the callback, so the boot screen's code already finds it in the
        // preferences.
        engine::Prefs::SetString("CafeId", accountId);
        if (auto* boot = configGame::Instance()) boot->CallBackCafeLogin();
    }
    // A silent sign-in only replays the badge: CafeId is left as it was and nobody is called back.
    if (silentMode) LoginCafeAnimate();
    if (link) {
        LoginCafeAnimate();
        engine::Prefs::SetString("CafeId", accountId);
        if (auto* session = NakamaSessionManager::Instance()) session->CallBackLinked();
    }
    // With the flags cleared, another success event without a new request does nothing.
    FalseAll();
}

void CafeBazaarEventListener::OnLoginFailed(const std::string& message) {
    if (auto* menu = GamePorts::Menu()) {
        menu->HideLoading();
        // The error is shown only for linking; other modes just lose the loading screen.
        if (link) menu->ShowError();
    }
    engine::log().warn("store sign-in failed: {}", message);
}

void CafeBazaarEventListener::OnSavedDataSucceeded(const std::string& t) {
    engine::log().info("store saved data: {}", t);
}
void CafeBazaarEventListener::OnSavedDataFailed(const std::string& t) {
    engine::log().info("store save failed: {}", t);
}
void CafeBazaarEventListener::OnGetDataSucceeded(const std::string& t) {
    engine::log().info("store data: {}", t);
}
void CafeBazaarEventListener::OnGetDataFailed(const std::string& t) {
    engine::log().info("store data failed: {}", t);
}

void CafeBazaarEventListener::LoginCafeAnimate() {
    if (!cafeLogin) return;
    // Switching off first makes the activation take effect even when the badge is already showing.
    cafeLogin->SetActive(false);
    cafeLogin->SetActive(true);
}

}  // namespace forest
