#pragma once
// Tolerant readers for server JSON: a missing member or one of the wrong type reads as the
// zero value, so a reply that leaves zeros out (as the server does) parses like a full one.
// A number the field cannot hold is not tolerated: it throws ParseError, since a clamped or
// wrapped value would pass for a real one.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace backend::wire {

class ParseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline const nlohmann::json& Member(const nlohmann::json& j, const char* key) {
    static const nlohmann::json kNull;
    if (!j.is_object()) return kNull;
    auto it = j.find(key);
    return it == j.end() ? kNull : *it;
}

inline std::string Str(const nlohmann::json& j, const char* key, const char* def = "") {
    const auto& v = Member(j, key);
    return v.is_string() ? v.get<std::string>() : std::string(def);
}

inline bool Bool(const nlohmann::json& j, const char* key) {
    const auto& v = Member(j, key);
    return v.is_boolean() ? v.get<bool>() : false;
}

[[noreturn]] inline void OutOfRange(const char* key) {
    throw ParseError(std::string("number out of range in '") + key + "'");
}

// int64 on the wire is a string; a number is accepted too.
inline std::int64_t Int64(const nlohmann::json& j, const char* key) {
    const auto& v = Member(j, key);
    // nlohmann stores a non-negative integer as unsigned; check it before the signed test.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            OutOfRange(key);
        }
        return static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 2^63 is exact as a double; every double below it converts without overflow.
        constexpr double kLimit = 9223372036854775808.0;
        if (!std::isfinite(d) || d < -kLimit || d >= kLimit) OutOfRange(key);
        return static_cast<std::int64_t>(d);
    }
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        std::int64_t out = 0;
        auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        if (ec == std::errc::result_out_of_range) OutOfRange(key);
        if (ec == std::errc() && ptr == s.data() + s.size()) return out;
    }
    return 0;
}

inline int Int(const nlohmann::json& j, const char* key) {
    const auto v = Int64(j, key);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        OutOfRange(key);
    }
    return static_cast<int>(v);
}

template <class T>
std::vector<T> List(const nlohmann::json& j, const char* key) {
    std::vector<T> out;
    const auto& v = Member(j, key);
    if (!v.is_array()) return out;
    out.reserve(v.size());
    for (const auto& item : v) out.push_back(T::FromJson(item));
    return out;
}

inline std::map<std::string, std::string> StringMap(const nlohmann::json& j, const char* key) {
    std::map<std::string, std::string> out;
    const auto& v = Member(j, key);
    if (!v.is_object()) return out;
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it.value().is_string()) out[it.key()] = it.value().get<std::string>();
    }
    return out;
}

}  // namespace backend::wire
