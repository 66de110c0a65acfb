#pragma once
// Live instances of a few component types (cameras, canvases, animation players, world
// drawables), registered by their constructors and removed by their destructors, so the frame
// stages find them without scanning every component of the scene. Creation order. Main thread.
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class ComponentRegistry {
  public:
    static void Add(T* item) { Items().push_back(item); }
    static void Remove(T* item) { std::erase(Items(), item); }
    // A copy, so the caller may create or destroy while walking it.
    static std::vector<T*> Snapshot() { return Items(); }

  private:
    // Never freed: objects owned by other statics may unregister during exit.
    static std::vector<T*>& Items() {
        static auto* items = new std::vector<T*>();
        return *items;
    }
};

// Registers `T` for the lifetime of the object it is a member or base of.
template <class T>
class Registered {
  protected:
    explicit Registered(T* self) : self_(self) { ComponentRegistry<T>::Add(self_); }
    ~Registered() { ComponentRegistry<T>::Remove(self_); }
    Registered(const Registered&) = delete;
    Registered& operator=(const Registered&) = delete;

  private:
    T* self_;
};

}  // namespace engine
