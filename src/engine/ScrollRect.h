#pragma once
// ScrollRect: drags move its content inside the viewport along the allowed axes; clamped
// movement keeps the content covering the viewport; released with speed, it glides to a stop
// (inertia). Drag begin and end are events other components bind to.
#include "engine/EventSystem.h"
#include "engine/Rect.h"
#include "engine/Ref.h"
#include "engine/UIBehaviour.h"
#include "engine/UIEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public UIBehaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IPointerDownHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;

    UIEvent<Vector2> onValueChanged;  // normalised position
    UIEvent<const PointerEventData&> onBeginDrag;
    UIEvent<const PointerEventData&> onDrag;
    UIEvent<const PointerEventData&> onEndDrag;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {0, 0}; }
    bool isDragging() const { return dragging_; }

    // 0 = content at its left/bottom limit, 1 = right/top limit.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);

    void OnPointerDown(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void Update() override;

  private:
    RectTransform* View() const;
    Rect ContentInView() const;
    Vector2 ScreenDeltaToView(Vector2 from, Vector2 to) const;
    void MoveContent(Vector2 delta);
    Vector2 ClampOffset() const;
    bool dragging_ = false;
    Vector2 velocity_;
    Vector2 lastPointer_;
    Vector2 lastNormalized_{-1, -1};
};

}  // namespace engine
