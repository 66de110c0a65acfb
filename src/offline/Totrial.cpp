/*
 * Shows help panels one after another, each step hiding the one before it. StartTotorial does
 * nothing once the "tutorial" setting is non-zero; only Finish writes it here, so an overlay left
 * midway begins again at the first panel.
 */
#include "offline/Totrial.h"

#include "engine/Prefs.h"

namespace forest {
namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (auto* object = go.TryGet()) object->SetActive(on);
}

}  // namespace

void Totrial::StartTotorial() {
    if (engine::Prefs::GetInt("tutorial", 0) != 0) return;
    Show(game, true);
    Show(menu, false);
    StartCoroutine(Reveal());
}

engine::Routine Totrial::Reveal() {
    // The game view stays uncovered for five seconds first.
    co_await engine::WaitForSeconds(5.0);
    Show(dice, true);
    Show(all, true);
    Show(step1, true);
}

void Totrial::Step2() {
    Show(step1, false);
    Show(step2, true);
}
void Totrial::Step3() {
    Show(step2, false);
    Show(step3, true);
}
void Totrial::Step4() {
    Show(step3, false);
    Show(step4, true);
}
void Totrial::Step5() {
    Show(step4, false);
    Show(step5, true);
}

void Totrial::Finish() {
    Show(step5, false);
    Show(all, false);
    engine::Prefs::SetInt("tutorial", 1);
}

}  // namespace forest
