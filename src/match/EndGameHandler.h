#pragma once
// A result panel: the coin amount and one of two buttons (double or single). Main thread only.
#include "engine/AudioSource.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Text.h"

namespace forest {

class EndGameHandler : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> doubleButton;
    engine::Ref<engine::GameObject> singleButton;
    engine::Ref<engine::Text> reward;
    engine::Ref<engine::AudioSource> gameMusic;

    // Stops the match music and shows the panel with the amount and the chosen button.
    void Rewarded(int amount, bool doubleReward);
    // Hides the panel and plays the match music again: the player watches on.
    void SeeGame();
};

// One seat's row of right-guess ticks and its count label.
class objectTrue : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> imageTrueAnswer;
    engine::Ref<engine::Text> sum;
};

}  // namespace forest
