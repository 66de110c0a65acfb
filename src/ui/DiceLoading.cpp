/*
 * Adds up physics time and puts a randomly picked sprite on the image whenever an interval fills.
 */
#include "ui/DiceLoading.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/Time.h"

namespace forest {

void DiceLoading::FixedUpdate() {
    Step(static_cast<float>(engine::Time::fixedDeltaTime()));
}

void DiceLoading::Step(float dt) {
    _timer += dt;
    if (_timer < kInterval) return;
    // One call draws at most one face: a 1.2 s step from zero leaves 0.7 s, so the next call draws
    // again.
    _timer -= kInterval;
    // Faces 0 to 4 only, as the spinner always drew them.
    const int faces = static_cast<int>(std::min<std::size_t>(diceSprite1.size(), 5));
    if (faces == 0) return;
    if (auto* image = diceImage1.TryGet())
        image->SetSprite(diceSprite1[static_cast<std::size_t>(engine::Random::Range(0, faces))]);
}

}  // namespace forest
