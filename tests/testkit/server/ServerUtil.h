#pragma once
// Small helpers of the stand-in server: encodings, ids, tokens, time stamps, query strings.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace testkit::standin {

std::string Base64Encode(std::string_view bytes, bool urlSafe = false, bool pad = true);
// Accepts input with or without padding; nullopt on a character outside the alphabet.
std::optional<std::string> Base64Decode(std::string_view text, bool urlSafe = false);
// The one canonical form only: no padding, unused trailing bits zero. Token parts are read this
// way, so an edited spelling of a token cannot pass for another token.
std::optional<std::string> Base64DecodeStrict(std::string_view text, bool urlSafe);

std::string HmacSha256(std::string_view key, std::string_view data);
std::string HexOf(std::string_view bytes);
std::string RandomBytes(std::size_t n);

std::string NewUuid();
// A fixed id for a name (the same name always gives the same id).
std::string UuidFromName(std::string_view name);
bool IsUuid(std::string_view text);

std::string Rfc3339(std::int64_t unixSeconds);
// The data set's relative times: "$now", "$now+<ms>" and "$now-<ms>" strings anywhere in `value`
// become epoch milliseconds from `nowMs`; another string starting "$now" stays as it is (logged).
nlohmann::json ResolveTimes(const nlohmann::json& value, std::int64_t nowMs);

std::string ToLower(std::string_view text);
std::string CamelToSnake(std::string_view key);
bool HasSpaceOrControl(std::string_view text);
// Well-formed UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool IsValidUtf8(std::string_view text);

std::string PercentDecode(std::string_view text, bool plusIsSpace);
// Repeated keys keep every value in order; a key without '=' has an empty value.
using Query = std::multimap<std::string, std::string>;
Query ParseQuery(std::string_view query);
std::optional<std::string> QueryValue(const Query& q, const std::string& key);
std::vector<std::string> QueryValues(const Query& q, const std::string& key);

// HS256 tokens in the usual three-part form.
std::string SignToken(const nlohmann::json& claims, std::string_view key);
std::optional<nlohmann::json> VerifyToken(std::string_view token, std::string_view key);
// The decoded signature of a well-formed token (what revocations compare), empty otherwise.
std::string TokenSignature(std::string_view token);

// Compact JSON text; a string that is not UTF-8 is written with U+FFFD, never thrown over.
std::string Dump(const nlohmann::json& j);

// JSON text as the server's database gives stored JSON back: object members ordered by key
// length, then bytes (a repeated key keeps its last value), ", " and ": " between items, strings
// re-escaped, numbers in plain decimal keeping their scale (1.50 stays, 1e2 is 100). Text that
// is not JSON comes back unchanged.
std::string JsonbText(std::string_view text);

// Parses a decimal int64 ("123", "-5"); nullopt when not a whole number in range.
std::optional<std::int64_t> ParseInt64(std::string_view text);

}  // namespace testkit::standin
