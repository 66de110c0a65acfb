/*
 * Turns two text settings into the answers that the Google and store sign-ins will give. Each
 * setting is read, parsed to an Outcome and passed on as that service's own result form. The two
 * are handled independently, so a bad value in one does not stop the other. Nothing signs in here:
 * this must run before the sign-in it is meant to steer.
 */
#include "platform/SignInSettings.h"

#include <optional>
#include <string_view>

#include "engine/Log.h"
#include "platform/GoogleSignIn.h"
#include "platform/StoreAccountPlugin.h"

namespace platform {
namespace {

enum class Outcome { Success, Cancel, Fail };

// The match is exact and case-sensitive, so "Success" is refused. The empty optional tells the
// caller to leave the current answer in place and not count the setting.
std::optional<Outcome> ParseOutcome(std::string_view name, std::string_view value) {
    if (value == "success") return Outcome::Success;
    if (value == "cancel") return Outcome::Cancel;
    if (value == "fail") return Outcome::Fail;
    engine::log().warn("Settings: \"{}\" must be success, cancel or fail; \"{}\" ignored", name,
                       value);
    return std::nullopt;
}

}  // namespace

const engine::SettingKey<std::string> kGoogleSignInSetting{"google.signin", ""};
const engine::SettingKey<std::string> kStoreSignInSetting{"store.signin", ""};

int ApplySignInSettings(const engine::Settings& settings) {
    int applied = 0;
    if (const std::string google = settings.Get(kGoogleSignInSetting); !google.empty()) {
        if (auto outcome = ParseOutcome(kGoogleSignInSetting.name(), google)) {
            using Status = GoogleSignInResult::Status;
            switch (*outcome) {
                case Outcome::Success:
                    GoogleSignIn::SetResult({Status::Succeeded, kStandInGoogleUserId, ""});
                    break;
                case Outcome::Cancel:
                    GoogleSignIn::SetResult({Status::Canceled, "", ""});
                    break;
                case Outcome::Fail:
                    GoogleSignIn::SetResult({Status::Faulted, "", "Google sign-in failed"});
                    break;
            }
            // Counts values that parsed, not settings that were present: "cancel" for Google with
            // "maybe" for the store returns 1 and logs one warning.
            ++applied;
        }
    }
    if (const std::string store = settings.Get(kStoreSignInSetting); !store.empty()) {
        if (auto outcome = ParseOutcome(kStoreSignInSetting.name(), store)) {
            // The store plug-in reports a cancelled sign-in through its failure event.
            switch (*outcome) {
                case Outcome::Success:
                    // The second argument changes meaning with the first: an account id on
                    // success, a message for the failure event otherwise.
                    StoreAccountPlugin::SetLoginResult(true, kStandInStoreAccountId);
                    break;
                case Outcome::Cancel:
                    StoreAccountPlugin::SetLoginResult(false, "sign-in canceled");
                    break;
                case Outcome::Fail:
                    StoreAccountPlugin::SetLoginResult(false, "store sign-in failed");
                    break;
            }
            ++applied;
        }
    }
    return applied;
}

}  // namespace platform
