#include "ui/PivoteSet.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"

namespace forest {

void PivoteSet::Update() {
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    auto* image = gameObject()->GetComponent<engine::Image>();
    if (!rect || !image || !image->sprite()) return;
    const engine::Rect r = rect->rect();
    // An empty rectangle has no pivot to follow; dividing would write infinities.
    if (r.width <= 0 || r.height <= 0) return;
    const engine::Sprite& sprite = *image->sprite();
    // The sprite's pivot in its pixels, over the rectangle's size.
    rect->SetPivot(
        {sprite.pivotX * sprite.width / r.width, sprite.pivotY * sprite.height / r.height});
}

}  // namespace forest
