#pragma once
// GameObject: a named node of the scene with a Transform and components.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Component.h"

namespace engine {

namespace detail {
// Type test of a component without dynamic_cast on the hot path: the answer for one dynamic
// type (and the pointer adjustment to T, fixed per type) is kept in a small table per T and
// thread, keyed by the type_info the vtable names. A type missing from the table (or one
// evicted from a full table) takes the dynamic_cast once more.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        if (c == nullptr) return nullptr;
        struct Entry {
            const std::type_info* type;
            std::ptrdiff_t offset;  // kNotA when the type is not a T
        };
        constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
        constexpr unsigned kSlots = 16;
        static thread_local Entry entries[kSlots];
        static thread_local unsigned next = 0;
        const std::type_info* type = &typeid(*c);
        for (const Entry& e : entries) {
            if (e.type != type) continue;
            if (e.offset == kNotA) return nullptr;
            return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset);
        }
        T* t = dynamic_cast<T*>(c);
        entries[next++ % kSlots] = {
            type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA};
        return t;
    }
}
}  // namespace detail

class Scene;
class Transform;

class GameObject final : public Object {
  public:
    // Makes an active object under `parent` (in the active scene when null). Main thread only.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Use Create; public only for the scene's storage.
    struct Key {
      private:
        friend class Runtime;
        friend class GameObject;
        Key() = default;
    };
    GameObject(Key, std::string name);
    ~GameObject() override;

    std::string name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    // Active itself and every parent active.
    bool activeInHierarchy() const;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    // Adds a component; if the object is active in the hierarchy its Awake (and OnEnable, when
    // enabled) run before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        static_assert(!std::is_same_v<T, Transform>, "every GameObject already has a Transform");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    // Queries include components that are being destroyed this frame (they read as destroyed).
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = detail::ComponentCast<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* t = detail::ComponentCast<T>(c.get())) found.push_back(t);
        }
        return found;
    }
    // This object first, then its descendants depth first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        for (GameObject* go : Hierarchy(includeInactive)) {
            if (auto* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        for (GameObject* go : Hierarchy(includeInactive)) {
            for (const auto& c : go->components_) {
                if (auto* t = detail::ComponentCast<T>(c.get())) found.push_back(t);
            }
        }
        return found;
    }
    // This object first, then its parents.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go; go = go->Parent()) {
            if (!includeInactive && !go->activeInHierarchy()) continue;
            if (auto* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // This object and its descendants, depth first in sibling order; inactive ones (and what is
    // under them) are skipped unless includeInactive.
    std::vector<GameObject*> Hierarchy(bool includeInactive) const;
    GameObject* Parent() const;

    // Scene-wide lookups (see Scene for the typed ones).
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  private:
    friend class Runtime;
    friend class Transform;
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool building_ = false;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

template <class T>
T* Object::Instantiate(std::string_view templateName, Transform* parent, int siblingIndex) {
    GameObject* root = Instantiate(templateName, parent, siblingIndex);
    return root ? root->GetComponent<T>() : nullptr;
}

}  // namespace engine
