#pragma once
// Draws a pawn's look on its sprites: the body, the pet beside it and the four accessory layers
// over the body, with the look's tint and facing. Accessories share the body's frame (their art
// is drawn on it); glasses, mask and moustache show only in the front views, the hat in all.
// Main thread only.
#include <array>
#include <string>

#include "board/PlayerFace.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"

namespace forest {

class PawnLookArt : public engine::Behaviour {
  public:
    engine::Ref<PlayerFace> face;
    engine::Ref<engine::SpriteRenderer> body, pet;
    // Hat, glasses, mask, moustache.
    std::array<engine::Ref<engine::SpriteRenderer>, 4> accessories;

    void Update() override;

  private:
    std::array<std::string, 6> shown_;  // the sprite each renderer was last given
};

// Adds the accessory renderers over `body` (children of its object, drawn just above it) and the
// art that keeps them, the body and `pet` (may be null) in step with `face`.
PawnLookArt* DressPawnLook(engine::SpriteRenderer& body, engine::SpriteRenderer* pet,
                           PlayerFace& face);

}  // namespace forest
