/*
 * Builds an avatar look from a body prefix, a colour and an accessory name, previews it and
 * submits it. Draws and the Change methods write the shared x, y and skinNumber and redraw through
 * LoadBody; SetAvatar sends whatever they hold at that moment.
 */
#include "liveops/RandomCharacter.h"

#include "engine/Random.h"

namespace forest {

void RandomCharacter::Randomize() {
    // A press during a running sequence restarts the count for both routines.
    counter = 0;
    StartCoroutine(Draws());
}

engine::Routine RandomCharacter::Draws() {
    if (auto* a = arrow.TryGet()) a->SetActive(false);
    if (auto* s = submit.TryGet()) s->SetInteractable(true);
    // Presses share the counter: the last press leaves 50 draws in all.
    while (counter < kDraws) {
        ++counter;
        const int colour = engine::Random::Range(0, static_cast<int>(kColours.size()));
        const int accessory = engine::Random::Range(0, static_cast<int>(skinName.size()));
        // Hiding every overlay first leaves at most the drawn one visible. Draw 3 shows none and
        // takes the fourth name.
        for (auto& overlay : skin)
            if (auto* o = overlay.TryGet()) o->SetActive(false);
        if (accessory != kNoAccessory && static_cast<std::size_t>(accessory) < skin.size())
            if (auto* o = skin[static_cast<std::size_t>(accessory)].TryGet()) o->SetActive(true);
        y = kColours[static_cast<std::size_t>(colour)];
        skinNumber = skinName[static_cast<std::size_t>(accessory)];
        LoadBody();
        co_await engine::WaitForSeconds(kDrawSeconds);
    }
}

void RandomCharacter::LoadBody() {
    auto* image = body.TryGet();
    auto* panel = stat.TryGet();
    // Body and colour join into one picture name, such as "Girl-Blue".
    if (image && panel && panel->links) panel->links->LoadAvatar(*image, x + y);
}

void RandomCharacter::ChangeColor(const std::string& colour) {
    y = colour;
    LoadBody();
}

void RandomCharacter::ChangeBoy() {
    // The chosen body's button is disabled and the other enabled, so only a switch can be pressed.
    if (auto* b = boyButton.TryGet()) b->SetInteractable(false);
    if (auto* g = girlButton.TryGet()) g->SetInteractable(true);
    x = "Boy-";
    LoadBody();
}

void RandomCharacter::ChangeGirl() {
    if (auto* b = boyButton.TryGet()) b->SetInteractable(true);
    if (auto* g = girlButton.TryGet()) g->SetInteractable(false);
    x = "Girl-";
    LoadBody();
}

void RandomCharacter::SetAvatar() {
    auto* panel = stat.TryGet();
    if (!panel) return;
    if (panel->links) panel->links->ShowLoading();
    engine::Forget(panel->Randomize(x + y, skinNumber));
}

}  // namespace forest
