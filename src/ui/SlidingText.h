#pragma once
// A counting number text: two slots, each counting from its initial value to its target in
// 1 / animatinTime seconds whatever the distance, written rounded every frame. A slot counts only
// while its selector names it (1 for slot 1, 2 for slot 2). Main thread only.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"

namespace forest {

class SlidingText : public engine::Behaviour {
  public:
    engine::Ref<engine::RtlText> goldText;   // slot 1
    engine::Ref<engine::RtlText> xpEndGame;  // slot 2
    float animatinTime = 1.5f;
    int eachNumber1 = 0;
    float desiredNumber1 = 0, initialNumber1 = 0, currentNumber1 = 0;
    int eachNumber2 = 0;
    float desiredNumber2 = 0, initialNumber2 = 0, currentNumber2 = 0;

    // Slot 1 counts from the value shown to `value`.
    void AddCoinGold(float value, int eachNum);
    // Slot 1 counts from the value shown to its previous target plus `value`.
    void AddXpNumber(float value, int eachNum);

  protected:
    void Update() override;
};

}  // namespace forest
