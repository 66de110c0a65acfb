/*
 * Swaps the match music for a result panel and back, skipping references that are not set.
 */
#include "match/EndGameHandler.h"

#include <string>

namespace forest {

void EndGameHandler::Rewarded(int amount, bool doubleReward) {
    if (auto* music = gameMusic.TryGet()) music->Stop();
    gameObject()->SetActive(true);
    if (auto* label = reward.TryGet()) label->SetText(std::to_string(amount));
    // The two buttons get opposite flags, so one replaces the other when the panel is reused.
    if (auto* button = doubleButton.TryGet()) button->SetActive(doubleReward);
    if (auto* button = singleButton.TryGet()) button->SetActive(!doubleReward);
}

void EndGameHandler::SeeGame() {
    gameObject()->SetActive(false);
    if (auto* music = gameMusic.TryGet()) music->Play();
}

}  // namespace forest
