#pragma once
// Analytics: design events, currency resource events, the app-analytics earn and spend events,
// and the remote configuration with its A/B variant. This build sends nowhere: events are logged
// at debug level and recorded, where the tests read them; remote values are what Set* put there.
// Thread-safe.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class ResourceFlow { Source, Sink };

struct ResourceEvent {
    ResourceFlow flow = ResourceFlow::Source;
    std::string currency;
    int amount = 0;
    std::string itemType, itemId;
};

// The app-analytics SDK's standard earn- or spend-virtual-currency event.
struct CurrencyEvent {
    bool earn = true;
    std::string currencyName;
    std::int64_t value = 0;
    std::string itemName;
};

// The app-analytics SDK's plain event with at most one parameter (an empty parameter: none).
struct AppEvent {
    std::string name, parameter, value;
    friend bool operator==(const AppEvent&, const AppEvent&) = default;
};
// The SDK's standard parameter names.
inline constexpr const char* kParamTutorialBegin = "tutorial_begin";
inline constexpr const char* kParamTutorialComplete = "tutorial_complete";
inline constexpr const char* kParamIndex = "index";
inline constexpr const char* kParamItems = "items";

class Analytics {
  public:
    static void NewDesignEvent(const std::string& eventId);
    static std::vector<std::string> Events();

    static void NewResourceEvent(ResourceFlow flow, const std::string& currency, int amount,
                                 const std::string& itemType, const std::string& itemId);
    static std::vector<ResourceEvent> ResourceEvents();
    static void LogCurrencyEvent(bool earn, const std::string& currencyName, std::int64_t value,
                                 const std::string& itemName);
    static std::vector<CurrencyEvent> CurrencyEvents();

    static void LogEvent(const std::string& name, const std::string& parameter = {},
                         const std::string& value = {});
    static std::vector<AppEvent> AppEvents();

    // The remote-configuration value of `key`, when the service holds one.
    static std::optional<std::string> RemoteConfigValue(const std::string& key);
    // The A/B variant id the service assigned to this device ("" before one is assigned).
    static std::string ABVariant();
    static void SetRemoteConfigValue(const std::string& key, const std::string& value);
    static void SetABVariant(const std::string& id);

    // Forgets every recorded event and remote value.
    static void Clear();
};

}  // namespace platform
