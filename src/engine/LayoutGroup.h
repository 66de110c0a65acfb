#pragma once
// Horizontal and vertical layout groups: place the active children in sibling order along one
// axis (inactive children and those with LayoutElement::ignoreLayout are skipped), with
// padding, spacing, child alignment, optional control of child sizes, force-expand and child
// scale. The layout pass applies them every frame; LayoutRebuilder forces it at once.
#include <array>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/TextLayout.h"
#include "engine/UIBehaviour.h"

namespace engine {

class RectTransform;
class Transform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public UIBehaviour, public ILayoutElement, private Registered<LayoutGroup> {
  public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    bool reverseArrangement = false;

    // Places the children now (the layout pass calls it where layout is stale).
    virtual void SetLayout();
    std::vector<RectTransform*> rectChildren() const;

    float preferredWidth() const override { return Preferred(0); }
    float preferredHeight() const override { return Preferred(1); }
    float minWidth() const override { return Preferred(0); }
    float minHeight() const override { return Preferred(1); }

    // Whether the public settings differ from the last call's (layout pass only).
    bool SettingsChanged();

  protected:
    explicit LayoutGroup(int axis) : Registered<LayoutGroup>(this), axis_(axis) {}

  private:
    float Preferred(int axis) const;
    int axis_;  // 0 horizontal, 1 vertical
    std::array<float, 15> seen_{};
};

class HorizontalLayoutGroup : public LayoutGroup {
  public:
    HorizontalLayoutGroup() : LayoutGroup(0) {}
};

class VerticalLayoutGroup : public LayoutGroup {
  public:
    VerticalLayoutGroup() : LayoutGroup(1) {}
};

// Reads layout sizes the way groups and fitters do (running the layout-input hooks first).
class LayoutUtility {
  public:
    static float GetPreferredSize(RectTransform* rect, int axis);
    static float GetMinSize(RectTransform* rect, int axis);
    static bool IgnoresLayout(RectTransform* rect);
};

class LayoutRebuilder {
  public:
    // Runs fitters and layout groups of the subtree now, children after their parent.
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    // The same for the parts of the subtree that changed since they were last laid out (what
    // the frame's layout pass runs); CheckSettings first finds changed public layout settings.
    static void RebuildChanged(RectTransform* root);
    static void CheckSettings();

  private:
    static void LayoutNode(Transform* t, bool force);
};

}  // namespace engine
