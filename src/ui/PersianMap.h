#pragma once
// Shaper for Persian text on the engine's plain label, which draws code points left to right
// with no joining and no bidi: every letter becomes the presentation-form glyph its neighbours
// call for, lam + alef becomes one ligature, and each line is put in visual order so that
// drawing it left to right reads correctly right to left.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace forest {

class PersianMap {
  public:
    // Glyphs of one letter by form: 0 isolated, 1 initial, 2 medial, 3 final.
    using Forms = std::array<char32_t, 4>;

    // Logical-order UTF-8 text to visual-order shaped text, line by line. With `keepLength`
    // no ligatures are formed, so every character keeps one glyph (runs of white space may
    // still shrink). Malformed bytes come out as U+FFFD.
    static std::string FixPersian(std::string_view str, bool keepLength);
    static std::string ConvertPersian(std::string_view str, bool keepLength);

    // Code-point form. `sources`, when given, receives for every output code point the index
    // in `str` of the character it was made from (a ligature: its lam).
    static std::u32string ConvertPersian(std::u32string_view str, bool keepLength,
                                         std::vector<size_t>* sources = nullptr);

    // The tables.
    static bool IsPersianChar(char32_t c);    // letters, hamza and the diacritics
    static bool IsTashkil(char32_t c);        // diacritics
    static bool IsAfterStick(char32_t c);     // letters that join the letter after them
    static bool IsNumSign(char32_t c);        // signs that travel with Persian runs
    static const Forms* FormsOf(char32_t c);  // nullptr for characters without forms
    static const Forms* LigatureOf(char32_t lam, char32_t alef);  // nullptr when no ligature
    // White space as the line conversion's pattern counts it (the regex class \s).
    static bool IsWhiteSpace(char32_t c);
};

}  // namespace forest
