/*
 * Sizes and places the children of layout groups and fits rectangles to their content.
 * LayoutRebuilder walks the tree from parent to child; at a node that is due, the fitter sets the
 * size first and the group then arranges its children inside it. Both get their numbers from
 * LayoutUtility, which asks the layout components on an object. Layout fields are public and have
 * no setters, so CheckSettings compares them with the values last seen and marks changed objects
 * dirty for RebuildChanged to find.
 */
#include "engine/LayoutGroup.h"

#include <algorithm>
#include <array>

#include "engine/ComponentRegistry.h"
#include "engine/ContentSizeFitter.h"
#include "engine/GameObject.h"
#include "engine/LayoutElement.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"

namespace engine {

namespace {

// Picks one value from the enabled layout components on an object: the highest priority wins, and
// equal priorities give the larger value. A negative value means not set and is passed over. With
// 80 at priority 1 and 120 at priority 0 the result is 80; if the first is -1, it is 120. When
// nothing is set the result is 0.
template <class Fn>
float Read(RectTransform* rt, int axis, Fn&& value) {
    GameObject* go = rt->gameObject();
    int bestPriority = -1000;
    float best = -1;
    for (const auto& c : go->components()) {
        auto* e = detail::ComponentCast<ILayoutElement>(c.get());
        if (e == nullptr || c->IsDestroyed()) continue;
        if (auto* b = detail::ComponentCast<Behaviour>(c.get()); b && !b->enabled()) continue;
        // The inputs for this axis are calculated before value reads them.
        if (axis == 0)
            e->CalculateLayoutInputHorizontal();
        else
            e->CalculateLayoutInputVertical();
        const float v = value(*e);
        if (v < 0) continue;
        if (e->layoutPriority() > bestPriority) {
            bestPriority = e->layoutPriority();
            best = v;
        } else if (e->layoutPriority() == bestPriority) {
            best = std::max(best, v);
        }
    }
    return std::max(best, 0.0f);
}

float Scale(RectTransform* rt, int axis, bool use) {
    if (!use) return 1.0f;
    const Vector3 s = rt->transform()->localScale();
    return axis == 0 ? s.x : s.y;
}

float CurrentSize(RectTransform* rt, int axis) {
    const Rect r = rt->rect();
    return axis == 0 ? r.width : r.height;
}

}  // namespace

float LayoutUtility::GetPreferredSize(RectTransform* rt, int axis) {
    return Read(rt, axis, [&](ILayoutElement& e) {
        return axis == 0 ? e.preferredWidth() : e.preferredHeight();
    });
}

float LayoutUtility::GetMinSize(RectTransform* rt, int axis) {
    return Read(rt, axis,
                [&](ILayoutElement& e) { return axis == 0 ? e.minWidth() : e.minHeight(); });
}

bool LayoutUtility::IgnoresLayout(RectTransform* rt) {
    auto* le = rt->gameObject()->GetComponent<LayoutElement>();
    return le && le->enabled() && le->ignoreLayout;
}

// Gives the children that take part in layout, in sibling order or reversed; inactive, destroyed,
// ignored and non-rectangle children take no slot and no spacing.
std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* c : transform()->children()) {
        if (!c->gameObject()->activeSelf() || c->IsDestroyed()) continue;
        auto* rt = c->GetComponent<RectTransform>();
        if (rt == nullptr || LayoutUtility::IgnoresLayout(rt)) continue;
        out.push_back(rt);
    }
    if (reverseArrangement) std::reverse(out.begin(), out.end());
    return out;
}

// Adds sizes up along the group's own axis and takes the largest across it. Children of 50, 60 and
// 70 with spacing 10 and padding 5 on each side give 180 + 20 + 10 = 210 along, or 70 + 10 = 80
// across. With no children only the padding is left.
float LayoutGroup::Preferred(int axis) const {
    const auto children = rectChildren();
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    float total = 0;
    for (RectTransform* c : children) {
        const float size =
            (control ? LayoutUtility::GetPreferredSize(c, axis) : CurrentSize(c, axis)) *
            Scale(c, axis, useScale);
        if (axis == axis_)
            total += size;
        else
            total = std::max(total, size);
    }
    if (axis == axis_ && children.size() > 1)
        total += spacing * static_cast<float>(children.size() - 1);
    return total + pad;
}

// Works in two passes: the first measures the children along the axis and shares out the space
// left over, the second sets each child's size and position. Arrays of two hold the horizontal
// value at 0 and the vertical at 1.
void LayoutGroup::SetLayout() {
    auto* self = rectTransform();
    const Rect r = self->rect();
    const auto children = rectChildren();
    // The code below divides by n and uses n - 1, which would wrap for an empty group.
    if (children.empty()) return;
    const int along = axis_, across = 1 - axis_;
    const float inner[2] = {r.width - padding.left - padding.right,
                            r.height - padding.top - padding.bottom};
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    const bool useScale[2] = {childScaleWidth, childScaleHeight};
    // The alignment value counts row by row, three to a row: 5 is column 2, row 1, giving
    // fractions 1.0 (right) and 0.5 (middle).
    const int hAlign = static_cast<int>(childAlignment) % 3;
    const int vAlign = static_cast<int>(childAlignment) / 3;
    const float alignFrac[2] = {static_cast<float>(hAlign) / 2.0f,
                                static_cast<float>(vAlign) / 2.0f};  // 0 = left/top

    const size_t n = children.size();
    std::vector<float> size(n), scale(n);
    float used = 0;
    for (size_t i = 0; i < n; ++i) {
        scale[i] = Scale(children[i], along, useScale[along]);
        size[i] = control[along] ? LayoutUtility::GetPreferredSize(children[i], along)
                                 : CurrentSize(children[i], along);
        used += size[i] * scale[i];
    }
    used += spacing * static_cast<float>(n - 1);
    const float extra = inner[along] - used;
    float slotExtra = 0;
    float start = 0;
    if (expand[along] && extra > 0) {
        if (control[along]) {
            // The group owns the sizes here, so the children themselves grow. With 300 inside,
            // children of 100 and 50 and spacing 10, extra is 140 and each gains 70. Dividing by
            // the scale makes the gain right after scaling.
            for (size_t i = 0; i < n; ++i) size[i] += extra / static_cast<float>(n) / scale[i];
        } else {
            // The sizes are not the group's to set, so each child keeps its own and gets a wider
            // slot, in which it is aligned.
            slotExtra = extra / static_cast<float>(n);
        }
    } else {
        // extra is negative when the children do not fit: at -40, centred children start at -20
        // and stick out equally on both sides, while left-aligned ones start at 0.
        start = extra * alignFrac[along];
    }

    float pos = start;
    for (size_t i = 0; i < n; ++i) {
        RectTransform* c = children[i];
        const float s = size[i] * scale[i];
        const float slot = s + slotExtra;
        const float offsetInSlot = (slot - s) * alignFrac[along];
        // Cross axis.
        const float crossScale = Scale(c, across, useScale[across]);
        float cross =
            control[across] ? LayoutUtility::GetPreferredSize(c, across) : CurrentSize(c, across);
        // size is stored before scaling, so the inner extent is divided by the scale to fill it
        // exactly once scaled.
        if (control[across] && expand[across]) cross = inner[across] / crossScale;
        const float crossExtra = inner[across] - cross * crossScale;
        const float crossPos = crossExtra * alignFrac[across];

        // Both anchors sit on the parent's top-left corner, so the position set below is measured
        // from there and does not depend on the parent's size.
        c->SetAnchors({0, 1}, {0, 1});
        if (control[along])
            c->SetSizeWithCurrentAnchors(
                along == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                size[i]);
        if (control[across])
            c->SetSizeWithCurrentAnchors(
                across == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                cross);
        // Read after the sizes are set, because the pivot offset below needs the final size.
        const Rect cr = c->rect();
        const Vector2 pivot = c->pivot();
        const float cs[2] = {cr.width, cr.height};
        float edge[2];  // distance from the left and from the top of the parent rectangle
        edge[along] = (along == 0 ? padding.left : padding.top) + pos + offsetInSlot;
        edge[across] = (across == 0 ? padding.left : padding.top) + crossPos;
        const float sc[2] = {along == 0 ? scale[i] : crossScale,
                             along == 1 ? scale[i] : crossScale};
        // Moves from the child's edge to its pivot: a left edge of 20, width 100, pivot 0.5 and
        // scale 1 give x = 70. y is negated because it points up while edge[1] counts down from
        // the top.
        const float x = edge[0] + cs[0] * pivot.x * sc[0];
        const float y = -(edge[1] + cs[1] * (1.0f - pivot.y) * sc[1]);
        c->SetAnchoredPosition({x, y});
        pos += slot + spacing;
    }
}

// Unconstrained leaves the width alone; a mode other than MinSize uses the preferred width.
void ContentSizeFitter::SetLayoutHorizontal() {
    if (horizontalFit == FitMode::Unconstrained) return;
    auto* rt = rectTransform();
    const float v = horizontalFit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, 0)
                                                      : LayoutUtility::GetPreferredSize(rt, 0);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, v);
}

void ContentSizeFitter::SetLayoutVertical() {
    if (verticalFit == FitMode::Unconstrained) return;
    auto* rt = rectTransform();
    const float v = verticalFit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, 1)
                                                    : LayoutUtility::GetPreferredSize(rt, 1);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, v);
}

namespace {

// Children of the nodes on the walk, copied here in stack order (no allocation once warm), so a
// hook that reparents or destroys cannot disturb the walk.
std::vector<Transform*>& WalkStack() {
    static thread_local std::vector<Transform*> stack;
    return stack;
}

// Marks where this call's entries begin on the shared stack and cuts it back there on exit. stack
// must stay declared before base, whose initial value reads it.
struct StackScope {
    std::vector<Transform*>& stack = WalkStack();
    std::size_t base = stack.size();
    ~StackScope() { stack.resize(base); }
};

// Public fields of layout components have no setters: a pass compares them with what the last
// pass saw and lays out again where they changed.
template <class T>
void MarkChangedSettings() {
    ComponentRegistry<T>::ForEach([](T* c) {
        if (c->IsDestroyed() || c->gameObject() == nullptr) return;
        if (c->SettingsChanged()) c->transform()->MarkLayoutDirty();
    });
}

}  // namespace

// Lays out one node if it is due, then visits its children. force lays the node out whatever its
// flags say, and is passed down when the node's rectangle changed.
void LayoutRebuilder::LayoutNode(Transform* t, bool force) {
    GameObject* go = t->gameObject();
    // Returns before the flags are cleared, so an inactive node is still due once it is active
    // again.
    if (!go->activeSelf() || go->IsDestroyed()) return;
    // layoutDirty_ asks for this node's own layout; layoutPending_ alone only lets the walk go on
    // to its children.
    if (!force && !t->layoutDirty_ && !t->layoutPending_) return;
    // Flags drop before the work, so what the work itself changes is seen by the next pass.
    const bool self = force || t->layoutDirty_;
    bool children = force;
    t->layoutDirty_ = false;
    t->layoutPending_ = false;
    if (self) {
        if (auto* rt = go->GetComponent<RectTransform>()) {
            rt->Sync();
            if (auto* f = go->GetComponent<ContentSizeFitter>(); f && f->enabled()) {
                // Width comes before height, so a height that depends on the width is read at the
                // new width. The group runs after both, as it divides up the resulting rectangle.
                f->SetLayoutHorizontal();
                f->SetLayoutVertical();
            }
            if (auto* g = go->GetComponent<LayoutGroup>(); g && g->enabled()) g->SetLayout();
            // The children hang off this rectangle: when it changed, they follow.
            children = rt->TakeLaidOutRect() || children;
        } else {
            // With no rectangle to compare, the children are laid out in any case.
            children = true;
        }
    }
    StackScope scope;
    const auto& list = t->children();
    scope.stack.insert(scope.stack.end(), list.begin(), list.end());
    const std::size_t end = scope.stack.size();
    // Uses indexes, not iterators, because nested calls push onto the same vector and may
    // reallocate it. end is fixed beforehand, so their entries are not visited here.
    for (std::size_t i = scope.base; i < end; ++i) LayoutNode(scope.stack[i], children);
}

// Lays out the active subtree from root down, whether or not anything is marked.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (root != nullptr) LayoutNode(root->transform(), true);
}

void LayoutRebuilder::RebuildChanged(RectTransform* root) {
    if (root != nullptr) LayoutNode(root->transform(), false);
}

// Has to run before RebuildChanged for edited fields to count in that pass, since the walk looks
// only at the flags.
void LayoutRebuilder::CheckSettings() {
    MarkChangedSettings<LayoutGroup>();
    MarkChangedSettings<ContentSizeFitter>();
    MarkChangedSettings<LayoutElement>();
}

// Enums and bools are stored as small whole floats, which compare exactly. A new layout field must
// be added to this list, or changing it will not trigger a layout.
bool LayoutGroup::SettingsChanged() {
    const std::array<float, 15> now{padding.left,
                                    padding.right,
                                    padding.top,
                                    padding.bottom,
                                    spacing,
                                    static_cast<float>(childAlignment),
                                    static_cast<float>(childControlWidth),
                                    static_cast<float>(childControlHeight),
                                    static_cast<float>(childForceExpandWidth),
                                    static_cast<float>(childForceExpandHeight),
                                    static_cast<float>(childScaleWidth),
                                    static_cast<float>(childScaleHeight),
                                    static_cast<float>(reverseArrangement),
                                    0,
                                    0};
    if (now == seen_) return false;
    seen_ = now;
    return true;
}

bool ContentSizeFitter::SettingsChanged() {
    const std::array<int, 2> now{static_cast<int>(horizontalFit), static_cast<int>(verticalFit)};
    if (now == seen_) return false;
    seen_ = now;
    return true;
}

// seen_ starts as zeros while the sizes default to -1, so the first call on an untouched element
// reports a change and gets it laid out once.
bool LayoutElement::SettingsChanged() {
    const std::array<float, 7> now{static_cast<float>(ignoreLayout),
                                   minWidthValue,
                                   minHeightValue,
                                   preferredWidthValue,
                                   preferredHeightValue,
                                   flexibleWidthValue,
                                   flexibleHeightValue};
    if (now == seen_) return false;
    seen_ = now;
    return true;
}

}  // namespace engine
