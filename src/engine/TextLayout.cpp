/*
 * Turns code points into positioned glyphs in two passes: text is first split into lines from
 * per-character advances, then each shown line is placed by alignment. Preferred sizes come from
 * the same Layout call, so measuring and drawing agree on line breaks. PlaceLineInOrder can
 * afterwards rearrange one finished line without breaking the text again.
 */
#include "engine/TextLayout.h"

#include <algorithm>

#include "engine/Font.h"
#include "engine/Utf8.h"

namespace engine {
namespace {

bool IsBreakSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x3000;
}

// Both parts rely on the anchors being numbered row by row, three to a row: value 5 gives column 2
// (right) and row 1 (middle).
int HorizontalPart(TextAnchor a) {
    return static_cast<int>(a) % 3;
}
int VerticalPart(TextAnchor a) {
    return static_cast<int>(a) / 3;
}

struct RawLine {
    int start = 0;
    int count = 0;
    float width = 0.0f;
};

// Breaks text into lines; `wrapWidth` <= 0 means no wrapping.
std::vector<RawLine> BreakLines(std::u32string_view text, const std::vector<float>& adv,
                                float wrapWidth) {
    std::vector<RawLine> lines;
    const int n = static_cast<int>(text.size());
    int lineStart = 0;
    float width = 0.0f;         // width of [lineStart, i)
    int lastBreak = -1;         // index of the last space in the line
    float widthAtBreak = 0.0f;  // width before that space
    // Measures up to the last visible character, so trailing spaces do not shift centred or
    // right-aligned lines. Spaces between words still count.
    auto trimmedWidth = [&](int start, int end) {
        float w = 0.0f, visible = 0.0f;
        for (int k = start; k < end; ++k) {
            w += adv[static_cast<size_t>(k)];
            if (!IsBreakSpace(text[static_cast<size_t>(k)]) &&
                text[static_cast<size_t>(k)] != U'\n')
                visible = w;
        }
        return visible;
    };
    int i = 0;
    while (i < n) {
        const char32_t cp = text[static_cast<size_t>(i)];
        if (cp == U'\n') {
            // The newline belongs to the line it ends, so it is in the count but not in the width.
            lines.push_back({lineStart, i + 1 - lineStart, trimmedWidth(lineStart, i)});
            lineStart = i + 1;
            width = 0.0f;
            lastBreak = -1;
            ++i;
            continue;
        }
        const float a = adv[static_cast<size_t>(i)];
        if (IsBreakSpace(cp)) {
            lastBreak = i;
            widthAtBreak = width;
            width += a;
            ++i;
            continue;
        }
        // Only a non-space can trigger a wrap. The small tolerance absorbs rounding in the summed
        // advances, and i > lineStart keeps at least one character on each line, so a box narrower
        // than a glyph cannot loop forever.
        if (wrapWidth > 0.0f && width + a > wrapWidth + 0.01f && i > lineStart) {
            if (lastBreak >= lineStart) {
                // Break after the last space; the spaces stay on the ending line.
                int end = lastBreak + 1;
                while (end < n && IsBreakSpace(text[static_cast<size_t>(end)])) ++end;
                // With advances of 10 and a wrap width of 35, "ab cd" overflows at 'c': this
                // stores start 0, count 3, width 20, and the next line starts at index 3.
                lines.push_back({lineStart, end - lineStart, trimmedWidth(lineStart, end)});
                (void)widthAtBreak;
                lineStart = end;
            } else {
                // A word wider than the box breaks between characters.
                lines.push_back({lineStart, i - lineStart, width});
                lineStart = i;
            }
            width = 0.0f;
            // Characters between the break and i move to the new line, so their width is summed
            // again; i is not advanced and the same character is tried there.
            for (int k = lineStart; k < i; ++k) width += adv[static_cast<size_t>(k)];
            lastBreak = -1;
            continue;
        }
        width += a;
        ++i;
    }
    // Empty text still yields one line, and a final newline adds an empty one. The empty check
    // must precede text.back(), which needs at least one character.
    if (lineStart < n || lines.empty() || text.back() == U'\n') {
        lines.push_back({lineStart, n - lineStart, trimmedWidth(lineStart, n)});
    }
    return lines;
}

std::vector<float> Advances(std::u32string_view text, const TextSettings& s, const Font& font) {
    std::vector<float> adv(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        float a = font.Advance(text[i], s.fontSize);
        // Characters without an advance get no spacing, so they stay on the position of their
        // neighbour.
        if (a > 0.0f) a += s.characterSpacing;
        adv[i] = a;
    }
    return adv;
}

}  // namespace

TextLayoutResult TextLayout::Layout(std::u32string_view text, const TextSettings& s, float boxWidth,
                                    float boxHeight) {
    TextLayoutResult r;
    auto font = FontLibrary::Get(s.font);
    const std::vector<float> adv = Advances(text, s, *font);
    const float lineHeight = font->LineHeight(s.fontSize) * s.lineSpacing;
    r.ascent = font->Ascent(s.fontSize);

    // Measured without wrapping, so the preferred width does not depend on the box.
    for (const RawLine& l : BreakLines(text, adv, 0.0f))
        r.preferredWidth = std::max(r.preferredWidth, l.width);

    const float wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap ? boxWidth : 0.0f;
    const std::vector<RawLine> raw = BreakLines(text, adv, wrap);
    r.totalLines = static_cast<int>(raw.size());
    // Uses all lines, including those truncation drops below, so a short box does not reduce the
    // height asked for.
    r.preferredHeight = lineHeight * static_cast<float>(raw.size());

    size_t shown = raw.size();
    if (s.verticalOverflow == VerticalWrapMode::Truncate) {
        // Only whole lines are kept: a height of 50 with lines of 20 shows 2.
        const auto fit = static_cast<size_t>(std::max(0.0f, (boxHeight + 0.01f) / lineHeight));
        shown = std::min(shown, fit);
    }
    const float total = lineHeight * static_cast<float>(shown);
    float top = 0.0f;
    // Aligns the shown lines only. With overflow, a block taller than the box gets a negative top
    // when centred or bottom-aligned.
    if (VerticalPart(s.alignment) == 1) top = (boxHeight - total) / 2.0f;
    if (VerticalPart(s.alignment) == 2) top = boxHeight - total;

    for (size_t li = 0; li < shown; ++li) {
        const RawLine& l = raw[li];
        TextLine line;
        line.startCharIdx = l.start;
        line.charCount = l.count;
        line.width = l.width;
        line.top = top + lineHeight * static_cast<float>(li);
        line.height = lineHeight;
        line.firstGlyph = static_cast<int>(r.glyphs.size());
        float x = 0.0f;
        if (HorizontalPart(s.alignment) == 1) x = (boxWidth - l.width) / 2.0f;
        if (HorizontalPart(s.alignment) == 2) x = boxWidth - l.width;
        for (int k = l.start; k < l.start + l.count; ++k) {
            const char32_t cp = text[static_cast<size_t>(k)];
            // A newline makes no glyph, so a line's glyphCount can be below its charCount; k still
            // records the position in the whole text.
            if (cp == U'\n') continue;
            r.glyphs.push_back({cp, k, x, line.top, adv[static_cast<size_t>(k)]});
            x += adv[static_cast<size_t>(k)];
        }
        line.glyphCount = static_cast<int>(r.glyphs.size()) - line.firstGlyph;
        r.lines.push_back(line);
    }
    return r;
}

// Character indices in the result count code points, not UTF-8 bytes.
TextLayoutResult TextLayout::Layout(std::string_view utf8, const TextSettings& settings,
                                    float boxWidth, float boxHeight) {
    const std::u32string cps = Utf8ToCodePoints(utf8);
    return Layout(std::u32string_view(cps), settings, boxWidth, boxHeight);
}

float TextLayout::PreferredWidth(std::u32string_view text, const TextSettings& settings) {
    TextSettings s = settings;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return Layout(text, s, 0.0f, 0.0f).preferredWidth;
}

float TextLayout::PreferredHeight(std::u32string_view text, const TextSettings& settings,
                                  float boxWidth) {
    // The horizontal mode is kept, so wrapping text is measured at boxWidth; a width of 0 or less
    // means no wrapping.
    TextSettings s = settings;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return Layout(text, s, boxWidth, 0.0f).preferredHeight;
}

// Entries of order are positions among this line's glyphs, not in the text, and each should occur
// once, since every valid entry fills one slot.
void TextLayout::PlaceLineInOrder(TextLayoutResult& r, int lineIndex, const std::vector<int>& order,
                                  const TextSettings& s, float boxWidth) {
    TextLine& line = r.lines[static_cast<size_t>(lineIndex)];
    // The copy is needed because the line's slots are overwritten while glyphs are still being
    // read.
    std::vector<PlacedGlyph> old(r.glyphs.begin() + line.firstGlyph,
                                 r.glyphs.begin() + line.firstGlyph + line.glyphCount);
    // Spaces at the logical end of the line are not part of its width wherever they land.
    float full = 0.0f;
    for (const auto& g : old) full += g.advance;
    float x = 0.0f;
    if (HorizontalPart(s.alignment) == 1) x = (boxWidth - line.width) / 2.0f;
    if (HorizontalPart(s.alignment) == 2) x = boxWidth - line.width;
    // Trailing spaces of a reordered line sit on its visual left; start them off the left edge.
    int lead = 0;
    for (int idx : order) {
        if (idx < 0 || idx >= static_cast<int>(old.size())) continue;
        if (!IsBreakSpace(old[static_cast<size_t>(idx)].cp)) break;
        ++lead;
    }
    float trailingWidth = full - line.width;
    // Right-aligned in a box of 100, "ab " with advances of 10 and order 2, 1, 0 starts at 80 - 10
    // = 70: the space lands at 70, 'b' at 80 and 'a' at 90, so the visible text still ends at 100.
    if (lead > 0) x -= trailingWidth;
    size_t out = static_cast<size_t>(line.firstGlyph);
    for (int idx : order) {
        if (idx < 0 || idx >= static_cast<int>(old.size())) continue;
        PlacedGlyph g = old[static_cast<size_t>(idx)];
        g.x = x;
        x += g.advance;
        r.glyphs[out++] = g;
    }
}

}  // namespace engine
