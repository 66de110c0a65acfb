#pragma once
// CallBackButton: gives a button the sprite set of the current language, each time the
// localisation is applied (when the object comes alive and on every language change).
#include "engine/Behaviour.h"
#include "engine/Button.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

namespace forest {

class CallBackButton : public engine::Behaviour {
  public:
    // Unset: the button on the same object.
    engine::Ref<engine::Button> rtl;
    engine::SpritePtr Off, On;      // Persian
    engine::SpritePtr OffEn, OnEn;  // other languages

    // Highlighted and pressed show the off sprite, selected and disabled the on sprite.
    void OnModifyLocalization();

    void Start() override;
    void OnDestroy() override;

  private:
    engine::EventToken languageApplied_{};
    bool listening_ = false;
};

}  // namespace forest
