/*
 * Draws a sprite as two textured triangles. Corners are computed in local space around the pivot,
 * moved to world space by the transform, then projected by the render context; base construction
 * and destruction keep the component registry in step.
 */
#include "engine/SpriteRenderer.h"

#include <atomic>

#include "engine/AssetCatalogue.h"
#include "engine/ComponentRegistry.h"
#include "engine/RenderContext.h"
#include "engine/Transform.h"

namespace engine {

namespace {
// Atomic increments give each renderable a distinct, rising creation number.
std::atomic<std::uint64_t> nextCreation{1};
}

WorldRenderable::WorldRenderable() : creationOrder_(nextCreation.fetch_add(1)) {
    ComponentRegistry<WorldRenderable>::Add(this);
}

WorldRenderable::~WorldRenderable() {
    ComponentRegistry<WorldRenderable>::Remove(this);
}

void SpriteRenderer::SetSpriteAddress(const std::string& address) {
    sprite_ = AssetCatalogue::LoadSprite(address);
}

void SpriteRenderer::GetWorldCorners(Vector3 c[4]) const {
    float w = 1, h = 1, px = 0.5f, py = 0.5f;
    if (sprite_) {
        w = sprite_->worldWidth();
        h = sprite_->worldHeight();
        px = sprite_->pivotX;
        py = sprite_->pivotY;
    }
    // Both sides must be positive to replace the sprite's size; {2, 0} is ignored.
    if (size.x > 0 && size.y > 0) {
        w = size.x;
        h = size.y;
    }
    const float x0 = -px * w, y0 = -py * h;
    c[0] = transform()->TransformPoint({x0, y0, 0});
    c[1] = transform()->TransformPoint({x0, y0 + h, 0});
    c[2] = transform()->TransformPoint({x0 + w, y0 + h, 0});
    c[3] = transform()->TransformPoint({x0 + w, y0, 0});
}

void SpriteRenderer::Render(RenderContext& ctx) {
    if (!sprite_ || color.a <= 0) return;
    Vector3 c[4];
    GetWorldCorners(c);
    Vector2 s[4];
    for (int i = 0; i < 4; ++i) s[i] = ctx.ToScreen(c[i]);
    // Flipping swaps texture coordinates only, so the picture mirrors inside an unchanged quad,
    // even with an off-centre pivot.
    const float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    const float v0 = flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
    const Vertex bl{s[0], color, {u0, v0}}, tl{s[1], color, {u0, v1}}, tr{s[2], color, {u1, v1}},
        br{s[3], color, {u1, v0}};
    ctx.renderer().DrawTriangles(sprite_.get(), {bl, tl, tr, bl, tr, br});
}

}  // namespace engine
