#pragma once
// Graphic: a drawable UI element (Image, Text, RtlText). It has a colour and may be a raycast
// target for pointer events. Main thread only.
#include <cstdint>
#include <string>

#include "engine/Color.h"
#include "engine/UIBehaviour.h"
#include "engine/Vector2.h"

namespace engine {

class Canvas;
class RenderContext;

namespace detail {
// Bumped by every setter of a value a graphic draws (colour, sprite, fill, text and its
// settings). With the structure, world and size epochs unchanged too, a frame may repeat the
// previous one instead of drawing it.
inline std::uint64_t drawStateEpoch = 0;
inline void DrawStateChanged() {
    ++drawStateEpoch;
}
}  // namespace detail

class Graphic : public UIBehaviour {
  public:
    Color color() const { return color_; }
    virtual void SetColor(Color c) {
        color_ = c;
        detail::DrawStateChanged();
    }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { SetColor(color_.WithAlpha(a)); }

    bool raycastTarget = true;

    // The nearest canvas above (or on) this object.
    Canvas* canvas() const;
    // Pointer test against the rectangle, in local coordinates.
    virtual bool RaycastLocal(Vector2 local) const;
    // Draws into the frame; `alpha` is the product of the canvas groups above.
    virtual void Render(RenderContext& ctx, float alpha) = 0;

  private:
    Color color_ = Color::White();
};

// Implemented by text labels (Text, RtlText) so the typewriter and input field can drive either.
class TextLabel {
  public:
    virtual ~TextLabel() = default;
    virtual const std::string& text() const = 0;
    virtual void SetText(std::string text) = 0;
    // Code points shown from the start of the text; negative shows all.
    virtual void SetMaxVisibleCharacters(int count) = 0;
    virtual int maxVisibleCharacters() const = 0;
    // Visible code points of the current text (tags excluded).
    virtual int characterCount() const = 0;
};

}  // namespace engine
