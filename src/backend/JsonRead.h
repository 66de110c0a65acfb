#pragma once
// Tolerant readers for server JSON: a missing member or one of the wrong type reads as the
// zero value, so a reply that leaves zeros out (as the server does) parses like a full one.
#include <charconv>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace backend::wire {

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

// int64 on the wire is a string; a number is accepted too.
inline std::int64_t Int64(const nlohmann::json& j, const char* key) {
    const auto& v = Member(j, key);
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_unsigned()) return static_cast<std::int64_t>(v.get<std::uint64_t>());
    if (v.is_number_float()) return static_cast<std::int64_t>(v.get<double>());
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        std::int64_t out = 0;
        auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        if (ec == std::errc() && ptr == s.data() + s.size()) return out;
    }
    return 0;
}

inline int Int(const nlohmann::json& j, const char* key) {
    return static_cast<int>(Int64(j, key));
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
