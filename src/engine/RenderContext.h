#pragma once
// What a drawable needs while a frame is drawn: the driver and the world-to-screen mapping of
// the canvas or camera it is drawn through.
#include "engine/Renderer.h"
#include "engine/Vector3.h"

namespace engine {

// World to screen through a camera at `center` showing `unitsPerPixel` world units per pixel on
// a screen of twice `half`; the identity without a camera. Inline: it runs once per vertex.
struct ScreenMapping {
    bool identity = true;
    Vector3 center;
    float unitsPerPixel = 1;
    Vector2 half;
    friend bool operator==(const ScreenMapping&, const ScreenMapping&) = default;
    Vector2 operator()(const Vector3& p) const {
        if (identity) return {p.x, p.y};
        return {(p.x - center.x) / unitsPerPixel + half.x,
                (p.y - center.y) / unitsPerPixel + half.y};
    }
};

class RenderContext {
  public:
    RenderContext(Renderer& renderer, ScreenMapping toScreen, float pixelsPerWorldUnit)
        : renderer_(renderer), toScreen_(toScreen), pixelsPerUnit_(pixelsPerWorldUnit) {}
    Renderer& renderer() { return renderer_; }
    Vector2 ToScreen(const Vector3& world) const { return toScreen_(world); }
    const ScreenMapping& mapping() const { return toScreen_; }
    // Screen pixels per world unit at the drawing plane (for picking glyph pixel sizes).
    float pixelsPerUnit() const { return pixelsPerUnit_; }

  private:
    Renderer& renderer_;
    ScreenMapping toScreen_;
    float pixelsPerUnit_;
};

}  // namespace engine
