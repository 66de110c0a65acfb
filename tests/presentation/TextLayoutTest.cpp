/*
 * Checks line breaking, alignment, overflow and measuring in TextLayout, and the UTF-8 conversion.
 * Most tests run with a fixed font whose simple advances let the expected numbers be worked out by
 * hand; one uses the real font and takes its expectations from SDL_ttf. The default font is shared
 * through FontLibrary, so the fixture installs the fixed one before each test and removes it
 * afterwards.
 */
#include "engine/TextLayout.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/Font.h"
#include "engine/Utf8.h"

namespace engine {
namespace {

// Fixed font at size 10: every glyph advances 5, a line is 10 high.
class TextLayoutFixed : public ::testing::Test {
  protected:
    void SetUp() override { FontLibrary::UseFixedFont(); }
    void TearDown() override { FontLibrary::SetDefault(nullptr); }
    // Everything else keeps its default, and the tests rely on this: lines wrap at the width and
    // are cut off at the height unless a test asks for overflow.
    static TextSettings Settings(TextAnchor anchor = TextAnchor::UpperLeft) {
        TextSettings s;
        s.fontSize = 10;
        s.alignment = anchor;
        return s;
    }
    static std::vector<int> Starts(const TextLayoutResult& r) {
        std::vector<int> v;
        for (const auto& l : r.lines) v.push_back(l.startCharIdx);
        return v;
    }
};

TEST_F(TextLayoutFixed, LineStartsInCodePoints) {
    struct Case {
        const char* text;
        float width;
        // Index of the first code point of each expected line; its length is therefore also the
        // expected number of lines.
        std::vector<int> starts;
    };
    // At 5 per glyph, a width of 30 holds "hello" and its space, so the next line starts at 6. A
    // width of 20 holds four letters, which gives 0, 4, 8. In the Persian case the second word
    // starts at code point 5, although its byte offset is 9. Empty text still has one line.
    const Case cases[] = {
        {"hello world", 30, {0, 6}},    // breaks after the space
        {"hello world", 100, {0}},      // fits
        {"abcdefghij", 20, {0, 4, 8}},  // a word wider than the box breaks inside
        {"ab\ncd", 100, {0, 3}},        // line feed
        {"ab\n\ncd", 100, {0, 3, 4}},   // empty line kept
        {"ab\n", 100, {0, 3}},          // trailing line feed opens a line
        {"", 100, {0}},
        {"سلام دنیا خوب", 25, {0, 5, 10}},  // Persian: indices count code points, not bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A height of 1000 leaves room for each line, so only the width decides the result.
        auto r = TextLayout::Layout(std::string_view(c.text), Settings(), c.width, 1000);
        EXPECT_EQ(Starts(r), c.starts);
    }
}

TEST_F(TextLayoutFixed, WidthsIgnoreTrailingSpacesAndPreferredSizes) {
    auto r = TextLayout::Layout(std::string_view("hello world"), Settings(), 30, 1000);
    ASSERT_EQ(r.lines.size(), 2u);
    // "hello" is 5 * 5 = 25; the space that ends the line would make it 30. The unwrapped width
    // below counts all 11 characters, which gives 55.
    EXPECT_FLOAT_EQ(r.lines[0].width, 25);
    EXPECT_FLOAT_EQ(r.lines[1].width, 25);
    EXPECT_FLOAT_EQ(r.preferredWidth, 55);  // unwrapped
    EXPECT_FLOAT_EQ(r.preferredHeight, 20);
    const std::u32string text = U"ab cd";
    EXPECT_FLOAT_EQ(TextLayout::PreferredWidth(text, Settings()), 25);
    // At width 10 "ab" just fits, since the space after it does not count, and "cd" goes to a
    // second line: 2 * 10 = 20.
    EXPECT_FLOAT_EQ(TextLayout::PreferredHeight(text, Settings(), 10), 20);
}

TEST_F(TextLayoutFixed, NineWayAlignmentPlacesFirstGlyph) {
    struct Case {
        TextAnchor anchor;
        // Position of the first glyph from the box's upper left corner, y growing downwards.
        // Centred gives (100 - 10) / 2 = 45 across and (60 - 10) / 2 = 25 down; right and lower
        // give 90 and 50.
        float x, y;
    };
    // "ab" is 10 wide and 10 high in a 100 x 60 box.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},      {TextAnchor::UpperCenter, 45, 0},
        {TextAnchor::UpperRight, 90, 0},    {TextAnchor::MiddleLeft, 0, 25},
        {TextAnchor::MiddleCenter, 45, 25}, {TextAnchor::MiddleRight, 90, 25},
        {TextAnchor::LowerLeft, 0, 50},     {TextAnchor::LowerCenter, 45, 50},
        {TextAnchor::LowerRight, 90, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        auto r = TextLayout::Layout(std::string_view("ab"), Settings(c.anchor), 100, 60);
        ASSERT_EQ(r.glyphs.size(), 2u);
        EXPECT_FLOAT_EQ(r.glyphs[0].x, c.x);
        EXPECT_FLOAT_EQ(r.glyphs[0].y, c.y);
        EXPECT_FLOAT_EQ(r.glyphs[1].x, c.x + 5);
    }
}

TEST_F(TextLayoutFixed, VerticalTruncateDropsLinesThatDoNotFit) {
    auto s = Settings();
    // Two lines take 20 of the 25 available and a third would need 30, so it is dropped.
    // totalLines still counts it.
    auto r = TextLayout::Layout(std::string_view("a\nb\nc"), s, 100, 25);
    EXPECT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.totalLines, 3);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    r = TextLayout::Layout(std::string_view("a\nb\nc"), s, 100, 25);
    EXPECT_EQ(r.lines.size(), 3u);
}

TEST_F(TextLayoutFixed, OverflowModeNeverWraps) {
    auto s = Settings();
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    // The text is 55 wide in a box of 10, yet stays on one line.
    auto r = TextLayout::Layout(std::string_view("hello world"), s, 10, 100);
    EXPECT_EQ(r.lines.size(), 1u);
}

TEST(TextLayoutTtf, UsesRealFreeTypeAdvances) {
    // This test has no fixture, so it makes sure itself that no fixed font is still the default.
    FontLibrary::SetDefault(nullptr);
    auto font = FontLibrary::Default();
    ASSERT_NE(font->Handle(20), nullptr) << "DejaVu Sans at " << FOREST_FONT_PATH;
    int minx, maxx, miny, maxy, advW = 0, advI = 0;
    TTF_GlyphMetrics32(font->Handle(20), 'W', &minx, &maxx, &miny, &maxy, &advW);
    TTF_GlyphMetrics32(font->Handle(20), 'i', &minx, &maxx, &miny, &maxy, &advI);
    // Shows that the font is proportional. With equal advances the checks below could not tell
    // real metrics from fixed ones.
    ASSERT_GT(advW, advI);
    TextSettings s;
    s.fontSize = 20;
    auto r = TextLayout::Layout(std::string_view("Wi"), s, 500, 100);
    ASSERT_EQ(r.glyphs.size(), 2u);
    // The second glyph stands exactly one 'W' advance after the first, at the same size 20 that
    // was measured above.
    EXPECT_FLOAT_EQ(r.glyphs[1].x - r.glyphs[0].x, static_cast<float>(advW));
    EXPECT_FLOAT_EQ(r.lines[0].width, static_cast<float>(advW + advI));
}

TEST(Utf8, RoundTripsAndReplacesMalformedBytes) {
    const std::string persian = "بازی ۱۲";
    EXPECT_EQ(CodePointsToUtf8(Utf8ToCodePoints(persian)), persian);
    // Four letters, a space and two digits make 7 code points, held in 13 bytes.
    EXPECT_EQ(Utf8ToCodePoints(persian).size(), 7u);
    // A truncated sequence and a lone continuation byte each become one U+FFFD.
    EXPECT_EQ(Utf8ToCodePoints("a\xD8"), (std::u32string{U'a', 0xFFFD}));
    EXPECT_EQ(Utf8ToCodePoints("\x80z"), (std::u32string{0xFFFD, U'z'}));
    // These two bytes would be a two-byte spelling of '/', which UTF-8 forbids; each byte is
    // replaced separately.
    EXPECT_EQ(Utf8ToCodePoints("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));  // overlong
}

}  // namespace
}  // namespace engine
