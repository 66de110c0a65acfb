/*
 * Accumulates the spin in `z` and writes it as the local Y angle. At 90 degrees per second, a 0.02
 * s step adds 1.8 degrees.
 */
#include "ui/DiceRotation.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace forest {

void DiceRotation::FixedUpdate() {
    Step(static_cast<float>(engine::Time::fixedDeltaTime()));
}

void DiceRotation::Step(float dt) {
    z += dt * rotationSpeed;
    auto& t = *gameObject()->transform();
    const engine::Vector3 current = t.localEulerAngles();
    t.SetLocalEulerAngles({current.x, z, current.z});
}

}  // namespace forest
