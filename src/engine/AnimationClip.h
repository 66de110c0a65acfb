#pragma once
// Animation clips as data: a length, property tracks (linear between keys) on the object or on
// a child by path, and timed events. Sampling sets the properties; events fire when playback
// passes their time. Immutable once built; shared between players.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class AnimProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    LocalEulerX,
    LocalEulerY,
    LocalEulerZ,
    ColorAlpha,  // the first Graphic or SpriteRenderer
    Active,      // >= 0.5 is active
};

struct Keyframe {
    float time = 0;
    float value = 0;
};

struct AnimationTrack {
    std::string path;  // child path from the animated object, empty for the object itself
    AnimProperty property = AnimProperty::LocalPositionX;
    std::vector<Keyframe> keys;  // by time
    float Evaluate(float time) const;
};

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::function<void()> callback;  // optional
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    // Sets every track's value at `time` on `root`.
    void Sample(GameObject& root, float time) const;
    // Events in (from, to]; a looping clip wraps.
    std::vector<const AnimationEvent*> EventsBetween(float from, float to) const;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

// Runs a clip's event: its callback if set, and the named-event listeners of the object.
void FireAnimationEvent(GameObject& root, const AnimationEvent& e);

// Components that want clip events by name implement this.
class AnimationEventReceiver {
  public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const std::string& functionName) = 0;
};

}  // namespace engine
