/*
 * Converts a direct message body to JSON text and back, where malformed input gives empty fields
 * instead of an exception.
 */
#include "core/DirectMessageBody.h"

#include <nlohmann/json.hpp>

namespace forest {

namespace {

std::string Member(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

}  // namespace

std::string DirectMessageBody::ToJson() const {
    // ordered_json keeps the members in insertion order.
    nlohmann::ordered_json body;
    body["avatar"] = avatar;
    body["name"] = name;
    body["message"] = message;
    // Invalid UTF-8 in a field becomes U+FFFD; the default strict handler would throw here.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

DirectMessageBody DirectMessageBody::FromJson(std::string_view content) {
    // With exceptions off, a syntax error yields a discarded value, which is_object() then
    // rejects.
    const auto parsed = nlohmann::json::parse(content, nullptr, false);
    if (!parsed.is_object()) return {};
    return DirectMessageBody{Member(parsed, "avatar"), Member(parsed, "name"),
                             Member(parsed, "message")};
}

}  // namespace forest
