#pragma once
// Canvas: the root of a UI tree. Screen-space-camera canvases sit in front of their camera and
// follow it, with one canvas unit = scaleFactor screen pixels; overlay canvases map world
// units to screen pixels directly; world-space canvases are placed like any world object.
// Main thread only.
#include "engine/Behaviour.h"
#include "engine/CanvasDrawList.h"
#include "engine/ComponentRegistry.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Behaviour, private Registered<Canvas> {
  public:
    Canvas() : Registered<Canvas>(this) {}
    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    Ref<Camera> worldCamera;  // empty: the main camera
    float planeDistance = 100.0f;
    int sortingOrder = 0;
    // World taps (OnMouseDown) pass under the canvas unless this is set.
    bool blocksWorldTaps = false;

    void Awake() override;

    // Canvas units to screen pixels (from the CanvasScaler when there is one).
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f) { scaleFactor_ = f; }
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The camera this canvas maps through; nullptr for overlay (and world space without one).
    Camera* camera() const;

    // Places the root rectangle for the current screen and camera.
    void UpdatePlacement();

    // World <-> screen for points of this canvas's tree (pixels, origin bottom-left).
    Vector2 WorldToScreen(const Vector3& world) const;
    // The world point on the plane z = planeZ under a screen point.
    Vector3 ScreenToWorld(Vector2 screen, float planeZ) const;

    // Root canvases, lowest sorting order first (drawn first), then creation order.
    static std::vector<Canvas*> RootCanvases();
    // The same into `out` (cleared first), reusing its memory.
    static void RootCanvases(std::vector<Canvas*>& out);

  private:
    friend class Presentation;
    float scaleFactor_ = 1.0f;
    detail::CanvasDrawList drawList_;
};

}  // namespace engine
