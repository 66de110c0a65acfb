#pragma once
// Reversal helpers for visual-order text. They work per code point, so a multi-byte character
// or an emoji is never split; malformed UTF-8 bytes come out as U+FFFD.
#include <string>
#include <string_view>
#include <vector>

namespace forest {

class StringExtensions {
  public:
    // Fewer than 2 characters: unchanged; otherwise the characters in reverse order.
    static std::string Reverse(std::string_view str);
    // Lines (split at every CR and every LF) in reverse order, joined with "\n".
    static std::string ReverseLines(std::string_view str);
    // Every line reversed, in its place, joined with "\n".
    static std::string ReverseEachLine(std::string_view str);

    // Code-point forms. `from`, when given, receives for every output code point the index of
    // the input code point it was taken from (a joining "\n": the separator it replaces).
    static std::u32string Reverse(std::u32string_view str, std::vector<size_t>* from = nullptr);
    static std::u32string ReverseLines(std::u32string_view str,
                                       std::vector<size_t>* from = nullptr);
    static std::u32string ReverseEachLine(std::u32string_view str);
};

}  // namespace forest
