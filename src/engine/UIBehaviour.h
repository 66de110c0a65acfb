#pragma once
// Base of UI components: the rectangle hooks the layout system calls.
#include <cstdint>

#include "engine/Behaviour.h"

namespace engine {

class RectTransform;

class UIBehaviour : public Behaviour {
  public:
    // The object's RectTransform, added on first use when missing.
    RectTransform* rectTransform() const;
    // The rectangle's size changed (layout pass or a direct change of size or anchors).
    virtual void OnRectTransformDimensionsChange() {}

  protected:
    // What this component reports to layout changed: the next layout pass lays its object out
    // again, with the layout groups and fitters that read it.
    void SetLayoutDirty();

  private:
    // The lookup's answer, good while nothing was attached or destroyed since.
    mutable RectTransform* rectTransform_ = nullptr;
    mutable std::uint64_t rectTransformVersion_ = 0;
};

// Implemented by components that report a preferred size to layout groups and fitters.
// The Calculate hooks run first, every layout pass, so a label can re-lay itself out before it
// is measured.
class ILayoutElement {
  public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return 0; }
    virtual float minHeight() const { return 0; }
    virtual float preferredWidth() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleWidth() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    // Elements with higher priority override others on the same object (LayoutElement: 1).
    virtual int layoutPriority() const { return 0; }
};

}  // namespace engine
