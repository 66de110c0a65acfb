/*
 * Swaps a button's state sprites to match the language, once at start and again on each
 * LanguageApplied event, until destruction drops the subscription.
 */
#include "ui/CallBackButton.h"

#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Log.h"

namespace forest {

void CallBackButton::OnModifyLocalization() {
    // The button found is kept in `rtl`, so later language changes skip the lookup.
    if (!rtl) rtl = gameObject()->GetComponent<engine::Button>();
    if (!rtl) {
        engine::log().warn("CallBackButton on '{}' has no button", gameObject()->name());
        return;
    }
    const bool persian = engine::Localization::IsPersian();
    const engine::SpritePtr& off = persian ? Off : OffEn;
    const engine::SpritePtr& on = persian ? On : OnEn;
    auto& states = rtl->spriteState;
    states.highlightedSprite = off;
    states.pressedSprite = off;
    states.selectedSprite = on;
    states.disabledSprite = on;
}

void CallBackButton::Start() {
    OnModifyLocalization();
    engine::Localization::LanguageApplied().Add(this, [this] { OnModifyLocalization(); });
}

void CallBackButton::OnDestroy() {
    // The handler captures `this`, so it must not outlive the component.
    engine::Localization::LanguageApplied().RemoveAll(this);
}

}  // namespace forest
