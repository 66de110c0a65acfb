#pragma once
// Readers of the shop's server replies: numbers as integers (a fraction cut off, absent or
// non-numeric 0, beyond the range held at its end), texts absent as "", and the JSON reader's
// truth value of a reply key.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace forest::shopjson {

const nlohmann::json& Member(const nlohmann::json& j, std::string_view key);
int Int(const nlohmann::json& value);
int Int(const nlohmann::json& j, std::string_view key);
double Number(const nlohmann::json& j, std::string_view key);
std::string Text(const nlohmann::json& j, std::string_view key);
// The value as JSON text: a string as it stands, a number or literal as written, absent "".
std::string JsonText(const nlohmann::json& j, std::string_view key);
// Present: held with a value other than null.
bool Present(const nlohmann::json& j, std::string_view key);
// Set: present and true, a number (0 too), or a non-empty text other than "false" in any case.
bool Truthy(const nlohmann::json& j, std::string_view key);

}  // namespace forest::shopjson
