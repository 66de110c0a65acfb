/*
 * Stands in for a real renderer by turning draw calls into records or counts. Beginning a frame or
 * drawing marks the held frame as incomplete, and ending one makes it repeatable.
 */
#include "engine/NullRenderer.h"

namespace engine {

void NullRenderer::BeginFrame(int, int, Color) {
    holdsFrame_ = false;
    ClearRecords();
}

void NullRenderer::EndFrame() {
    holdsFrame_ = true;
    recordedFrame_ = recording;
}

bool NullRenderer::RepeatFrame() {
    // A frame ended with recording off can't be repeated once recording is on, because its glyph
    // records were not made.
    return holdsFrame_ && recordedFrame_ == recording;
}

void NullRenderer::DrawTriangles(const Sprite* sprite, const std::vector<Vertex>& vertices) {
    holdsFrame_ = false;
    DrawRecord r;
    r.kind = DrawRecord::Kind::Triangles;
    if (sprite != nullptr && recording) r.sprite = sprite->address;
    if (recording) r.bounds = BoundsOf(vertices);
    if (!vertices.empty()) r.color = vertices.front().color;
    Record(std::move(r));
}

void NullRenderer::DrawGlyph(const GlyphDraw& g) {
    holdsFrame_ = false;
    DrawRecord r;
    r.kind = DrawRecord::Kind::Glyph;
    r.cp = g.cp;
    r.bounds = Rect(g.origin.x, g.origin.y, 0, 0);
    r.color = g.corners[0];
    Record(std::move(r));
}

void NullRenderer::DrawText(const TextDraw& t) {
    holdsFrame_ = false;
    if (recording) {
        Renderer::DrawText(t);
        return;
    }
    // With recording off, a text of 12 glyphs adds 12 here without building any record.
    CountUnrecorded(static_cast<int>(t.glyphs.size()));
}

}  // namespace engine
