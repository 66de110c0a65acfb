#pragma once
// Scales a screen-space canvas: constant pixel size, or a reference resolution matched by width,
// height or a blend of the two (0 = width, 1 = height, geometric blend in between).
#include "engine/Behaviour.h"
#include "engine/Vector2.h"

namespace engine {

class CanvasScaler : public Behaviour {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;  // for ConstantPixelSize

    float ComputeScale(int screenWidth, int screenHeight) const;
};

}  // namespace engine
