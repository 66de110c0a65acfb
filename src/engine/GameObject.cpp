/*
 * Implements the scene's tree of named nodes. Parent and child links are read from the Transform,
 * and activity in the hierarchy is worked out by walking up on each query instead of being stored.
 * Creation, attaching and activity changes go through Runtime, and searches by name or tag go to
 * Scene.
 */
#include "engine/GameObject.h"

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Runtime::Get().CreateObject(std::move(name), parent, false);
}

GameObject::GameObject(Key, std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Components go before the object they belong to, the Transform last.
    while (components_.size() > 1) components_.pop_back();
    components_.clear();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // The flag is already changed here, so Runtime sees the new state in both calls.
    Runtime::StructureChanged();
    if (!IsDestroyed()) Runtime::Get().Refresh(this);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* go = this; go; go = go->Parent()) {
        if (!go->activeSelf_) return false;
    }
    return true;
}

GameObject* GameObject::Parent() const {
    Transform* p = transform_ ? transform_->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}

std::vector<GameObject*> GameObject::Hierarchy(bool includeInactive) const {
    std::vector<GameObject*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    // An explicit stack replaces recursion. Children are pushed last to first so the first sibling
    // is popped first: for A with children B and C, and D under B, the result is A, B, D, C.
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        out.push_back(const_cast<GameObject*>(go));
        const auto& children = go->transform_->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            GameObject* child = (*it)->gameObject();
            // The check at the top covered this object and its parents, so each child needs only
            // its own flag; skipping it also skips its whole subtree.
            if (includeInactive || child->activeSelf_) stack.push_back(child);
        }
    }
    return out;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Runtime::Get().Attach(this, std::move(component));
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    return Scene::Find(nameOrPath);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return Scene::FindWithTag(tag);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return Scene::FindGameObjectsWithTag(tag);
}

}  // namespace engine
