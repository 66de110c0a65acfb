#pragma once
// A burst of reward flyers towards the coin or ticket bar, as the wallet launches it with every
// credit. The menu shell's flight effect derives from this; until it is in the scene the stand-in
// below only keeps the flyers' timing: each flyer tells the wallet (`Anim`) on arrival.
// Main thread only.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"

namespace forest {

class RewardBurst : public engine::Behaviour {
  public:
    virtual void StartParticle(engine::Vector3 position) = 0;
};

class StandInBurst : public RewardBurst {
  public:
    int flyers = 5;
    double rate = 0.1;                    // pause between two flyers of a burst, seconds
    bool gold = true;                     // coin flyers make the coin bar shine on arrival
    std::vector<engine::Vector3> starts;  // every burst's origin, in order
    std::vector<double> arrivals;         // game time of each flyer telling the wallet

    void StartParticle(engine::Vector3 position) override;

  private:
    engine::Routine Burst();
    engine::Routine Fly();
};

}  // namespace forest
