#pragma once
// Sets what the stand-in Google and store sign-ins answer from the settings "google.signin" and
// "store.signin" ("success", "cancel" or "fail"), so a run of the client can take each login
// path. An empty setting leaves that stand-in as it is; another value is logged and ignored.
#include <string>

#include "engine/Settings.h"

namespace platform {

// The ids a successful stand-in sign-in answers with.
inline constexpr const char* kStandInGoogleUserId = "standin-google-user";
inline constexpr const char* kStandInStoreAccountId = "standin-store-account";

// The two settings keys; empty by default.
extern const engine::SettingKey<std::string> kGoogleSignInSetting;
extern const engine::SettingKey<std::string> kStoreSignInSetting;

// Returns the number of settings applied (0 to 2).
int ApplySignInSettings(const engine::Settings& settings);

}  // namespace platform
