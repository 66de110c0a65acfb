#pragma once
// Animation: plays named clips on its object. With playAutomatically the default clip plays
// whenever the object becomes enabled, from the start (re-enabling restarts it). Advanced by
// the frame loop's animation stage. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"

namespace engine {

class Animation : public Behaviour, private Registered<Animation> {
  public:
    Animation() : Registered<Animation>(this) {}
    bool playAutomatically = true;
    std::string defaultClip;

    void AddClip(AnimationClipPtr clip);
    AnimationClipPtr GetClip(const std::string& name) const;
    // Plays a clip from its start (the default clip when empty); false for an unknown name.
    bool Play(const std::string& name = {});
    void Stop();
    bool isPlaying() const { return playing_; }
    bool IsPlaying(const std::string& name) const { return playing_ && current_ == name; }
    const std::string& currentClip() const { return current_; }
    float time() const { return time_; }
    // Every clip started, in order.
    const std::vector<std::string>& playLog() const { return log_; }

    void OnEnable() override;
    void Tick(float dt);

  private:
    std::map<std::string, AnimationClipPtr> clips_;
    std::string current_;
    float time_ = 0;
    bool playing_ = false;
    std::vector<std::string> log_;
};

}  // namespace engine
