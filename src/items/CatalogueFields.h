#pragma once
// Reading one catalogue record's members: a named enumeration (unknown names refused) and a
// typed member with its default when absent. Shared by every catalogue reader.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace forest::catalogue {

template <class Enum, std::size_t N>
Enum ByName(const nlohmann::json& record, const char* key,
            const std::pair<const char*, Enum> (&names)[N], Enum fallback) {
    if (!record.contains(key)) return fallback;
    const nlohmann::json& value = record.at(key);
    if (value.is_string())
        for (const auto& [name, e] : names)
            if (value.get<std::string>() == name) return e;
    throw std::runtime_error(std::string("unknown ") + key + ": " + value.dump());
}

template <class T>
T Field(const nlohmann::json& record, const char* key, T fallback) {
    if (!record.contains(key)) return fallback;
    return record.at(key).get<T>();
}

}  // namespace forest::catalogue
