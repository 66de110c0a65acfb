/*
 * Aligns one text by the current language: Start finds the text and hands it to Align, which can
 * also be called alone.
 */
#include "ui/RtlChange.h"

#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Log.h"

namespace forest {

void RtlChange::Align(engine::RtlText& text) {
    text.SetAlignment(engine::Localization::IsPersian() ? engine::TextAnchor::MiddleRight
                                                        : engine::TextAnchor::MiddleLeft);
    text.Refresh();
}

void RtlChange::Start() {
    if (!rtl) rtl = gameObject()->GetComponent<engine::RtlText>();
    // Still unset after the lookup: warn and leave, since Align takes a reference.
    if (!rtl) {
        engine::log().warn("RtlChange on '{}' has no right-to-left text", gameObject()->name());
        return;
    }
    Align(*rtl);
}

}  // namespace forest
