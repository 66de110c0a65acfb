#pragma once
// UTF-8 <-> code points for the Persian text helpers. Chat lines and names come from other
// players, so malformed input must never throw: every byte that does not start a well-formed
// sequence decodes to U+FFFD on its own and decoding goes on with the next byte.
#include <string>
#include <string_view>

namespace forest::persian_utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

std::u32string Decode(std::string_view utf8);
// Decodes into `out`, replacing its contents (reuses its storage).
void DecodeInto(std::string_view utf8, std::u32string& out);
void Append(std::string& out, char32_t cp);
// Appends the UTF-8 form of every code point.
void AppendAll(std::string& out, std::u32string_view text);
std::string Encode(std::u32string_view text);

}  // namespace forest::persian_utf8
