#pragma once
// A loading spinner: every half second of physics time the image shows a random die face, one
// of the first five sprites. Main thread only.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

namespace forest {

class DiceLoading : public engine::Behaviour {
  public:
    engine::Ref<engine::Image> diceImage1;
    std::vector<engine::SpritePtr> diceSprite1;  // at least five faces
    float _timer = 0;

    static constexpr float kInterval = 0.5f;

    // One physics step of `dt` seconds; the time past a face carries over to the next.
    void Step(float dt);

  protected:
    void FixedUpdate() override;
};

}  // namespace forest
