#pragma once
// Component: something attached to a GameObject. The engine calls the lifecycle hooks below;
// Behaviour adds the enabled flag and the per-frame hooks. Subclasses (also outside the engine,
// e.g. UI components) override the hooks they need.
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    std::string name() const override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;

    // Whether this component counts as enabled (always for plain components).
    virtual bool IsEnabledFlag() const { return true; }
    // Active in hierarchy and enabled, as the engine last saw it (OnEnable ran, OnDisable not yet).
    bool isActiveAndEnabled() const { return enabledState_; }

    // Lifecycle hooks. Awake runs once, when the object is first active in the hierarchy (even if
    // the component is disabled); OnEnable/OnDisable on each change of "active in hierarchy and
    // enabled"; OnDestroy when the component goes away (only if it was awoken).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The owning object's activeInHierarchy changed (called before OnEnable/after OnDisable).
    virtual void OnHierarchyActiveChanged(bool /*active*/) {}
    // The transform's parent changed.
    virtual void OnTransformParentChanged() {}

    // Has the engine record this component in the singleton table under `type` right before its
    // Awake, whatever Awake does, and drop the record when the component is freed. See
    // SingletonRegistry::RecordAtAwake.
    void AddRegistryRecord(std::type_index type, void* instance) {
        registryRecords_.emplace_back(type, instance);
    }

  private:
    friend class Runtime;
    friend class GameObject;
    friend class Behaviour;
    GameObject* gameObject_ = nullptr;
    // Set by Behaviour's constructor: the runtime's per-component type test without a cast.
    Behaviour* behaviour_ = nullptr;
    bool awoken_ = false;
    bool enabledState_ = false;
    bool lastHierarchyActive_ = false;
    bool finalized_ = false;
    std::vector<std::pair<std::type_index, void*>> registryRecords_;
};

}  // namespace engine

// GameObject completes the templates declared here.
#include "engine/GameObject.h"
