/*
 * Builds a dimmed root with five panels stacked in one place and hands them to a Totrial component
 * that moves between them. Two parallel tables pair each panel with the field that holds it and
 * the Totrial method its button calls. The component lives outside the hidden root, and the
 * buttons reach it through a Ref.
 */
#include "app/scenes/VideoHelpOverlay.h"

#include <functional>
#include <string>

#include "app/scenes/SceneKit.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "offline/Totrial.h"

namespace forest {

namespace {

using engine::GameObject;
using scenekit::ButtonObject;
using scenekit::Panel;
using scenekit::Say;
using scenekit::UiObject;

struct Step {
    const char* persian;
    const char* english;
};
constexpr Step kSteps[5] = {
    {"با زدن تاس نوبتت را شروع کن", "Tap the dice to start your turn"},
    {"یکی از خانه‌های روشن را انتخاب کن", "Pick one of the lit tiles"},
    {"روی خانه کلید، درخت گنج را حدس بزن", "On a key tile, guess the tree with the picture"},
    {"حدس درست کارت را به تو می‌دهد", "A right guess wins you the card"},
    {"سه کارت ببر تا برنده شوی", "Win three cards to win the game"},
};

}  // namespace

FirstRunOverlayObjects BuildFirstRunOverlay(engine::Transform* parent, GameObject* game,
                                            GameObject* menu) {
    FirstRunOverlayObjects o;
    o.all = UiObject("Totrial", parent, {0, 0}, {800, 600});
    o.all->AddComponent<engine::Image>()->SetSprite(
        engine::AssetCatalogue::MakeShape("", {0, 0, 0, 0.55f}, 8, 8));
    // On an object of its own that stays active: the reveal's wait runs while the root is hidden.
    auto* overlay = UiObject("TotrialManager", parent, {0, 0}, {0, 0})->AddComponent<Totrial>();
    o.overlay = overlay;
    overlay->game = game;
    overlay->menu = menu;
    overlay->all = o.all;
    o.dice = UiObject("Dice", o.all->transform(), {0, -200}, {90, 90});
    o.dice->AddComponent<engine::Image>()->SetSpriteAddress("Dice0");
    o.dice->SetActive(false);
    overlay->dice = o.dice;
    engine::Ref<Totrial> ref(overlay);
    using Advance = void (Totrial::*)();
    // Entry i is what the button on panel i + 1 does: the first button calls Step2, the fourth
    // Step5 and the fifth Finish. The order must match kSteps and slots.
    const Advance advance[5] = {&Totrial::Step2, &Totrial::Step3, &Totrial::Step4, &Totrial::Step5,
                                &Totrial::Finish};
    // Pointers to the overlay's own fields, used only while building, so the loop can fill step1
    // to step5 by index.
    engine::Ref<GameObject>* slots[5] = {&overlay->step1, &overlay->step2, &overlay->step3,
                                         &overlay->step4, &overlay->step5};
    for (int i = 0; i < 5; ++i) {
        GameObject* step = Panel(o.all->transform(), "Step" + std::to_string(i + 1),
                                 Say(kSteps[i].persian, kSteps[i].english), {0, 40}, {560, 200});
        // Copied into the handler by value, because the advance table is gone once this function
        // returns.
        const Advance next = advance[i];
        o.buttons[i] = ButtonObject(step->transform(), i < 4 ? "Next" : "Finish",
                                    i < 4 ? Say("بعدی", "Next") : Say("فهمیدم", "Got it"), {0, -50},
                                    [ref, next] {
                                        if (auto* t = ref.TryGet()) (t->*next)();
                                    },
                                    {180, 52});
        o.steps[i] = step;
        *slots[i] = step;
    }
    // Hides the dimming layer, dice and panels together, as they are all under this root.
    o.all->SetActive(false);
    return o;
}

}  // namespace forest
