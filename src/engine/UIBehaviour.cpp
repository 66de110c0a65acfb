#include "engine/UIBehaviour.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"

namespace engine {

RectTransform* UIBehaviour::rectTransform() const {
    GameObject* go = gameObject();
    if (go == nullptr) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

void UIBehaviour::SetLayoutDirty() {
    if (Transform* t = gameObject() ? transform() : nullptr) t->MarkLayoutDirty();
}

}  // namespace engine
