#pragma once
// Live instances of a few component types (cameras, canvases, animation players, world
// drawables), registered by their constructors and removed by their destructors, so the frame
// stages find them without scanning every component of the scene. Creation order. Main thread.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class ComponentRegistry {
  public:
    static void Add(T* item) { State().items.push_back(item); }
    static void Remove(T* item) {
        auto& s = State();
        if (s.walking == 0) {
            std::erase(s.items, item);
            return;
        }
        // A walk is under way: leave a hole so its indices hold; the walk's end closes it.
        std::replace(s.items.begin(), s.items.end(), item, static_cast<T*>(nullptr));
        s.holes = true;
    }
    // A copy, so the caller may create or destroy while walking it.
    static std::vector<T*> Snapshot() {
        std::vector<T*> out;
        for (T* item : State().items) {
            if (item != nullptr) out.push_back(item);
        }
        return out;
    }
    // Calls fn for each item registered when the walk began and still registered when its turn
    // comes, without copying: items added during the walk wait for the next one, and walks may
    // nest.
    template <class Fn>
    static void ForEach(Fn&& fn) {
        auto& s = State();
        const std::size_t n = s.items.size();
        WalkScope scope(s);
        for (std::size_t i = 0; i < n; ++i) {
            if (T* item = s.items[i]) fn(item);
        }
    }

  private:
    struct Registry {
        std::vector<T*> items;
        int walking = 0;
        bool holes = false;
    };
    struct WalkScope {
        explicit WalkScope(Registry& r) : r_(r) { ++r_.walking; }
        ~WalkScope() {
            if (--r_.walking == 0 && r_.holes) {
                std::erase(r_.items, static_cast<T*>(nullptr));
                r_.holes = false;
            }
        }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;
        Registry& r_;
    };
    // Never freed: objects owned by other statics may unregister during exit.
    static Registry& State() {
        static auto* registry = new Registry();
        return *registry;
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
