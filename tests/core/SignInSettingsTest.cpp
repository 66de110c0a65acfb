#include "platform/SignInSettings.h"

#include <gtest/gtest.h>

#include <future>
#include <string>

#include "engine/MainThread.h"
#include "platform/GoogleSignIn.h"
#include "platform/StoreAccountPlugin.h"
#include "testkit/Harness.h"

namespace forest::sessiontest {
namespace {

using platform::GoogleSignIn;
using platform::GoogleSignInResult;
using platform::StoreAccountPlugin;
using Status = GoogleSignInResult::Status;

// What a run started with `--set google.signin=...` and `--set store.signin=...` answers.
struct SettingCase {
    const char* name;
    const char* value;
    // Number of settings that took effect: "success" is recognised for both keys and gives 2,
    // "yes" for neither and gives 0.
    int applied;
    Status googleStatus;
    const char* googleUserId;
    bool storeSucceeds;
    const char* storeText;
};

class SignInSettingsTest : public ::testing::TestWithParam<SettingCase> {
  protected:
    void TearDown() override {
        GoogleSignIn::Reset();
        StoreAccountPlugin::Reset();
    }
    testkit::Harness h;
};

TEST_P(SignInSettingsTest, OverridesChooseWhatTheStandInsAnswer) {
    const auto& c = GetParam();
    engine::Settings settings;
    const std::string value = c.value;
    settings.ApplyOverrides({"google.signin=" + value, "store.signin=" + value});
    EXPECT_EQ(platform::ApplySignInSettings(settings), c.applied);

    std::promise<GoogleSignInResult> answered;
    GoogleSignIn::SignIn([&](const GoogleSignInResult& r) { answered.set_value(r); });
    // Blocks until the callback has run; no frame or queue drain is needed for it.
    const GoogleSignInResult google = answered.get_future().get();
    EXPECT_EQ(google.status, c.googleStatus);
    EXPECT_EQ(google.userId, c.googleUserId);

    // "-" marks an event that never fired, so the check on the opposite event below also proves
    // that only the expected one was raised.
    std::string succeeded = "-", failed = "-";
    StoreAccountPlugin::LoginSucceeded().Add([&](const std::string& id) { succeeded = id; });
    StoreAccountPlugin::LoginFailed().Add([&](const std::string& text) { failed = text; });
    StoreAccountPlugin::SignIn();
    engine::MainThread::Drain();
    EXPECT_EQ(c.storeSucceeds ? succeeded : failed, c.storeText);
    EXPECT_EQ(c.storeSucceeds ? failed : succeeded, "-");
    // The handlers capture locals by reference, so they must go before the test body returns.
    StoreAccountPlugin::LoginSucceeded().Clear();
    StoreAccountPlugin::LoginFailed().Clear();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignInSettingsTest,
    ::testing::Values(
        SettingCase{"Success", "success", 2, Status::Succeeded, platform::kStandInGoogleUserId,
                    true, platform::kStandInStoreAccountId},
        SettingCase{"Cancel", "cancel", 2, Status::Canceled, "", false, "sign-in canceled"},
        SettingCase{"Fail", "fail", 2, Status::Faulted, "", false, "store sign-in failed"},
        // Unset or misspelt: the stand-ins keep their own answer.
        SettingCase{"Empty", "", 0, Status::Faulted, "", false, "store sign-in is not available"},
        SettingCase{"Unknown", "yes", 0, Status::Faulted, "", false,
                    "store sign-in is not available"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace forest::sessiontest
