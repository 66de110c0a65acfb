#pragma once
// Copies the height of another rectangle onto its own 1.3 s after it starts, once the other's
// layout has settled.
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace forest {

class ImageScale : public engine::Behaviour {
  public:
    static constexpr double kDelaySeconds = 1.3;
    engine::Ref<engine::GameObject> p;

  protected:
    void Start() override;
};

}  // namespace forest
