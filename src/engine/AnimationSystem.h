#pragma once
// The frame loop's animation stage: advances clips, animators, particles and audio sources.
namespace engine {

class AnimationSystem {
  public:
    static void Update();
};

}  // namespace engine
