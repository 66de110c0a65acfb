/*
 * Assembles in code the animator that a folding row runs on. Three clips drive the scale Y and the
 * active flag of the child at one path, and two triggers move between them. The clips hold the
 * poses, while the transitions decide which trigger counts in which state.
 */
#include "app/scenes/RowClips.h"

#include <memory>
#include <utility>

#include "engine/AnimationClip.h"

namespace forest::scenes {
namespace {

using engine::AnimProperty;

engine::AnimationTrack Track(const std::string& path, AnimProperty property,
                             std::vector<engine::Keyframe> keys) {
    engine::AnimationTrack t;
    t.path = path;
    t.property = property;
    t.keys = std::move(keys);
    return t;
}

std::shared_ptr<engine::AnimationClip> Clip(const char* name, float length) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    return clip;
}

}  // namespace

// Each call makes its own clips and controller. `onOpen` is stored inside the Open clip, so rows
// given the same controller would share the callback too.
engine::AnimatorControllerPtr RowFoldController(const std::string& path,
                                                std::function<void()> onOpen) {
    const float t = kRowFoldSeconds;
    auto closed = Clip("Closed", 0);
    closed->tracks = {Track(path, AnimProperty::LocalScaleY, {{0, 0}}),
                      Track(path, AnimProperty::Active, {{0, 0}})};
    auto open = Clip("Open", t);
    open->tracks = {Track(path, AnimProperty::LocalScaleY, {{0, 0}, {t, 1}}),
                    Track(path, AnimProperty::Active, {{0, 1}, {t, 1}})};
    // Events fire only once the clip runs, not on entering it: the earliest frame is the first.
    if (onOpen) open->events.push_back({t / 1000, "RowOpened", std::move(onOpen)});
    auto close = Clip("Close", t);
    // The child must stay active while it shrinks, or the fold would not be seen. With 0.25 s the
    // flag is held at 1 up to 0.24975 s and reaches 0 only at the end, together with the scale.
    close->tracks = {Track(path, AnimProperty::LocalScaleY, {{0, 1}, {t, 0}}),
                     Track(path, AnimProperty::Active, {{0, 1}, {t * 0.999f, 1}, {t, 0}})};

    auto controller = std::make_shared<engine::AnimatorController>();
    using Param = engine::AnimatorParameter;
    controller->parameters = {{"Open", Param::Type::Trigger, 0},
                              {"Close", Param::Type::Trigger, 0}};
    // No transition leads from Close back to Closed. The last keys of Close, scale 0 and inactive,
    // are the same pose as Closed, and Open can be entered from either.
    controller->states = {{"Closed", closed, 1}, {"Open", open, 1}, {"Close", close, 1}};
    using Cond = engine::AnimatorCondition;
    const auto on = [](const char* from, const char* to, const char* trigger) {
        return engine::AnimatorTransition{from, to, {{trigger, Cond::Mode::If, 0}}, false, 1};
    };
    // A folded row does not fold again (it would flash open first).
    controller->transitions = {on("Closed", "Open", "Open"), on("Close", "Open", "Open"),
                               on("Open", "Close", "Close")};
    controller->defaultState = "Closed";
    return controller;
}

}  // namespace forest::scenes
