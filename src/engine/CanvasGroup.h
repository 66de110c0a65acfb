#pragma once
// CanvasGroup: alpha, interactable and raycast blocking for a UI subtree. Groups multiply
// alpha down the tree and AND the two flags, up to a group that ignores its parents.
#include "engine/Behaviour.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Effective values for an object, from every enabled group on it and above it.
    static float AlphaFor(const GameObject* object);
    static bool InteractableFor(const GameObject* object);
    static bool BlocksRaycastsFor(const GameObject* object);
};

}  // namespace engine
