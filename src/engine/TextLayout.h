#pragma once
// The text layout service: a string, a label's text settings and a box give the lines the label
// shows. Labels draw from the same result, so what is measured is what is drawn.
// Pure function of its inputs (fonts are looked up in FontLibrary); callable from any thread.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
    std::string font;  // FontLibrary name; empty is the default font
    int fontSize = 14;
    float lineSpacing = 1.0f;       // multiplies the font's line height
    float characterSpacing = 0.0f;  // extra pixels after every visible glyph
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
};

// One glyph placed in the box: x and y from the box's top-left corner, y growing downwards,
// y is the top of its line.
struct PlacedGlyph {
    char32_t cp = 0;
    int charIndex = 0;  // code point index in the laid-out string
    float x = 0.0f;
    float y = 0.0f;
    float advance = 0.0f;
};

struct TextLine {
    int startCharIdx = 0;  // first code point of the line in the laid-out string
    int charCount = 0;     // code points of the line, its break (space or line feed) included
    float width = 0.0f;    // without trailing spaces
    float top = 0.0f;
    float height = 0.0f;
    int firstGlyph = 0;  // range in TextLayoutResult::glyphs
    int glyphCount = 0;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;  // lines shown (truncated ones dropped)
    std::vector<PlacedGlyph> glyphs;
    int totalLines = 0;            // lines before vertical truncation
    float preferredWidth = 0.0f;   // widest line with no wrapping
    float preferredHeight = 0.0f;  // height of all lines when wrapped at the box width
    float ascent = 0.0f;
};

class TextLayout {
  public:
    static TextLayoutResult Layout(std::u32string_view text, const TextSettings& settings,
                                   float boxWidth, float boxHeight);
    static TextLayoutResult Layout(std::string_view utf8, const TextSettings& settings,
                                   float boxWidth, float boxHeight);
    static float PreferredWidth(std::u32string_view text, const TextSettings& settings);
    static float PreferredHeight(std::u32string_view text, const TextSettings& settings,
                                 float boxWidth);

    // Re-places a line's glyphs left to right in `order` (indices into the line's glyphs),
    // keeping its alignment; right-to-left labels use it after reordering a line.
    static void PlaceLineInOrder(TextLayoutResult& result, int lineIndex,
                                 const std::vector<int>& order, const TextSettings& settings,
                                 float boxWidth);
};

}  // namespace engine
