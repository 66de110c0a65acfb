/*
 * Finds a graphic's canvas by walking up its parents, inactive ones included, and hit-tests local
 * points against its rectangle.
 */
#include "engine/Graphic.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace engine {

Canvas* Graphic::canvas() const {
    return gameObject() ? gameObject()->GetComponentInParent<Canvas>(true) : nullptr;
}

bool Graphic::RaycastLocal(Vector2 local) const {
    return rectTransform()->rect().Contains(local);
}

}  // namespace engine
