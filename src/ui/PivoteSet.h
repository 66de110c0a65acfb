#pragma once
// Keeps its rectangle's pivot on the pivot of the sprite its image shows, as a fraction of the
// rectangle's size, every frame.
#include "engine/Behaviour.h"

namespace forest {

class PivoteSet : public engine::Behaviour {
  protected:
    void Update() override;
};

}  // namespace forest
