#pragma once
// Engine-internal: the draw walk of one root canvas flattened into a list of steps, made again
// when the scene's structure changes (Runtime::structureVersion), so a frame in which nothing
// was attached, activated, enabled, destroyed or moved walks a flat list instead of the tree.
#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "engine/RenderContext.h"
#include "engine/Renderer.h"

namespace engine {

class CanvasGroup;
class Image;
class RtlText;
class Transform;

namespace detail {

struct CanvasDrawList {
    enum class Kind : std::uint8_t { Begin, Group, Draw, PushClip, PopClip };
    struct Step {
        Kind kind;
        std::uint32_t node;       // the node the step belongs to
        std::uint32_t slot;       // alpha slot read (Draw) or inherited (Begin)
        std::uint32_t component;  // index in the node's components (Draw)
        std::uint32_t replay;     // kNoReplay, or the draw's entry in `replays`
        void* item;               // CanvasGroup, Graphic or RectMask2D
        // What a draw reads besides the graphic (its object, transform and rectangle):
        // fetched into the cache a few steps ahead, as a large canvas lies far apart in memory.
        const void* reads[3];
    };
    // A visited node; index 0 is a placeholder whose alpha slot holds 1.
    struct Node {
        Transform* transform;
        std::uint32_t parent;
        std::uint32_t slot;       // alpha slot of this node: its own when it has groups
        std::uint32_t kidsBegin;  // its children as the walk copied them
        std::uint32_t kidsEnd;
        std::uint32_t indexInKids;  // its place among its parent's copied children
        std::uint32_t componentCount;
        bool clip;
    };
    // A plain Image's last draw, sent again while nothing it reads has changed: its own fields
    // and tint, the group alpha, the canvas's mapping, and (globally) every world transform
    // and rectangle size. Only its own draw call is kept, so an Image draws through it.
    struct Replay {
        bool valid = false;
        bool drawn = false;
        std::uint64_t worldEpoch = 0;
        std::uint64_t sizeEpoch = 0;
        ScreenMapping mapping;
        float pixelsPerUnit = 0;
        float alpha = 0;
        Color color;
        const Sprite* sprite = nullptr;
        float fillAmount = 0;
        int type = 0, fillMethod = 0, fillOrigin = 0;
        bool fillClockwise = false, preserveAspect = false;
        const Sprite* drawSprite = nullptr;
        std::vector<Vertex> vertices;
    };
    // What a frame repeat must see unchanged besides the epochs: the public fields an Image
    // draws from (they have no setter to report a change) and the groups' alpha. Kept apart
    // from the steps so the check of a steady frame reads little memory.
    struct ImageFields {
        const Image* image;
        int fillOrigin;
        std::uint8_t packed;  // type, fill method, clockwise, preserve aspect
        friend bool operator==(const ImageFields&, const ImageFields&) = default;
    };
    struct GroupFields {
        const CanvasGroup* group;
        float alpha;
        bool ignoreParentGroups;
        friend bool operator==(const GroupFields&, const GroupFields&) = default;
    };
    struct LabelFields {
        const RtlText* label;
        bool enableVertexGradient;
        Color gradient[4];
        friend bool operator==(const LabelFields&, const LabelFields&) = default;
    };
    static constexpr std::uint32_t kNoReplay = UINT32_MAX;
    std::vector<Step> steps;
    std::vector<Replay> replays;
    std::vector<ImageFields> imageFields;  // one per replay
    std::vector<GroupFields> groupFields;  // one per Group step
    std::vector<LabelFields> labelFields;  // one per RtlText draw
    // Every draw is a plain Image, Text or RtlText: nothing but setters and the fields above
    // changes what the list draws.
    bool repeatable = false;
    ScreenMapping lastMapping;
    float lastPixelsPerUnit = 0;
    std::vector<Node> nodes;
    std::vector<Transform*> kids;
    std::vector<float> alphas;
    std::uint64_t version = 0;
    bool valid = false;
    bool walking = false;
};

}  // namespace detail
}  // namespace engine
