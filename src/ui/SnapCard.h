#pragma once
// What a snap carousel needs of a shop card: its name key, its preview, and (suit cards) the
// marker it switches on. The shops' card components derive from it, so the carousels never see
// the shops themselves.
#include <string>

#include "engine/Behaviour.h"

namespace forest {

// Which strip a card belongs on; a carousel collects only its own kind.
enum class SnapCardKind { Dice, Pet, Skin, Suit, Promotion, Vip };

class SnapCard : public engine::Behaviour {
  public:
    virtual SnapCardKind Kind() const = 0;
    // The name key a carousel matches against.
    virtual const std::string& CardName() const = 0;
    // Shows the card's item in the shop's large preview.
    virtual void Preview() = 0;
    // Switches the card's marker on (suit cards); other cards have none.
    virtual void ShowArrow() {}
};

}  // namespace forest
