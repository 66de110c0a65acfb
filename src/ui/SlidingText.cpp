/*
 * Counts numbers up or down on screen. The Add methods record a start and a target, and Update
 * moves the current value towards it through Step, writing the rounded result until the two are
 * equal.
 */
#include "ui/SlidingText.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Time.h"

namespace forest {
namespace {
// The step is a fixed share of the whole distance: from 0 to 100 at rate 1.5 and dt 0.02 it is 3.
// The clamp lands exactly on the target, which the equality tests here and in Update rely on to
// stop.
void Step(float& current, float initial, float target, float rate, float dt) {
    if (current == target) return;
    if (initial < target) {
        current = std::min(target, current + rate * dt * (target - initial));
    } else {
        current = std::max(target, current - rate * dt * (initial - target));
    }
}
}  // namespace

void SlidingText::AddCoinGold(float value, int eachNum) {
    eachNumber1 = eachNum;
    initialNumber1 = currentNumber1;
    desiredNumber1 = value;
}

void SlidingText::AddXpNumber(float value, int eachNum) {
    eachNumber1 = eachNum;
    initialNumber1 = currentNumber1;
    // Adds to the old target and not to the value shown, so a gain arriving mid-count loses
    // nothing: at 40 on the way to 100, adding 50 aims for 150.
    desiredNumber1 += value;
}

void SlidingText::Update() {
    const auto dt = static_cast<float>(engine::Time::deltaTime());
    if (eachNumber1 == 1 && currentNumber1 != desiredNumber1) {
        Step(currentNumber1, initialNumber1, desiredNumber1, animatinTime, dt);
        if (auto* text = goldText.TryGet())
            text->SetText(std::to_string(std::lround(currentNumber1)));
    }
    if (eachNumber2 == 2 && currentNumber2 != desiredNumber2) {
        Step(currentNumber2, initialNumber2, desiredNumber2, animatinTime, dt);
        if (auto* text = xpEndGame.TryGet())
            text->SetText(std::to_string(std::lround(currentNumber2)));
    }
}

}  // namespace forest
