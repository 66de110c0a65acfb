#pragma once
// Image: a sprite drawn in a UI rectangle, tinted by its colour, optionally filled partially
// (horizontal, vertical or radial from the top, clockwise), or sliced: a sprite with a border keeps
// its corners at pixel size and stretches its edges and middle. With no sprite it draws its colour.
#include "engine/Graphic.h"
#include "engine/Sprite.h"

namespace engine {

class Image : public Graphic, public ILayoutElement {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    SpritePtr sprite() const { return sprite_; }
    const Sprite* spritePointer() const { return sprite_.get(); }
    void SetSprite(SpritePtr s) {
        sprite_ = std::move(s);
        detail::DrawStateChanged();
        SetLayoutDirty();  // the preferred size is the sprite's
    }
    // Looks the sprite up in the asset catalogue; an unknown address clears it.
    void SetSpriteAddress(const std::string& address);

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);

    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    void Render(RenderContext& ctx, float alpha) override;
    float preferredWidth() const override;
    float preferredHeight() const override;

  private:
    SpritePtr sprite_;
    float fillAmount_ = 1.0f;
};

}  // namespace engine
