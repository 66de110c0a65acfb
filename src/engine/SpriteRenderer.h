#pragma once
// SpriteRenderer: a sprite in the world. Frames draw world sprites by sorting order, then
// distance to the camera (farther first), then creation. Rotation about x and y foreshortens the
// picture, so 3D turns (cards, dice) read as 2D. Main thread only.
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Sprite.h"
#include "engine/Vector2.h"
#include "engine/WorldRenderable.h"

namespace engine {

class RenderContext;

class SpriteRenderer : public Behaviour, public WorldRenderable {
  public:
    SpritePtr sprite() const { return sprite_; }
    void SetSprite(SpritePtr s) { sprite_ = std::move(s); }
    void SetSpriteAddress(const std::string& address);

    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    // The sprite's world size is stretched to this when positive (in world units).
    Vector2 size{0, 0};

    // World corners in the order bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    void Render(RenderContext& ctx);
    int worldSortingOrder() const override { return sortingOrder; }
    void RenderWorld(RenderContext& ctx) override { Render(ctx); }

  private:
    SpritePtr sprite_;
};

}  // namespace engine
