/*
 * Runs the waiting-room view off the engine's enable and disable callbacks: Show and Hide toggle
 * the game object, while OnEnable and OnDisable do the setup and cleanup. An empty user name alone
 * marks a slot free; labels and animations only follow it.
 */
#include "match/MatchMakerHandler.h"

#include "engine/GameObject.h"

namespace forest {

void MatchMakerHandler::Show() {
    // Activating an already active object brings no new OnEnable, so the setup is called directly
    // here.
    if (gameObject()->activeSelf()) {
        Shown();
        return;
    }
    gameObject()->SetActive(true);
}

void MatchMakerHandler::Hide() {
    gameObject()->SetActive(false);
}

void MatchMakerHandler::OnEnable() {
    Shown();
}

void MatchMakerHandler::Shown() {
    engine::GameObject* diceObject = dice ? dice->gameObject() : nullptr;
    if (diceObject) diceObject->SetActive(false);
    for (std::size_t i = 0; i < playerRomeAnimation.size(); ++i) {
        if (auto* anim = playerRomeAnimation[i].TryGet()) anim->gameObject()->SetActive(true);
        PlaySlot(i, kSearching);
    }
    if (diceObject) StartCoroutine(DiceAfterDelay());
    // With sum 1 only light2 is lit, with 2 both are; any other value, such as 0 or 3, turns both
    // off.
    if (auto* l = light2.TryGet()) l->SetActive(sum == 1 || sum == 2);
    if (auto* l = light3.TryGet()) l->SetActive(sum == 2);
}

engine::Routine MatchMakerHandler::DiceAfterDelay() {
    co_await engine::WaitForSeconds(kDiceDelay);
    // Resolved again after the wait, since the dice may have been destroyed in the meantime.
    if (auto* d = dice.TryGet()) d->gameObject()->SetActive(true);
}

void MatchMakerHandler::OnDisable() {
    if (auto* o = coinObject.TryGet()) o->SetActive(false);
    if (auto* o = dicObject.TryGet()) o->SetActive(true);
    // Only labels are cleared: a slot whose user name is still set stays taken when the view is
    // shown again.
    for (auto& label : playerRomeName) {
        if (auto* l = label.TryGet()) l->SetText("");
    }
}

void MatchMakerHandler::MatchFound() {
    if (auto* d = dice.TryGet()) d->Play(kMatchFound);
    for (auto& burst : coin) {
        if (auto* b = burst.TryGet()) b->StartParticle({0, 0, 0});
    }
}

std::optional<std::size_t> MatchMakerHandler::FirstFreeSlot() const {
    // For user names "a", "", "" this gives 1; with every slot taken, or none at all, nullopt.
    for (std::size_t i = 0; i < UserName.size(); ++i) {
        if (UserName[i].empty()) return i;
    }
    return std::nullopt;
}

void MatchMakerHandler::FreeSlot(std::size_t i) {
    if (i >= UserName.size()) return;
    if (i < playerRomeName.size()) {
        if (auto* label = playerRomeName[i].TryGet()) label->SetText("");
    }
    UserName[i].clear();
    PlaySlot(i, kSearching);
}

void MatchMakerHandler::ResetSlots() {
    for (std::size_t i = 0; i < UserName.size(); ++i) {
        if (i < playerRomeName.size()) {
            if (auto* label = playerRomeName[i].TryGet()) label->SetText("");
        }
        UserName[i].clear();
        // Unlike FreeSlot, this leaves the slots still; the searching clip returns with the next
        // Show.
        if (i < playerRomeAnimation.size()) {
            if (auto* anim = playerRomeAnimation[i].TryGet()) anim->Stop();
        }
    }
}

void MatchMakerHandler::PlaySlot(std::size_t i, const char* clip) {
    if (i >= playerRomeAnimation.size()) return;
    if (auto* anim = playerRomeAnimation[i].TryGet()) anim->Play(clip);
}

}  // namespace forest
