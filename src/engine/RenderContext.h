#pragma once
// What a drawable needs while a frame is drawn: the driver and the world-to-screen mapping of
// the canvas or camera it is drawn through.
#include <functional>

#include "engine/Renderer.h"
#include "engine/Vector3.h"

namespace engine {

class RenderContext {
  public:
    RenderContext(Renderer& renderer, std::function<Vector2(const Vector3&)> toScreen,
                  float pixelsPerWorldUnit)
        : renderer_(renderer), toScreen_(std::move(toScreen)), pixelsPerUnit_(pixelsPerWorldUnit) {}
    Renderer& renderer() { return renderer_; }
    Vector2 ToScreen(const Vector3& world) const { return toScreen_(world); }
    // Screen pixels per world unit at the drawing plane (for picking glyph pixel sizes).
    float pixelsPerUnit() const { return pixelsPerUnit_; }

  private:
    Renderer& renderer_;
    std::function<Vector2(const Vector3&)> toScreen_;
    float pixelsPerUnit_;
};

}  // namespace engine
