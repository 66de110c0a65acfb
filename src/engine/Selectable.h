#pragma once
// Selectable: the base of interactive widgets. Interactable unless switched off here or by a
// canvas group above; shows its state (normal, pressed, disabled) by tinting or swapping the
// sprite of its target graphic. Main thread only.
#include "engine/Color.h"
#include "engine/EventSystem.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/UIBehaviour.h"

namespace engine {

class Graphic;

class Selectable : public UIBehaviour, public IPointerDownHandler, public IPointerUpHandler {
  public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };
    struct ColorBlock {
        Color normalColor = Color::White();
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1};
        Color selectedColor{0.96f, 0.96f, 0.96f, 1};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    };
    struct SpriteState {
        SpritePtr highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
    };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Interactable here and in every canvas group above.
    bool IsInteractable() const;
    State currentState() const { return state_; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

  protected:
    void RefreshState();

  private:
    void ApplyState(State s);
    bool interactable_ = true;
    bool pressed_ = false;
    State state_ = State::Normal;
    bool stateApplied_ = false;
    SpritePtr normalSprite_;
    bool normalSpriteKnown_ = false;
};

}  // namespace engine
