#pragma once
// Button: raises onClick when a press and release land on it while it is interactable.
#include "engine/Selectable.h"
#include "engine/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  public:
    UIEvent<> onClick;
    void OnPointerClick(const PointerEventData& e) override;
    // What a click does, for code that presses the button itself.
    void Press();
};

}  // namespace engine
