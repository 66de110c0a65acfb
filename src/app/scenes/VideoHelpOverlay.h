#pragma once
// The older five-panel help over the game view, one panel after another with its button; nothing
// starts it. Texts follow the current language.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace forest {

class Totrial;

struct FirstRunOverlayObjects {
    Totrial* overlay = nullptr;
    engine::GameObject* all = nullptr;  // hidden
    engine::GameObject* dice = nullptr;
    engine::GameObject* steps[5] = {};
    // The button on each panel: the next panel, or the finish on the last.
    engine::GameObject* buttons[5] = {};
};

// The overlay's root under `parent`; `game` and `menu` are the views it shows and hides.
FirstRunOverlayObjects BuildFirstRunOverlay(engine::Transform* parent, engine::GameObject* game,
                                            engine::GameObject* menu);

}  // namespace forest
