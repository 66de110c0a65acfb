#include "engine/TextRendering.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/Font.h"
#include "engine/RenderContext.h"
#include "engine/Transform.h"

namespace engine {

void DrawGlyphRun(RenderContext& ctx, const Transform& t, const GlyphRun& run) {
    if (run.glyphs.empty()) return;
    const float u = run.unitScale;
    const float x0 = run.box.xMin() * u, y0 = run.box.yMax() * u;
    const Vector2 o = ctx.ToScreen(t.TransformPoint({x0, y0, 0}));
    const Vector2 ax = ctx.ToScreen(t.TransformPoint({x0 + u, y0, 0})) - o;
    const Vector2 ay = ctx.ToScreen(t.TransformPoint({x0, y0 - u, 0})) - o;
    const float scale = std::max(ax.magnitude(), 1e-6f);  // screen pixels per local unit
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(run.fontSize) * scale)));
    // One glyph-image pixel in local units, so the drawn size matches the laid-out size.
    const float k = static_cast<float>(run.fontSize) / static_cast<float>(pixelSize);
    // Kept between calls: a steady label draws without allocating.
    static TextDraw d;
    d.owner = &t;  // one label per game object
    d.font = run.font;
    d.pixelSize = pixelSize;
    d.origin = o;
    d.xAxis = ax * k;
    d.yAxis = ay * k;
    d.glyphs.clear();
    for (const ColoredGlyph& cg : run.glyphs) {
        const PlacedGlyph& g = cg.glyph;
        if (g.cp == U' ' || g.cp == U'\t' || g.advance <= 0) continue;
        TextDraw::Item& item = d.glyphs.emplace_back();
        item.cp = g.cp;
        item.x = g.x / k;
        item.y = g.y / k;
        std::copy(std::begin(cg.corners), std::end(cg.corners), std::begin(item.corners));
    }
    ctx.renderer().DrawText(d);
}

}  // namespace engine
