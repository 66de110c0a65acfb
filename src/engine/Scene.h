#pragma once
// Scene: a loaded set of objects. Scene-wide finds look through every loaded scene and skip
// objects being destroyed.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class Transform;

class Scene {
  public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The active scene (where new root objects go); nullptr when none is loaded.
    static Scene* Current();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    std::size_t objectCount() const { return objects_.size(); }

    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        for (GameObject* go : AllObjects(includeInactive)) {
            for (const auto& c : go->components()) {
                if (c->IsDestroyed()) continue;
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
            }
        }
        return nullptr;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> found;
        for (GameObject* go : AllObjects(includeInactive)) {
            for (const auto& c : go->components()) {
                if (c->IsDestroyed()) continue;
                if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
            }
        }
        return found;
    }
    // First active object with the tag.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // An active object by name, or by path from a root ("Canvas/Panel/Button").
    static GameObject* Find(std::string_view nameOrPath);
    // Every live object of every loaded scene, in hierarchy order.
    static std::vector<GameObject*> AllObjects(bool includeInactive);

  private:
    friend class Runtime;
    friend class Transform;
    friend class SceneManager;
    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
};

}  // namespace engine
