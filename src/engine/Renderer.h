#pragma once
// The drawing driver behind one interface: NullRenderer (headless, records what was drawn) and
// SdlRenderer (a window or an off-screen surface). Everything arrives in screen pixels with the
// origin at the bottom-left; drivers flip to their own convention. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/Sprite.h"
#include "engine/Vector2.h"

namespace engine {

struct Vertex {
    Vector2 position;
    Color color;
    Vector2 uv;  // 0..1 over the sprite, v = 0 at the bottom
};

// One glyph: its image's top-left corner goes to `origin`; `xAxis` and `yAxis` are the screen
// vectors of one glyph pixel rightwards and downwards (they carry scale and rotation).
struct GlyphDraw {
    char32_t cp = 0;
    std::string font;
    int pixelSize = 14;
    Vector2 origin;
    Vector2 xAxis{1, 0};
    Vector2 yAxis{0, -1};
    Color corners[4];  // top-left, top-right, bottom-left, bottom-right
};

// One label's glyphs in a single call: each glyph's image top-left sits at `origin` plus `x`
// glyph pixels along `xAxis` and `y` along `yAxis`. `owner` names the label across frames, so a
// driver may keep the label's image until what it draws changes.
struct TextDraw {
    struct Item {
        char32_t cp = 0;
        float x = 0, y = 0;
        Color corners[4];  // top-left, top-right, bottom-left, bottom-right
    };
    const void* owner = nullptr;
    std::string font;
    int pixelSize = 14;
    Vector2 origin;
    Vector2 xAxis{1, 0};
    Vector2 yAxis{0, -1};
    std::vector<Item> glyphs;
};

struct DrawRecord {
    enum class Kind { Triangles, Glyph } kind = Kind::Triangles;
    std::string sprite;  // sprite address (empty for solid colour)
    char32_t cp = 0;
    Rect bounds;  // screen bounds
    Color color;
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual bool isHeadless() const = 0;
    virtual void BeginFrame(int width, int height, Color clear) = 0;
    // A triangle list (count a multiple of 3); a null sprite draws solid vertex colours.
    virtual void DrawTriangles(const Sprite* sprite, const std::vector<Vertex>& vertices) = 0;
    virtual void DrawGlyph(const GlyphDraw& glyph) = 0;
    // A whole label; by default one DrawGlyph per glyph.
    virtual void DrawText(const TextDraw& text);
    // Clip rectangles nest; each push intersects with the current one.
    virtual void PushClip(const Rect& screen) = 0;
    virtual void PopClip() = 0;
    virtual void EndFrame() = 0;
    // Shows the previous frame again without it being drawn, when this driver still holds it
    // as it was ended; false means the frame has to be drawn.
    virtual bool RepeatFrame() { return false; }
    // Writes the last frame as PNG; false when the driver has no pixels.
    virtual bool SavePng(const std::string& /*path*/) { return false; }

    // What the last frame drew, in order; kept only when recording is on.
    bool recording = false;
    const std::vector<DrawRecord>& records() const { return records_; }
    int drawCount() const { return drawCount_; }
    // Counts the frames begun through this driver (its record clearings).
    std::uint64_t framesBegun() const { return framesBegun_; }

    // The renderer frames draw to (a NullRenderer unless one was set).
    static Renderer& Current();
    static void SetCurrent(std::shared_ptr<Renderer> renderer);

  protected:
    void Record(DrawRecord r) {
        ++drawCount_;
        if (recording) records_.push_back(std::move(r));
    }
    // Draws counted without a record (only while recording is off).
    void CountUnrecorded(int draws) { drawCount_ += draws; }
    void ClearRecords() {
        records_.clear();
        drawCount_ = 0;
        ++framesBegun_;
    }

  private:
    std::vector<DrawRecord> records_;
    int drawCount_ = 0;
    std::uint64_t framesBegun_ = 0;
};

Rect BoundsOf(const std::vector<Vertex>& vertices);

}  // namespace engine
