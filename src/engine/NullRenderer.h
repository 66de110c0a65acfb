#pragma once
// The headless driver: draws nothing, records what a frame would draw when recording is on.
#include "engine/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
  public:
    bool isHeadless() const override { return true; }
    void BeginFrame(int width, int height, Color clear) override;
    void DrawTriangles(const Sprite* sprite, const std::vector<Vertex>& vertices) override;
    void DrawGlyph(const GlyphDraw& glyph) override;
    // One count per glyph; glyph records only while recording.
    void DrawText(const TextDraw& text) override;
    void PushClip(const Rect&) override { holdsFrame_ = false; }
    void PopClip() override { holdsFrame_ = false; }
    void EndFrame() override;
    // The records and count of the last ended frame stay as they are (kept only when recording
    // is as it was then).
    bool RepeatFrame() override;

  private:
    bool holdsFrame_ = false;
    bool recordedFrame_ = false;
};

}  // namespace engine
