/*
 * Keeps the one current renderer that frames draw to, and holds the driver-independent parts:
 * drawing a label glyph by glyph and measuring vertices.
 */
#include "engine/Renderer.h"

#include <algorithm>
#include <iterator>

#include "engine/NullRenderer.h"

namespace engine {

namespace {
std::shared_ptr<Renderer>& current() {
    static std::shared_ptr<Renderer> r = std::make_shared<NullRenderer>();
    return r;
}
}  // namespace

Renderer& Renderer::Current() {
    return *current();
}

// Null installs a fresh NullRenderer, so Current() can dereference without a check. A reference
// taken earlier from Current() may dangle once the old renderer is released.
void Renderer::SetCurrent(std::shared_ptr<Renderer> renderer) {
    current() = renderer ? std::move(renderer) : std::make_shared<NullRenderer>();
}

void Renderer::DrawText(const TextDraw& t) {
    GlyphDraw d;
    d.font = t.font;
    d.pixelSize = t.pixelSize;
    d.xAxis = t.xAxis;
    d.yAxis = t.yAxis;
    for (const TextDraw::Item& g : t.glyphs) {
        d.cp = g.cp;
        // With the default axes, origin (100, 50) and an item at x 3, y 2 give (103, 48).
        d.origin = t.origin + t.xAxis * g.x + t.yAxis * g.y;
        std::copy(std::begin(g.corners), std::end(g.corners), std::begin(d.corners));
        DrawGlyph(d);
    }
}

Rect BoundsOf(const std::vector<Vertex>& v) {
    if (v.empty()) return {};
    // Seeded from a vertex, not zero, so the bounds don't stretch to the origin.
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (const auto& p : v) {
        x0 = std::min(x0, p.position.x);
        x1 = std::max(x1, p.position.x);
        y0 = std::min(y0, p.position.y);
        y1 = std::max(y1, p.position.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

}  // namespace engine
