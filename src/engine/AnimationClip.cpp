/*
 * Turns clip data into property writes and event calls, and keeps no playback state of its own.
 * The players own the time: they pass it to Sample to pose the object, then pass the step's old
 * and new times to EventsBetween and hand each result to FireAnimationEvent. Sample and
 * EventsBetween leave the clip unchanged, so several players can share one.
 */
#include "engine/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"

namespace engine {

// Holds the first value before the first key and the last value after the last, and interpolates
// between. With keys (0, 0) and (2, 10), t = 0.5 gives 0 + 10 * 0.5 / 2 = 2.5. The search takes
// the first key at or after t, so keys must be sorted by time. A track without keys yields 0,
// which Sample still writes.
float AnimationTrack::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Keyframe& a = keys[i - 1];
            const Keyframe& b = keys[i];
            const float span = b.time - a.time;
            return span > 0 ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
        }
    }
    return keys.back().value;
}

void AnimationClip::Sample(GameObject& root, float time) const {
    for (const AnimationTrack& tr : tracks) {
        Transform* t = tr.path.empty() ? root.transform() : root.transform()->Find(tr.path);
        // A path that matches no child skips only this track; the rest still apply.
        if (t == nullptr) continue;
        const float v = tr.Evaluate(time);
        // Read afresh for each track, so an X track and a Y track on the same transform add up
        // instead of undoing each other.
        Vector3 p = t->localPosition(), s = t->localScale(), e = t->localEulerAngles();
        switch (tr.property) {
            case AnimProperty::LocalPositionX:
                p.x = v;
                t->SetLocalPosition(p);
                break;
            case AnimProperty::LocalPositionY:
                p.y = v;
                t->SetLocalPosition(p);
                break;
            case AnimProperty::LocalPositionZ:
                p.z = v;
                t->SetLocalPosition(p);
                break;
            case AnimProperty::LocalScaleX:
                s.x = v;
                t->SetLocalScale(s);
                break;
            case AnimProperty::LocalScaleY:
                s.y = v;
                t->SetLocalScale(s);
                break;
            case AnimProperty::LocalScaleZ:
                s.z = v;
                t->SetLocalScale(s);
                break;
            case AnimProperty::LocalEulerX:
                e.x = v;
                t->SetLocalEulerAngles(e);
                break;
            case AnimProperty::LocalEulerY:
                e.y = v;
                t->SetLocalEulerAngles(e);
                break;
            case AnimProperty::LocalEulerZ:
                e.z = v;
                t->SetLocalEulerAngles(e);
                break;
            case AnimProperty::ColorAlpha:
                if (auto* g = t->GetComponent<Graphic>())
                    g->SetAlpha(v);
                else if (auto* sr = t->GetComponent<SpriteRenderer>())
                    sr->color.a = v;
                break;
            case AnimProperty::Active:
                // The animated object itself is exempt, so a clip can't switch off the object that
                // plays it.
                if (t->gameObject() != &root) t->gameObject()->SetActive(v >= 0.5f);
                break;
        }
    }
}

// The start is exclusive and the end inclusive, so an event on the border of two steps fires once.
// Results follow the order of the events list, not their times, and point into this clip, which
// must outlive them.
std::vector<const AnimationEvent*> AnimationClip::EventsBetween(float from, float to) const {
    std::vector<const AnimationEvent*> out;
    auto in = [](float t, float a, float b) { return t > a && t <= b; };
    for (const AnimationEvent& e : events) {
        if (to >= from) {
            if (in(e.time, from, to) || (from < 0 && e.time == 0)) out.push_back(&e);
        } else if (loop) {  // wrapped
            // A loop of length 1 stepping from 0.9 by 0.3 ends at 0.2, so events after 0.9 or up
            // to 0.2 are due.
            if (e.time > from || e.time <= to) out.push_back(&e);
        }
    }
    return out;
}

void FireAnimationEvent(GameObject& root, const AnimationEvent& e) {
    // Exceptions end here so a failing handler can't break off the player's step. The callback
    // runs first; if it throws, the named listeners are not told of this event.
    try {
        if (e.callback) e.callback();
        if (!e.functionName.empty()) {
            for (const auto& c : root.components()) {
                if (c->IsDestroyed()) continue;
                if (auto* r = dynamic_cast<AnimationEventReceiver*>(c.get()))
                    r->OnAnimationEvent(e.functionName);
            }
        }
    } catch (const std::exception& ex) {
        log().error("animation event {} on {} failed: {}", e.functionName, root.name(), ex.what());
    } catch (...) {
        log().error("animation event {} on {} failed", e.functionName, root.name());
    }
}

}  // namespace engine
