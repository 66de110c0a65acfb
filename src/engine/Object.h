#pragma once
// Object: the base of everything that lives in a scene (GameObjects and their components).
// Objects are owned by their scene; game code holds them through Ref<T>.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Ref.h"

namespace engine {

class GameObject;
class Transform;

class Object {
  public:
    // Fills a freshly made root object (named after the template, unit scale, active) with its
    // components and children.
    using Builder = std::function<void(GameObject& root)>;

    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects and components come from per-thread free lists by size: a screen built again
    // and again reuses the blocks the last one gave back instead of going through the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    std::uint64_t GetInstanceID() const { return handle_->id; }
    // True from the moment Destroy is called on it (or on an object that owns it).
    bool IsDestroyed() const { return handle_->destroyed.load(std::memory_order_acquire); }
    virtual std::string name() const = 0;

    // Destroys a GameObject (with its children and components) or a single component at the end
    // of the frame, or after `delay` seconds of game time. The object reads as destroyed at once.
    static void Destroy(Object* object, double delay = 0);
    template <class T>
    static void Destroy(const Ref<T>& object, double delay = 0) {
        if (object) Destroy(object.TryGet(), delay);
    }

    // Template registry: a template is a builder function, instantiated by name.
    static void RegisterTemplate(std::string name, Builder builder);
    static bool HasTemplate(std::string_view name);
    static void ClearTemplates();

    // Makes a new object from a registered template (throws std::invalid_argument when there is
    // no such template) or from a builder, under `parent` (scene root when null) at
    // `siblingIndex` (last when negative). Awake/OnEnable run once the builder has finished.
    static GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr,
                                   int siblingIndex = -1);
    static GameObject* Instantiate(const Builder& builder, Transform* parent = nullptr,
                                   int siblingIndex = -1, std::string name = "Object");
    // Instantiates and returns the root's component of type T (nullptr when it has none).
    template <class T>
    static T* Instantiate(std::string_view templateName, Transform* parent = nullptr,
                          int siblingIndex = -1);

    const std::shared_ptr<detail::ObjectHandle>& Handle() const { return handle_; }

  protected:
    // Called by the engine at the moment the object reads as destroyed.
    void MarkDestroyed() { handle_->destroyed.store(true, std::memory_order_release); }

  private:
    friend class Runtime;
    std::shared_ptr<detail::ObjectHandle> handle_;
};

}  // namespace engine
