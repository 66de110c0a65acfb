#pragma once
// Pointer events for the UI and world taps. Each frame, after input sampling: the pointer press
// goes to the top-most UI raycast target (through canvas groups and masks) and to the handlers
// above it; world colliders under the pointer get OnMouseDown whatever UI lies above them,
// unless the UI hit belongs to a canvas set to block world taps. Main thread only.
#include <optional>
#include <vector>

#include "engine/Ref.h"
#include "engine/Vector2.h"

namespace engine {

class GameObject;
class Graphic;
class Collider2D;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    bool dragging = false;
    GameObject* pointerPress = nullptr;
    GameObject* pointerCurrentRaycast = nullptr;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

struct UiHit {
    Graphic* graphic = nullptr;
    GameObject* object = nullptr;
    bool blocksWorld = false;
};

class EventSystem {
  public:
    // Pixels the pointer must travel before a press becomes a drag.
    static float dragThreshold;

    // The top-most UI raycast target under a screen point.
    static UiHit RaycastUI(Vector2 screen);
    // Every UI raycast target under the point, top-most first.
    static std::vector<UiHit> RaycastAllUI(Vector2 screen);
    // The world collider under a screen point (nearest the camera first).
    static Collider2D* RaycastWorld(Vector2 screen);
    static bool IsPointerOverGameObject();

    // The object that has keyboard focus (an input field), or none.
    static GameObject* currentSelected();
    static void SetSelected(GameObject* object);

    // The frame loop's pointer step.
    static void Process();
    static void Reset();
};

}  // namespace engine
