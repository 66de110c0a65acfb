#pragma once
// A sprite: a picture by catalogue address. Either a PNG under assets/ or, where no art exists,
// a labelled shape the renderer draws so every screen stays readable. Immutable once loaded;
// shared between renderers and images.
#include <memory>
#include <string>

#include "engine/Color.h"

namespace engine {

enum class SpriteShape { Rectangle, RoundedRectangle, Ellipse, Diamond, Triangle };

// The unstretched margins of a sliced sprite, in sprite pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

struct Sprite {
    std::string address;
    std::string file;      // resolved PNG path, empty for a labelled shape
    float width = 100.0f;  // pixels
    float height = 100.0f;
    float pixelsPerUnit = 100.0f;
    float pivotX = 0.5f;  // 0..1 from the left
    float pivotY = 0.5f;  // 0..1 from the bottom
    SpriteBorder border;  // what an image drawn sliced keeps unstretched

    // Labelled-shape descriptor.
    SpriteShape shape = SpriteShape::Rectangle;
    Color fill = Color::White();
    Color outline = Color::Black();
    std::string label;  // UTF-8, drawn centred
    Color labelColor = Color::Black();

    bool IsShape() const { return file.empty(); }
    // Size in world units.
    float worldWidth() const { return width / pixelsPerUnit; }
    float worldHeight() const { return height / pixelsPerUnit; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
