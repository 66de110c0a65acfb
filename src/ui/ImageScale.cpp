/*
 * Schedules a single delayed height copy that keeps its own width; if either rectangle is missing
 * when the delay ends, nothing changes.
 */
#include "ui/ImageScale.h"

#include "engine/RectTransform.h"

namespace forest {

void ImageScale::Start() {
    Invoke(
        [this] {
            auto* own = gameObject()->GetComponent<engine::RectTransform>();
            auto* source = p ? p->GetComponent<engine::RectTransform>() : nullptr;
            if (!own || !source) return;
            own->SetSizeDelta({own->sizeDelta().x, source->sizeDelta().y});
        },
        kDelaySeconds);
}

}  // namespace forest
