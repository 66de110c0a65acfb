/*
 * Start fills the unset references and launches a coroutine, which waits, aligns the text and then
 * narrows the object if it is too wide.
 */
#include "ui/TextScale.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "ui/RtlChange.h"

namespace forest {

void TextScale::Start() {
    if (!rtl) {
        rtl = gameObject()->GetComponent<engine::RtlText>();
        size = gameObject()->GetComponent<engine::ContentSizeFitter>();
    }
    StartCoroutine(ScaleLater());
}

engine::Routine TextScale::ScaleLater() {
    co_await engine::WaitForSeconds(kDelay);
    // Tested after the wait, so a reference that goes empty meanwhile is caught too.
    if (!rtl) {
        engine::log().warn("TextScale on '{}' has no right-to-left text", gameObject()->name());
        co_return;
    }
    RtlChange::Align(*rtl);
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    // Measured after the wait and the alignment; a width of exactly 650 stays, 651 goes on to the
    // cap.
    if (rect == nullptr || rect->rect().width <= kMaxWidth) co_return;
    if (!size) {
        // The fitter would size the width straight back; without one the cap is not applied.
        engine::log().warn("TextScale on '{}' has no size fitter", gameObject()->name());
        co_return;
    }
    size->horizontalFit = engine::ContentSizeFitter::FitMode::Unconstrained;
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, kMaxWidth);
}

}  // namespace forest
