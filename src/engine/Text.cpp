/*
 * Holds a label's text and settings, and lays them out lazily. Setters mark the cached layout
 * stale, report a draw change and ask the layout system to run again; the next layout() call does
 * the work, and Render turns the placed glyphs into one run for drawing.
 */
#include "engine/Text.h"

#include <cmath>

#include "engine/Font.h"
#include "engine/RectTransform.h"
#include "engine/RenderContext.h"
#include "engine/TextRendering.h"
#include "engine/Transform.h"
#include "engine/Utf8.h"

namespace engine {

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    codePoints_ = Utf8ToCodePoints(text_);
    dirty_ = true;
    detail::DrawStateChanged();
    SetLayoutDirty();
}

void Text::SetFont(std::string font) {
    settings_.font = std::move(font);
    dirty_ = true;
    detail::DrawStateChanged();
    SetLayoutDirty();
}
void Text::SetFontSize(int size) {
    settings_.fontSize = size;
    dirty_ = true;
    detail::DrawStateChanged();
    SetLayoutDirty();
}
void Text::SetAlignment(TextAnchor a) {
    settings_.alignment = a;
    dirty_ = true;
    detail::DrawStateChanged();
    SetLayoutDirty();
}
void Text::SetLineSpacing(float s) {
    settings_.lineSpacing = s;
    dirty_ = true;
    detail::DrawStateChanged();
    SetLayoutDirty();
}
void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    settings_.horizontalOverflow = m;
    dirty_ = true;
    detail::DrawStateChanged();
    SetLayoutDirty();
}
void Text::SetVerticalOverflow(VerticalWrapMode m) {
    settings_.verticalOverflow = m;
    dirty_ = true;
    detail::DrawStateChanged();
    SetLayoutDirty();
}

// The cached layout stays valid because the limit is applied while drawing, so revealing text step
// by step moves no glyph.
void Text::SetMaxVisibleCharacters(int count) {
    maxVisible_ = count;
    detail::DrawStateChanged();
}

int Text::characterCount() const {
    return static_cast<int>(codePoints_.size());
}

const TextLayoutResult& Text::layout() {
    const Rect r = rectTransform()->rect();
    // Comparing the size as well catches a resize even when nothing marked the label dirty.
    if (dirty_ || r.width != layoutWidth_ || r.height != layoutHeight_) {
        layout_ =
            TextLayout::Layout(std::u32string_view(codePoints_), settings_, r.width, r.height);
        layoutWidth_ = r.width;
        layoutHeight_ = r.height;
        dirty_ = false;
    }
    return layout_;
}

float Text::preferredWidth() const {
    return TextLayout::PreferredWidth(codePoints_, settings_);
}

// Depends on the rectangle's current width when wrapping, so the width has to be settled before
// this is asked.
float Text::preferredHeight() const {
    return TextLayout::PreferredHeight(codePoints_, settings_, rectTransform()->rect().width);
}

void Text::Render(RenderContext& ctx, float alpha) {
    const TextLayoutResult& l = layout();
    Color c = color();
    c.a *= alpha;
    if (c.a <= 0.0f) return;
    const Rect r = rectTransform()->rect();
    // Kept between frames: a steady label draws without allocating.
    static GlyphRun run;
    // All labels share this run, so its glyphs, font, size and box must all be replaced on each
    // call.
    run.glyphs.clear();
    run.font = settings_.font;
    run.fontSize = settings_.fontSize;
    run.box = r;
    for (const PlacedGlyph& g : l.glyphs) {
        // charIndex counts newlines too: with a limit of 3, "ab\ncd" shows only "ab". A negative
        // limit shows everything.
        if (maxVisible_ >= 0 && g.charIndex >= maxVisible_) continue;
        run.glyphs.push_back({g, {c, c, c, c}});
    }
    DrawGlyphRun(ctx, *transform(), run);
}

}  // namespace engine
