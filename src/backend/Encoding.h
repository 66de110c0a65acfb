#pragma once
// Wire encodings: base64 (match and party data), base64url (token claims), percent-encoding
// (query values and path parameters), and redaction of credentials for log lines.
#include <optional>
#include <string>
#include <string_view>

namespace backend {

std::string Base64Encode(std::string_view bytes);
// Standard alphabet with padding; nullopt on any invalid character or bad length.
std::optional<std::string> Base64Decode(std::string_view text);
// URL-safe alphabet, padding optional.
std::optional<std::string> Base64UrlDecode(std::string_view text);
// Every byte except A-Z a-z 0-9 - _ . ~ becomes %XX.
std::string PercentEncode(std::string_view value);
// Replaces the values of token=, http_key= and the Authorization header value with "<redacted>".
std::string RedactTarget(std::string_view target);

}  // namespace backend
