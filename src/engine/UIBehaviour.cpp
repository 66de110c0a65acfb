#include "engine/UIBehaviour.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace engine {

RectTransform* UIBehaviour::rectTransform() const {
    GameObject* go = gameObject();
    if (go == nullptr) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

}  // namespace engine
