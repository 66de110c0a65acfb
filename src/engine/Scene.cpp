/*
 * Answers queries about the loaded scenes from the scene list and active scene that the Runtime
 * singleton holds. Tag and plain-name searches go through AllObjects, which walks the hierarchy
 * under each root and returns a fresh list, so each search costs a full walk. Path searches start
 * at the roots instead. The returned pointers are not owned by the caller.
 */
#include "engine/Scene.h"

#include "engine/Runtime.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

// The roots are raw pointers to transforms of the objects in objects_, so they are dropped before
// those objects are freed.
Scene::~Scene() {
    roots_.clear();
    objects_.clear();
}

Scene* Scene::Current() {
    return Runtime::Get().activeScene;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (Transform* t : roots_) {
        if (!t->IsDestroyed()) out.push_back(t->gameObject());
    }
    return out;
}

std::vector<GameObject*> Scene::AllObjects(bool includeInactive) {
    std::vector<GameObject*> out;
    for (auto& scene : Runtime::Get().scenes) {
        for (Transform* root : scene->roots_) {
            for (GameObject* go : root->gameObject()->Hierarchy(includeInactive)) {
                if (!go->IsDestroyed()) out.push_back(go);
            }
        }
    }
    return out;
}

GameObject* Scene::FindWithTag(std::string_view tag) {
    for (GameObject* go : AllObjects(false)) {
        if (go->CompareTag(tag)) return go;
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : AllObjects(false)) {
        if (go->CompareTag(tag)) out.push_back(go);
    }
    return out;
}

GameObject* Scene::Find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (GameObject* go : AllObjects(false)) {
            if (go->name() == nameOrPath) return go;
        }
        return nullptr;
    }
    std::string_view rootName = nameOrPath.substr(0, slash);
    std::string_view rest = nameOrPath.substr(slash + 1);
    for (auto& scene : Runtime::Get().scenes) {
        for (Transform* root : scene->roots_) {
            GameObject* go = root->gameObject();
            // Several roots may share a name, so a path that does not resolve under one, or ends
            // at an inactive object, is tried under the next.
            if (go->IsDestroyed() || go->name() != rootName) continue;
            Transform* found = root->Find(rest);
            if (found && !found->IsDestroyed() && found->gameObject()->activeInHierarchy()) {
                return found->gameObject();
            }
        }
    }
    return nullptr;
}

}  // namespace engine
