#pragma once
// Draws laid-out glyphs of a label through a transform: shared by Text and RtlText so both
// place glyphs exactly where the layout service put them.
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/TextLayout.h"

namespace engine {

class RenderContext;
class Transform;

struct ColoredGlyph {
    PlacedGlyph glyph;
    Color corners[4];  // top-left, top-right, bottom-left, bottom-right
};

struct GlyphRun {
    std::string font;
    int fontSize = 14;
    Rect box;  // the label's rectangle in its local space; glyph positions are from its top-left
    float unitScale = 1.0f;  // local units per layout unit (world-space labels lay out in tenths)
    std::vector<ColoredGlyph> glyphs;
};

void DrawGlyphRun(RenderContext& ctx, const Transform& transform, const GlyphRun& run);

}  // namespace engine
