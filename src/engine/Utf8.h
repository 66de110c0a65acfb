#pragma once
// UTF-8 <-> code points. Malformed bytes decode to U+FFFD one byte at a time, so indices stay
// stable for any input a player or the server sends.
#include <string>
#include <string_view>

namespace engine {

std::u32string Utf8ToCodePoints(std::string_view utf8);
// Decodes into `out`, replacing its contents and reusing its storage (for hot loops).
void Utf8ToCodePointsInto(std::string_view utf8, std::u32string& out);
std::string CodePointsToUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t cp);
// Appends the UTF-8 form of every code point.
void AppendUtf8(std::string& out, std::u32string_view text);

}  // namespace engine
