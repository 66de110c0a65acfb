#include "items/MyAdTrace.h"

#include "engine/Settings.h"

namespace forest {
namespace {

// Stand-in defaults of the forms the attribution service issues; a build sets the real ones.
const engine::SettingKey<std::string> kAppToken{"attribution.appToken", "000000000000"};
const engine::SettingKey<int> kSecretId{"attribution.secretId", 1};
const engine::SettingKey<int> kSecret1{"attribution.secret1", 0};
const engine::SettingKey<int> kSecret2{"attribution.secret2", 0};
const engine::SettingKey<int> kSecret3{"attribution.secret3", 0};
const engine::SettingKey<int> kSecret4{"attribution.secret4", 0};
const engine::SettingKey<int> kSendInstalledApps{"attribution.sendInstalledApps", 1};

}  // namespace

platform::AttributionConfig MyAdTrace::Configuration() const {
    const auto settings = engine::Settings::Current();
    platform::AttributionConfig config;
    config.appToken = settings.Get(kAppToken);
    config.environment = platform::AttributionEnvironment::Production;
    config.allowSuppressLogLevel = logLevel == platform::AttributionLogLevel::Suppress;
    // The scene's level, not a forced Verbose: verbose output carries ids and tokens.
    config.logLevel = logLevel;
    config.onAttributionChanged = [] {};
    config.onEventSuccess = [] {};
    config.onEventFailure = [] {};
    config.onSessionSuccess = [] {};
    config.onSessionFailure = [] {};
    config.onDeferredDeeplink = [](const std::string&) { return true; };
    config.appSecret = platform::AttributionSecret{settings.Get(kSecretId), settings.Get(kSecret1),
                                                   settings.Get(kSecret2), settings.Get(kSecret3),
                                                   settings.Get(kSecret4)};
    config.launchDeferredDeeplink = true;
    config.sendInstalledApps = settings.Get(kSendInstalledApps) != 0;
    return config;
}

void MyAdTrace::Start() {
    platform::AdAttribution::Start(Configuration());
}

}  // namespace forest
