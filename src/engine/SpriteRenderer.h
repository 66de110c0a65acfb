#pragma once
// SpriteRenderer: a sprite in the world. Frames draw world sprites by sorting order, then
// distance to the camera (farther first), then creation. Rotation about x and y foreshortens the
// picture, so 3D turns (cards, dice) read as 2D. Main thread only.
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Sprite.h"
#include "engine/Vector2.h"

namespace engine {

class RenderContext;

class SpriteRenderer : public Behaviour {
  public:
    SpriteRenderer();

    SpritePtr sprite() const { return sprite_; }
    void SetSprite(SpritePtr s) { sprite_ = std::move(s); }
    void SetSpriteAddress(const std::string& address);

    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    // The sprite's world size is stretched to this when positive (in world units).
    Vector2 size{0, 0};

    std::uint64_t creationOrder() const { return creationOrder_; }
    // World corners in the order bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    void Render(RenderContext& ctx);

  private:
    SpritePtr sprite_;
    std::uint64_t creationOrder_;
};

}  // namespace engine
