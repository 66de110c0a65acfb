/*
 * Gives UI components their RectTransform through a cached lookup and passes layout changes on to
 * the transform.
 */
#include "engine/UIBehaviour.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"

namespace engine {

RectTransform* UIBehaviour::rectTransform() const {
    if (rectTransform_ != nullptr && rectTransformVersion_ == Runtime::structureVersion)
        return rectTransform_;
    GameObject* go = gameObject();
    if (go == nullptr) return nullptr;
    RectTransform* rt = go->GetComponent<RectTransform>();
    if (rt == nullptr) rt = go->AddComponent<RectTransform>();
    rectTransform_ = rt;
    // Stamped after AddComponent, so if the add itself moves the version, the cached answer still
    // counts as current.
    rectTransformVersion_ = Runtime::structureVersion;
    return rt;
}

void UIBehaviour::SetLayoutDirty() {
    if (Transform* t = gameObject() ? transform() : nullptr) t->MarkLayoutDirty();
}

}  // namespace engine
