/*
 * Finds the effective group values for an object by walking from it towards the root. The three
 * queries share ForEachGroup and differ only in how they combine values and when they stop. With
 * no enabled group, or a null object, they return 1 or true.
 */
#include "engine/CanvasGroup.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

namespace {
template <class Fn>
void ForEachGroup(const GameObject* object, Fn&& fn) {
    for (const GameObject* go = object; go != nullptr; go = go->Parent()) {
        bool stop = false;
        for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
            if (!g->enabled() || g->IsDestroyed()) continue;
            if (!fn(*g)) return;
            // The stop takes effect after this object's other groups have been visited, so only
            // its ancestors are left out.
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaFor(const GameObject* object) {
    float a = 1.0f;
    ForEachGroup(object, [&](CanvasGroup& g) {
        // Groups of 0.5 on the object and 0.5 on its parent give 0.25.
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableFor(const GameObject* object) {
    bool ok = true;
    ForEachGroup(object, [&](CanvasGroup& g) {
        ok = ok && g.interactable;
        // Returning false ends the walk, as one refusing group already settles the answer.
        return ok;
    });
    return ok;
}

bool CanvasGroup::BlocksRaycastsFor(const GameObject* object) {
    bool ok = true;
    ForEachGroup(object, [&](CanvasGroup& g) {
        ok = ok && g.blocksRaycasts;
        return ok;
    });
    return ok;
}

}  // namespace engine
