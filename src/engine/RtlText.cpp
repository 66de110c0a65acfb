/*
 * Turns tagged text, possibly right-to-left, into positioned and coloured glyphs. Setters only
 * mark the label stale; Build does the work on demand, when the label is drawn or its layout is
 * queried. Parse strips the tags, Bidi shapes each paragraph, TextLayout breaks the shaped text
 * into lines, and each line is then put into visual order. Throughout, one index names the same
 * character in the parsed text, its style arrays and the shaped text, and Draw relies on this to
 * find a glyph's colour.
 */
#include "engine/RtlText.h"

#include <algorithm>
#include <optional>

#include "engine/Bidi.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/RenderContext.h"
#include "engine/TextRendering.h"
#include "engine/Transform.h"
#include "engine/Utf8.h"

namespace engine {

namespace {

// U+FFFC, the Unicode object replacement character: it holds an inline sprite's place in the text,
// while the sprite's number travels in spriteOfChar.
constexpr char32_t kSpriteSlot = 0xFFFC;

std::optional<Color> NamedColor(const std::string& name) {
    static const std::pair<const char*, Color> kNames[] = {
        {"white", Color::White()},   {"black", Color::Black()},
        {"red", Color::Red()},       {"green", Color::Green()},
        {"blue", Color::Blue()},     {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}}, {"purple", {0.63f, 0.13f, 0.94f, 1}},
        {"grey", Color::Gray()},     {"gray", Color::Gray()}};
    for (const auto& [n, c] : kNames)
        if (name == n) return c;
    return std::nullopt;
}

// Only s is folded to lower case, and only for A to Z, so what must be given in lower case.
bool StartsWith(const std::u32string& s, size_t at, std::u32string_view what) {
    if (at + what.size() > s.size()) return false;
    for (size_t i = 0; i < what.size(); ++i) {
        char32_t a = s[at + i];
        if (a >= U'A' && a <= U'Z') a += 32;
        if (a != what[i]) return false;
    }
    return true;
}

// One char per code point, with '?' for anything outside ASCII, so a tag containing such
// characters can't match a known name. The end is exclusive and clamped to the string.
std::string Ascii(const std::u32string& s, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to && i < s.size(); ++i)
        out.push_back(s[i] < 0x80 ? static_cast<char>(s[i]) : '?');
    return out;
}

}  // namespace

void RtlText::SetText(std::string text) {
    // Setting the same text again costs no rebuild, so callers may do it every frame.
    if (text == text_) return;
    text_ = std::move(text);
    // dirty_ makes the next Build start over, while the two calls after it report the change
    // outside this class. Setters that affect glyph placement need all three.
    dirty_ = true;
    detail::DrawStateChanged();
    SetLayoutDirty();
}

void RtlText::SetAlignment(TextAnchor a) {
    settings_.alignment = a;
    dirty_ = true;
    detail::DrawStateChanged();
    SetLayoutDirty();
}
void RtlText::SetFontSize(int size) {
    settings_.fontSize = size;
    dirty_ = true;
    detail::DrawStateChanged();
    SetLayoutDirty();
}
void RtlText::SetFont(std::string font) {
    settings_.font = std::move(font);
    dirty_ = true;
    detail::DrawStateChanged();
    SetLayoutDirty();
}
void RtlText::SetWordWrapping(bool wrap) {
    settings_.horizontalOverflow = wrap ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
    dirty_ = true;
    detail::DrawStateChanged();
    SetLayoutDirty();
}
void RtlText::SetLineSpacing(float s) {
    settings_.lineSpacing = s;
    dirty_ = true;
    detail::DrawStateChanged();
    SetLayoutDirty();
}
// Leaves dirty_ alone: the base colour is read in Draw and is not part of the built layout.
void RtlText::SetColor(Color c) {
    Graphic::SetColor(c);
}

// The limit is applied in Draw, so revealing text step by step neither rebuilds nor moves the
// lines. A negative count shows everything.
void RtlText::SetMaxVisibleCharacters(int count) {
    maxVisible_ = count;
    detail::DrawStateChanged();
}

std::string RtlText::EscapeTags(const std::string& playerText) {
    // A "</noparse>" inside the player's text closes the escape, shows itself as an unknown tag
    // (unknown tags print as text) and reopens the escape.
    std::string safe;
    const std::string close = "</noparse>";
    size_t i = 0;
    while (i < playerText.size()) {
        if (playerText.compare(i, close.size(), close) == 0) {
            safe += "</noparse></noparse><noparse>";
            i += close.size();
        } else {
            safe.push_back(playerText[i++]);
        }
    }
    return "<noparse>" + safe + "</noparse>";
}

// Produces the visible characters with a colour and sprite entry for each. Reads text_ and the
// flags without touching the built state, so const measuring methods can use it too.
RtlText::Styled RtlText::Parse() const {
    Styled out;
    const std::u32string in = Utf8ToCodePoints(text_);
    std::vector<Color> colorStack;
    bool noparse = false;
    // The four arrays grow together; adding to one without the others would shift the styles of
    // all later characters.
    auto push = [&](char32_t c, int sprite) {
        out.text.push_back(c);
        out.hasColor.push_back(!colorStack.empty());
        out.colors.push_back(colorStack.empty() ? Color::White() : colorStack.back());
        out.spriteOfChar.push_back(sprite);
    };
    size_t i = 0;
    while (i < in.size()) {
        const char32_t c = in[i];
        if (richText && c == U'<') {
            const size_t close = in.find(U'>', i);
            // A '<' with no '>' after it is ordinary text.
            if (close != std::u32string::npos) {
                if (noparse) {
                    // Inside noparse no other tag is looked at, so "<color=red>" falls through to
                    // push and prints as typed.
                    if (StartsWith(in, i, U"</noparse>")) {
                        noparse = false;
                        i = close + 1;
                        continue;
                    }
                } else {
                    const std::string tag = Ascii(in, i + 1, close);
                    bool known = true;
                    if (tag == "noparse") {
                        noparse = true;
                    } else if (tag.rfind("color=", 0) == 0) {
                        std::string v = tag.substr(6);
                        // Accepts both color=red and color="red". The size check keeps a lone
                        // quote from counting as both ends.
                        if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
                            v = v.substr(1, v.size() - 2);
                        auto col = v.empty() || v[0] != '#' ? NamedColor(v) : Color::FromHex(v);
                        if (col)
                            colorStack.push_back(*col);
                        else
                            known = false;
                    } else if (tag == "/color") {
                        // Returns to the enclosing colour, so colours nest. A surplus closing tag
                        // still vanishes.
                        if (!colorStack.empty()) colorStack.pop_back();
                    } else if (tag.rfind("sprite=", 0) == 0) {
                        int n = -1;
                        // stoi throws when there is no number or it is out of range. Such tags,
                        // like negative numbers, end up as unknown and print as text.
                        try {
                            n = std::stoi(tag.substr(7));
                        } catch (...) {
                            n = -1;
                        }
                        if (n >= 0)
                            push(kSpriteSlot, n);
                        else
                            known = false;
                    } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" ||
                               tag == "u" || tag == "/u") {
                        // Styles the renderer does not draw; the tags still vanish.
                    } else {
                        known = false;
                    }
                    if (known) {
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        // An unknown tag pushes only its '<' and scanning goes on right behind it, so a tag
        // further in still works: "<a <b>" shows "<a ".
        push(c, -1);
        ++i;
    }
    // Done after the loop, so tags such as sprite=3 were read with ASCII digits. Each digit is
    // replaced in place, '7' becoming U+06F7, which keeps the style arrays aligned.
    if (farsi && !preserveNumbers) {
        for (char32_t& ch : out.text)
            if (ch >= U'0' && ch <= U'9') ch = 0x06F0 + (ch - U'0');
    }
    return out;
}

bool RtlText::InWorld() const {
    return canvas() == nullptr;
}

void RtlText::Build() {
    const Rect r = rectTransform()->rect();
    const float unit = LayoutUnitScale();
    const float w = r.width / unit, h = r.height / unit;
    // The rectangle can change without any setter here being called, so the size is compared as
    // well. Both sides are in layout units: a width of 2 at a unit scale of 0.01 is 200.
    if (!dirty_ && w == builtWidth_ && h == builtHeight_) return;
    builtWidth_ = w;
    builtHeight_ = h;
    dirty_ = false;
    styled_ = Parse();
    spriteIndices_.clear();
    for (int s : styled_.spriteOfChar)
        if (s >= 0) spriteIndices_.push_back(s);

    // Shape paragraph by paragraph; shaping keeps one code point per input code point.
    shaped_.assign(styled_.text.size(), U' ');
    std::vector<BidiParagraph> paragraphs;
    std::vector<int> paragraphStart;
    size_t start = 0;
    // The <= gives empty text, or text ending in a line feed, a last empty paragraph. "ab" plus a
    // line feed yields starts 0 and 3, and the paragraph list is never empty for the lookup below.
    while (start <= styled_.text.size()) {
        size_t end = styled_.text.find(U'\n', start);
        if (end == std::u32string::npos) end = styled_.text.size();
        // English keeps its end punctuation and arrows where they were typed; a figure with no
        // letter reads in the label's language.
        const std::u32string_view logical =
            std::u32string_view(styled_.text).substr(start, end - start);
        BidiParagraph p = Bidi::Shape(logical, Bidi::RightToLeftBase(logical, farsi));
        std::copy(p.shaped.begin(), p.shaped.end(), shaped_.begin() + static_cast<long>(start));
        // The paragraph was cut before its line feed, so it is put back here for the layout to
        // break on.
        if (end < styled_.text.size()) shaped_[end] = U'\n';
        paragraphs.push_back(std::move(p));
        paragraphStart.push_back(static_cast<int>(start));
        start = end + 1;
    }

    // Lines are broken in logical order first, since visual order can only be worked out once it
    // is known which characters share a line.
    layout_ = TextLayout::Layout(std::u32string_view(shaped_), settings_, w, h);
    lines_.clear();
    for (size_t li = 0; li < layout_.lines.size(); ++li) {
        const TextLine& line = layout_.lines[li];
        // The paragraph holding the line.
        size_t pi = 0;
        while (pi + 1 < paragraphStart.size() && paragraphStart[pi + 1] <= line.startCharIdx) ++pi;
        // Bidi indexes within the paragraph: with paragraphs starting at 0 and 6, a line starting
        // at 9 has local offset 3.
        const int local = line.startCharIdx - paragraphStart[pi];
        const int count = line.glyphCount;  // the line's code points without its line feed
        std::vector<int> order = Bidi::VisualOrder(paragraphs[pi], local, count);
        TextLayout::PlaceLineInOrder(layout_, static_cast<int>(li), order, settings_, w);
        std::u32string visual;
        // Read after PlaceLineInOrder, so the string holds the characters in display order, left
        // to right.
        for (int k = 0; k < line.glyphCount; ++k)
            visual.push_back(layout_.glyphs[static_cast<size_t>(line.firstGlyph + k)].cp);
        lines_.push_back(std::move(visual));
    }
}

// Rebuilds even if text and size are unchanged, for changes that Build's own check doesn't notice.
void RtlText::Refresh() {
    dirty_ = true;
    detail::DrawStateChanged();
    Build();
}

// Like the other accessors that return a reference, this builds first; the contents are replaced
// by the next rebuild.
const std::vector<std::u32string>& RtlText::displayedLines() {
    Build();
    return lines_;
}

// Joins the lines in visual order, including breaks made by wrapping, so right-to-left text
// differs from what was set.
std::string RtlText::displayedText() {
    Build();
    std::u32string all;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) all.push_back(U'\n');
        all += lines_[i];
    }
    return CodePointsToUtf8(all);
}

const std::u32string& RtlText::shapedText() {
    Build();
    return shaped_;
}

const TextLayoutResult& RtlText::layout() {
    Build();
    return layout_;
}

const std::vector<int>& RtlText::sprites() {
    Build();
    return spriteIndices_;
}

// Tags don't count, while a sprite and a line feed count as one each. These are the positions
// SetMaxVisibleCharacters compares with, so passing this count shows the whole label.
int RtlText::characterCount() const {
    Styled s = Parse();
    return static_cast<int>(s.text.size());
}

// Measured in layout units and scaled back to the rectangle's units.
float RtlText::preferredWidth() const {
    Styled s = Parse();
    return TextLayout::PreferredWidth(s.text, settings_) * LayoutUnitScale();
}

// Depends on the current width, so the width has to be settled before the height is asked for.
float RtlText::preferredHeight() const {
    Styled s = Parse();
    return TextLayout::PreferredHeight(s.text, settings_,
                                       rectTransform()->rect().width / LayoutUnitScale()) *
           LayoutUnitScale();
}

void RtlText::Draw(RenderContext& ctx, float alpha) {
    Build();
    Color base = color();
    base.a *= alpha;
    if (base.a <= 0) return;
    // Kept between frames: a steady label draws without allocating.
    static GlyphRun run;
    // The run is shared by all labels, so each field has to be set again here or it would carry
    // over from the label drawn before.
    run.glyphs.clear();
    run.font = settings_.font;
    run.fontSize = settings_.fontSize;
    const Rect r = rectTransform()->rect();
    const float unit = LayoutUnitScale();
    run.box = Rect(r.x / unit, r.y / unit, r.width / unit, r.height / unit);
    run.unitScale = unit;
    for (const PlacedGlyph& g : layout_.glyphs) {
        // charIndex is the position in reading order, so right-to-left text is revealed from its
        // reading start. Glyphs may lie in another order, hence continue rather than break.
        if (maxVisible_ >= 0 && g.charIndex >= maxVisible_) continue;
        const auto idx = static_cast<size_t>(g.charIndex);
        Color c = base;
        if (idx < styled_.hasColor.size() && styled_.hasColor[idx]) {
            const Color tag = styled_.colors[idx];
            // A tag replaces the label's colour but not its fading: tag alpha 0.5 under a base
            // alpha of 0.8 draws at 0.4.
            c = {tag.r, tag.g, tag.b, tag.a * base.a};
        }
        ColoredGlyph cg{g, {c, c, c, c}};
        if (enableVertexGradient) {
            // Corners go top-left, top-right, bottom-left, bottom-right, and the gradient tints
            // the tag colour too.
            cg.corners[0] = c * colorGradient.topLeft;
            cg.corners[1] = c * colorGradient.topRight;
            cg.corners[2] = c * colorGradient.bottomLeft;
            cg.corners[3] = c * colorGradient.bottomRight;
        }
        run.glyphs.push_back(cg);
    }
    DrawGlyphRun(ctx, *transform(), run);
}

void RtlText::Render(RenderContext& ctx, float alpha) {
    Draw(ctx, alpha);
}

// Takes no alpha from outside, so only the label's own colour and tags decide its opacity.
void RtlText::RenderWorld(RenderContext& ctx) {
    Draw(ctx, 1.0f);
}

}  // namespace engine
