/*
 * Reads values out of server replies without throwing on a missing key or an unexpected type. The
 * keyed readers go through Member, which gives a shared null where nothing is found, and each then
 * maps null or a wrong type to its own default.
 */
#include "shop/ShopJson.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace forest::shopjson {

// The result refers into j or to the static null, so it must not outlive j.
const nlohmann::json& Member(const nlohmann::json& j, std::string_view key) {
    static const nlohmann::json kNull;
    if (!j.is_object()) return kNull;
    auto it = j.find(key);
    return it == j.end() ? kNull : *it;
}

int Int(const nlohmann::json& value) {
    if (!value.is_number()) return 0;
    const double d = std::trunc(value.get<double>());
    // NaN is caught first because clamp would pass it through and its cast to int is undefined.
    // Examples: -2.9 gives -2, 3e9 gives 2147483647.
    if (std::isnan(d)) return 0;
    constexpr double kMax = std::numeric_limits<int>::max();
    constexpr double kMin = std::numeric_limits<int>::min();
    return static_cast<int>(std::clamp(d, kMin, kMax));
}

int Int(const nlohmann::json& j, std::string_view key) {
    return Int(Member(j, key));
}

// Neither cut nor clamped, so epoch milliseconds, far beyond int, come through.
double Number(const nlohmann::json& j, std::string_view key) {
    const auto& v = Member(j, key);
    return v.is_number() ? v.get<double>() : 0.0;
}

std::string Text(const nlohmann::json& j, std::string_view key) {
    const auto& v = Member(j, key);
    return v.is_string() ? v.get<std::string>() : std::string();
}

std::string JsonText(const nlohmann::json& j, std::string_view key) {
    const auto& v = Member(j, key);
    if (v.is_null()) return {};
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
}

bool Present(const nlohmann::json& j, std::string_view key) {
    return !Member(j, key).is_null();
}

bool Truthy(const nlohmann::json& j, std::string_view key) {
    const auto& v = Member(j, key);
    if (v.is_null()) return false;
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return true;
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.empty()) return false;
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s != "false";
    }
    // Only arrays and objects get this far; an empty one counts as false.
    return !v.empty();
}

}  // namespace forest::shopjson
