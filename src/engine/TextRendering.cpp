#include "engine/TextRendering.h"

#include <algorithm>
#include <cmath>

#include "engine/Font.h"
#include "engine/RenderContext.h"
#include "engine/Transform.h"

namespace engine {

void DrawGlyphRun(RenderContext& ctx, const Transform& t, const GlyphRun& run) {
    if (run.glyphs.empty()) return;
    const Vector3 o3 = t.TransformPoint({run.box.xMin(), run.box.yMax(), 0});
    const Vector2 o = ctx.ToScreen(o3);
    const Vector2 ax = ctx.ToScreen(t.TransformPoint({run.box.xMin() + 1, run.box.yMax(), 0})) - o;
    const Vector2 ay = ctx.ToScreen(t.TransformPoint({run.box.xMin(), run.box.yMax() - 1, 0})) - o;
    const float scale = std::max(ax.magnitude(), 1e-6f);  // screen pixels per local unit
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(run.fontSize) * scale)));
    // One glyph-image pixel in local units, so the drawn size matches the laid-out size.
    const float k = static_cast<float>(run.fontSize) / static_cast<float>(pixelSize);
    for (const ColoredGlyph& cg : run.glyphs) {
        const PlacedGlyph& g = cg.glyph;
        if (g.cp == U' ' || g.cp == U'\t' || g.advance <= 0) continue;
        GlyphDraw d;
        d.cp = g.cp;
        d.font = run.font;
        d.pixelSize = pixelSize;
        d.origin = o + ax * g.x + ay * g.y;
        d.xAxis = ax * k;
        d.yAxis = ay * k;
        std::copy(std::begin(cg.corners), std::end(cg.corners), std::begin(d.corners));
        ctx.renderer().DrawGlyph(d);
    }
}

}  // namespace engine
