#pragma once
// Stand-in of the attribution SDK's start-up: it keeps the configuration it was started with for
// the tests and logs only the environment and level (never the token or the secret), and only
// at the configured level's verbosity.
// Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

struct AttributionSecret {
    std::int64_t secretId = 0;
    std::int64_t info1 = 0, info2 = 0, info3 = 0, info4 = 0;
};

struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    bool allowSuppressLogLevel = false;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    std::function<void()> onAttributionChanged, onEventSuccess, onEventFailure, onSessionSuccess,
        onSessionFailure;
    std::function<bool(const std::string& deepLink)> onDeferredDeeplink;
    std::optional<AttributionSecret> appSecret;
    bool launchDeferredDeeplink = false;
    bool sendInstalledApps = false;
};

class AdAttribution {
  public:
    static void Start(AttributionConfig config);
    static std::optional<AttributionConfig> Started();
    static void Reset();
};

}  // namespace platform
