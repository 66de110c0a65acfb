#pragma once
// The first-run overlay: five panels over the game view, one after another, remembered as seen
// in the stored setting "tutorial" (1 once finished). Nothing in the game starts it now; it is
// an older help kept for the scene. Main thread only.
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Singleton.h"

namespace forest {

class Totrial : public engine::Singleton<Totrial> {
  public:
    engine::Ref<engine::GameObject> game, menu, dice, all;
    engine::Ref<engine::GameObject> step1, step2, step3, step4, step5;

    void StartTotorial();
    void Step2();
    void Step3();
    void Step4();
    void Step5();
    void Finish();

  private:
    engine::Routine Reveal();
};

}  // namespace forest
