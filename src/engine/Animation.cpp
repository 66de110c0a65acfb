/*
 * Play resets the name, time and running flag that Tick then moves on. Both write the pose before
 * firing events, so a handler sees the object already posed. Clips are looked up by name on each
 * call, so one replaced through AddClip takes over at the next Tick.
 */
#include "engine/Animation.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Presentation.h"

namespace engine {

void Animation::AddClip(AnimationClipPtr clip) {
    if (!clip) return;
    if (defaultClip.empty()) defaultClip = clip->name;
    clips_[clip->name] = std::move(clip);
}

AnimationClipPtr Animation::GetClip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

bool Animation::Play(const std::string& name) {
    Presentation::EnsureInstalled();
    const std::string n = name.empty() ? defaultClip : name;
    AnimationClipPtr clip = GetClip(n);
    // An unknown name returns before any state changes, so the clip already playing carries on.
    if (!clip) {
        log().warn("animation {} has no clip named {}", gameObject()->name(), n);
        return false;
    }
    current_ = n;
    time_ = 0;
    playing_ = true;
    log_.push_back(n);
    clip->Sample(*gameObject(), 0);
    for (const AnimationEvent* e : clip->EventsBetween(-1, 0))
        FireAnimationEvent(*gameObject(), *e);
    return true;
}

void Animation::Stop() {
    playing_ = false;
}

void Animation::OnEnable() {
    if (playAutomatically && !defaultClip.empty()) Play(defaultClip);
}

void Animation::Tick(float dt) {
    if (!playing_ || !isActiveAndEnabled()) return;
    AnimationClipPtr clip = GetClip(current_);
    if (!clip) {
        playing_ = false;
        return;
    }
    const float from = time_;
    float to = time_ + dt;
    // The length test keeps a zero-length loop from subtracting 0 forever; such a clip stops below
    // instead.
    if (clip->loop && clip->length > 0) {
        while (to > clip->length) to -= clip->length;
    } else if (to >= clip->length) {
        to = clip->length;
        // Cleared before the events fire, so a handler on the last event can call Play and keep
        // its new clip running.
        playing_ = false;
    }
    time_ = to;
    clip->Sample(*gameObject(), time_);
    for (const AnimationEvent* e : clip->EventsBetween(from, to))
        FireAnimationEvent(*gameObject(), *e);
}

}  // namespace engine
