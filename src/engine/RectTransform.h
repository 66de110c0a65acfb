#pragma once
// RectTransform: the rectangle of a UI element, relative to its parent's rectangle, through
// anchors (fractions of the parent's rectangle), a pivot, an anchored position and a size delta.
// It sits beside the object's Transform, whose localPosition stays the source of truth:
// anchoredPosition is read from it, and a parent resize moves it so anchoredPosition holds.
// Main thread only.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

class Camera;

class RectTransform : public Component {
  public:
    enum class Axis { Horizontal, Vertical };

    // A new rectangle reaches no cached size until it is attached above others (the runtime
    // invalidates them then).
    RectTransform() { ++sizeEpoch_; }
    ~RectTransform() override { InvalidateSizes(); }
    // Sizes are cached until a rectangle with children, a parent link or a RectTransform above
    // others changes; a childless rectangle drops only its own.
    static void InvalidateSizes() {
        ++sizeEpoch_;
        ++cacheEpoch_;
    }
    // Engine-internal: moves whenever any rectangle's size or pivot may have changed.
    static std::uint64_t SizeEpoch() { return sizeEpoch_; }

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 v);

    // The rectangle in the element's own space (the pivot at the origin).
    Rect rect() const;
    Vector2 size() const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors on the parent's corners, no margins.
    void StretchToParent();

    // World corners in the order bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    void GetLocalCorners(Vector3 corners[4]) const;

    RectTransform* parentRect() const;

    // Brings the local position in line with a parent resize and raises the size hook when the
    // rectangle changed. The layout pass calls it top-down.
    void Sync();

    // Screen point (pixels, origin bottom-left) to the element's local plane; false when the
    // plane is edge-on.
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // Layout pass only: whether the rectangle differs from the one the last call saw.
    bool TakeLaidOutRect() {
        const Rect r = rect();
        if (laidOutKnown_ && r == laidOut_) return false;
        laidOut_ = r;
        laidOutKnown_ = true;
        return true;
    }

  private:
    Vector2 AnchorReference() const;
    void NotifyIfResized();
    // A value behind the rectangle changed: sizes and layout are stale.
    void RectChanged();
    void KeepAnchoredPosition();

    static inline std::uint64_t sizeEpoch_ = 1;
    static inline std::uint64_t cacheEpoch_ = 1;
    // The parent's rectangle as of a structure version: objects, components and parent links
    // change only with a new version.
    mutable RectTransform* cachedParentRect_ = nullptr;
    mutable std::uint64_t parentRectVersion_ = 0;
    mutable bool parentRectKnown_ = false;
    mutable std::uint64_t cachedSizeEpoch_ = 0;
    mutable Vector2 cachedSize_{};
    Rect laidOut_{};
    bool laidOutKnown_ = false;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 cachedReference_{};
    bool referenceKnown_ = false;
    Vector2 lastSize_{-1.0f, -1.0f};
};

}  // namespace engine
