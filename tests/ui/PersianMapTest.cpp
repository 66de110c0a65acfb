/*
 * Pins down how PersianMap turns text in reading order into joined glyphs in left-to-right drawing
 * order. The main table feeds single lines through Fix, which converts between code points and
 * UTF-8, and compares the results as hex. Further tests cover bracket mirroring in a real phrase,
 * malformed UTF-8 and the map from output glyphs back to input indexes. The last test checks the
 * letter tables on which the shaping rests, so when it fails together with the others it is the
 * one to look at first.
 */
#include "ui/PersianMap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/Utf8.h"

namespace forest {
namespace {

// "U+0628 U+FE8F ..." reads far better than raw bytes when a case fails.
std::string Hex(std::u32string_view s) {
    std::string out;
    // The longest piece is a space, U+ and six hex digits: nine characters and the terminator, so
    // 16 bytes are enough.
    char buf[16];
    for (char32_t c : s) {
        // The separator is left out for the first character only. The cast gives %X the unsigned
        // int it expects.
        std::snprintf(buf, sizeof buf, "%sU+%04X", out.empty() ? "" : " ", unsigned(c));
        out += buf;
    }
    return out;
}

// FixPersian works on UTF-8 in both directions; converting here lets the cases be written and
// compared as code points.
std::u32string Fix(std::u32string_view in, bool keepLength) {
    return engine::Utf8ToCodePoints(
        PersianMap::FixPersian(engine::CodePointsToUtf8(in), keepLength));
}

struct ShapeCase {
    const char* what;
    std::u32string input;
    // When true, lam and alef stay two glyphs instead of merging into one. It does not promise
    // equal length overall: doubled spaces still collapse, so the eight characters of the "two
    // spaces in a row" case come out as seven.
    bool keepLength;
    std::u32string expected;
};

TEST(PersianMapTest, ShapesLinesIntoVisualOrder) {
    // The first case, traced: seen opens the word and takes its initial form FEB3; lam and alef
    // merge into the final ligature FEFC; alef does not join onward, so meem is isolated, FEE1.
    // Reversed for drawing, that is FEE1 FEFC FEB3. Brackets depend on their token: the
    // punctuation token "!)" keeps its order but becomes "!(", while "(12)" is moved as a whole
    // and left unmirrored.
    const ShapeCase cases[] = {
        {"seen lam alef meem with ligature", U"\u0633\u0644\u0627\u0645", false,
         U"\uFEE1\uFEFC\uFEB3"},
        {"seen lam alef meem one glyph each", U"\u0633\u0644\u0627\u0645", true,
         U"\uFEE1\uFE8E\uFEE0\uFEB3"},
        {"no backward join after a right-joining letter", U"\u062F\u0628", false, U"\uFE8F\uFEA9"},
        {"hamza neither joins nor is joined", U"\u0628\u0621\u0628", false, U"\uFE8F\u0621\uFE8F"},
        {"a sign inside a run breaks the join", U"\u0628:\u0628", false, U"\uFE8F:\uFE8F"},
        {"a run opened after a space starts initial", U"\u0628\u0628 \u0628\u0628", false,
         U"\uFE90\uFE91 \uFE90\uFE91"},
        {"a run opened after a Persian digit", U"\u06F1\u0628\u0628", false, U"\uFE90\uFE91\u06F1"},
        {"a diacritic keeps the join and its place", U"\u0628\u064E\u0628", false,
         U"\uFE90\u064E\uFE91"},
        {"lam diacritic alef is one ligature", U"\u0644\u064E\u0627", false, U"\uFEFB"},
        {"lam diacritic alef without ligatures", U"\u0644\u064E\u0627", true,
         U"\uFE8E\u064E\uFEDF"},
        {"final lam with alef under hamza", U"\u0628\u0644\u0625", false, U"\uFEFA\uFE91"},
        {"isolated lam with alef madda", U"\u0644\u0622", false, U"\uFEF5"},
        {"tatweel joins both ways", U"\u0628\u0640\u0628", false, U"\uFE90\u0640\uFE91"},
        {"farsi yeh, peh, gaf, keheh, tcheh, jeh", U"\u06CC\u067E\u06AF\u06A9\u0686\u0698", false,
         U"\uFB8B\uFB7D\uFB91\uFB95\uFB59\uFBFE"},
        {"ZWNJ splits a word into two runs", U"\u0645\u06CC\u200C\u0634\u0648\u062F", false,
         U"\uFEA9\uFEEE\uFEB7\u200C\uFBFD\uFEE3"},
        {"a number stands left of the word", U"\u0633\u0644\u0627\u0645 12", false,
         U"12 \uFEE1\uFEFC\uFEB3"},
        {"a colon travels with the word", U"\u0628\u0628: \u0628", false,
         U"\uFE8F \u003A\uFE90\uFE91"},
        {"an Arabic comma travels with the word", U"\u0628\u0628\u060C", false,
         U"\u060C\uFE90\uFE91"},
        {"a full stop is a run of its own", U"\u0628\u0628. \u0628", false,
         U"\uFE8F .\uFE90\uFE91"},
        {"Latin between runs keeps its order", U"\u0628\u0628 abc \u0628", false,
         U"\uFE8F abc \uFE90\uFE91"},
        {"spaces change sides around each token", U"\u0628 ab cd ", false, U" ab  cd\uFE8F"},
        {"two spaces in a row become one", U"\u0628 12  34", true, U" 12 34\uFE8F"},
        {"leading double space becomes one", U"\u0628  12", false, U"12 \uFE8F"},
        {"Latin-only line unchanged", U"Hello  world: 12.", false, U"Hello  world: 12."},
        {"Latin-only line unchanged, keepLength", U"Hello  world: 12.", true, U"Hello  world: 12."},
        {"signs alone are not Persian", U":,\u060C  ", false, U":,\u060C  "},
        {"lines keep their order", U"\u0628\n\u0628\u0628", false, U"\uFE8F\n\uFE90\uFE91"},
        {"only LF splits lines; CR stays in the line", U"\u0628\u0628\r\n12", false,
         U"\r\uFE90\uFE91\n12"},
        {"empty lines survive", U"\n\u0628\n", true, U"\n\uFE8F\n"},
        {"emoji survives beside a word", U"\u0628\u0628 \U0001F600", false,
         U"\U0001F600 \uFE90\uFE91"},
        {"brackets between runs face the other way", U"\u0628(\u0628\u0628)", false,
         U"(\uFE90\uFE91)\uFE8F"},
        {"every paired bracket is mirrored",
         U"[\u0628]\u0628{\u0628}\u0628<\u0628>\u0628\u00AB\u0628\u00BB", true,
         U"\u00AB\uFE8F\u00BB\uFE8F<\uFE8F>\uFE8F{\uFE8F}\uFE8F[\uFE8F]"},
        {"only the brackets of a punctuation token", U"\u0628 \u0628!)", false, U"!(\uFE8F \uFE8F"},
        {"brackets around a number read left to right", U"\u0628 (12)", false, U"(12) \uFE8F"},
        {"brackets inside a Latin token read left to right", U"\u0628 f(x)", false, U"f(x) \uFE8F"},
        {"a Latin-only line keeps its brackets", U"(a) [b]", false, U"(a) [b]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Hex(Fix(c.input, c.keepLength)), Hex(c.expected));
    }
}

// The expected value is assembled from separately converted parts, so this checks only their order
// and the mirroring of the brackets. That works because a bracket breaks the join: the letters on
// either side take the same forms as they would alone.
TEST(PersianMapTest, LoadingTextReadsWithItsBracketsFacingIn) {
    const std::string inside =
        "برای اولین بار "
        "کمی طول میکشد ، "
        "صبور باشید";
    const std::string before = "...اطلاعات";
    // Drawn left to right: the closing bracket first, facing the text it closes.
    EXPECT_EQ(PersianMap::FixPersian(before + "(" + inside + ")", false),
              std::string("(").append(PersianMap::FixPersian(inside, false)) + ")" +
                  PersianMap::FixPersian(before, false));
}

TEST(PersianMapTest, MalformedBytesBecomeReplacementCharacters) {
    // In these rows each rejected byte yields one U+FFFD, so the four bytes of the out-of-range
    // sequence give four. Beside Persian letters the mark is reordered like other text: a stray
    // byte before the word is drawn to its right. In the truncated three-byte row, "a" is appended
    // separately because "\x82a" would be read as one longer hex escape.
    struct {
        const char* what;
        std::string input;
        std::u32string expected;
    } const cases[] = {
        {"stray byte before a word", "\xFF\xD8\xA8", U"\uFE8F\uFFFD"},
        {"truncated Arabic letter at the end", "\xD8\xA8\xD8\xA8\xD8", U"\uFFFD\uFE90\uFE91"},
        {"truncated three-byte sequence", std::string("\xE2\x82") + "a", U"\uFFFD\uFFFDa"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Decoding comes before shaping, so keepLength must make no difference here.
        for (bool keepLength : {false, true}) {
            EXPECT_EQ(Hex(engine::Utf8ToCodePoints(PersianMap::FixPersian(c.input, keepLength))),
                      Hex(c.expected));
        }
    }
}

TEST(PersianMapTest, SourcesPointBackIntoTheInput) {
    // Holds, for each output glyph, the index of its input code point, not its byte. With seen 0,
    // lam 1, alef 2 and meem 3, the ligature reports 1 and the alef's index appears nowhere.
    std::vector<size_t> sources;
    PersianMap::ConvertPersian(U"\u0633\u0644\u0627\u0645", false, &sources);
    EXPECT_EQ(sources, (std::vector<size_t>{3, 1, 0}));  // meem, ligature at its lam, seen

    // The collapsed pair of spaces keeps the index of its last space.
    const auto out = PersianMap::ConvertPersian(U"\u0628  \u0628\nab", true, &sources);
    EXPECT_EQ(Hex(out), Hex(U"\uFE8F \uFE8F\nab"));
    // Index 1, the dropped space, is missing. Indexes count from the start of the whole input, so
    // the second line continues at 5 and does not restart at 0. Six entries also show that the
    // vector is refilled: the three from the first call are gone.
    EXPECT_EQ(sources, (std::vector<size_t>{3, 2, 0, 4, 5, 6}));
}

TEST(PersianMapTest, TablesHoldEveryLetterWithFourForms) {
    // Letters that join on both sides and so have four different forms; the list below holds those
    // that join only to the letter before them.
    const std::u32string dual =
        U"\u0626\u0628\u062A\u062B\u062C\u062D\u062E\u0633\u0634\u0635\u0636\u0637\u0638"
        U"\u0639\u063A\u0641\u0642\u0643\u0644\u0645\u0646\u0647\u064A\u067E\u0686\u06A9"
        U"\u06AF\u06CC";
    const std::u32string right =
        U"\u0622\u0623\u0624\u0625\u0627\u0629\u062F\u0630\u0631\u0632\u0648\u0698";
    // Guards the lists themselves: a letter lost in an edit would otherwise just go untested.
    ASSERT_EQ(dual.size(), 28u);
    ASSERT_EQ(right.size(), 12u);
    for (char32_t c : dual) {
        SCOPED_TRACE(Hex(std::u32string(1, c)));
        const auto* f = PersianMap::FormsOf(c);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(PersianMap::IsAfterStick(c));
        EXPECT_TRUE(PersianMap::IsPersianChar(c));
        // Four distinct presentation forms.
        EXPECT_TRUE((*f)[0] != (*f)[1] && (*f)[1] != (*f)[2] && (*f)[2] != (*f)[3]);
        // U+FB50 is where the Arabic presentation forms begin, so a plain letter put in the table
        // by mistake would fail here.
        EXPECT_GE((*f)[0], 0xFB50u);
    }
    for (char32_t c : right) {
        SCOPED_TRACE(Hex(std::u32string(1, c)));
        const auto* f = PersianMap::FormsOf(c);
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(PersianMap::IsAfterStick(c));
        // The forms are ordered isolated, initial, medial, final. A letter that never joins onward
        // has no initial or medial shape of its own, so initial repeats isolated and medial
        // repeats final.
        EXPECT_EQ((*f)[0], (*f)[1]);
        EXPECT_EQ((*f)[2], (*f)[3]);
        EXPECT_EQ((*f)[2], (*f)[0] + 1);
    }
    EXPECT_EQ(*PersianMap::FormsOf(0x0628), (PersianMap::Forms{0xFE8F, 0xFE91, 0xFE92, 0xFE90}));
    EXPECT_EQ(*PersianMap::FormsOf(0x06CC), (PersianMap::Forms{0xFBFC, 0xFBFE, 0xFBFF, 0xFBFD}));
    EXPECT_EQ(*PersianMap::FormsOf(0x0627), (PersianMap::Forms{0xFE8D, 0xFE8D, 0xFE8E, 0xFE8E}));
    EXPECT_EQ(PersianMap::FormsOf(0x0621), nullptr);  // hamza: in the set, without forms
    EXPECT_TRUE(PersianMap::IsPersianChar(0x0621));
    EXPECT_EQ(PersianMap::FormsOf(0x0649), nullptr);  // alef maksura is not a Persian letter
    for (char32_t d : U"\u064E\u0650\u064F\u0651\u0670\u0652\u064B\u064D\u064C") {
        // A range-for over a string literal also visits its terminating zero, which is not a
        // diacritic.
        if (d == 0) continue;
        EXPECT_TRUE(PersianMap::IsTashkil(d));
        EXPECT_TRUE(PersianMap::IsPersianChar(d));
    }
    // Digits and the zero-width non-joiner must stay outside the set: the shaping cases rely on
    // both to end a run of joined letters.
    EXPECT_FALSE(PersianMap::IsPersianChar(0x06F1));  // digits are not
    EXPECT_FALSE(PersianMap::IsPersianChar(0x200C));
    EXPECT_EQ(PersianMap::LigatureOf(0x0628, 0x0627), nullptr);
}

}  // namespace
}  // namespace forest
