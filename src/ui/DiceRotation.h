#pragma once
// A die spinning about its vertical axis at `rotationSpeed` degrees per physics second; the two
// other angles stay as they are. Main thread only.
#include "engine/Behaviour.h"

namespace forest {

class DiceRotation : public engine::Behaviour {
  public:
    float z = 0;  // accumulated spin, degrees
    float rotationSpeed = 0;

    void Step(float dt);

  protected:
    void FixedUpdate() override;
};

}  // namespace forest
