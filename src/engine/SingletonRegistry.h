#pragma once
// Per-type table of live instances, in registration order. Find<T>() may be called from any
// thread (it only reads the table); the object it returns is for the main thread.
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {

class SingletonRegistry {
  public:
    // Called from the constructor of a component type T (the game's singleton base does this):
    // the engine records the instance right before its first Awake, even when a subclass
    // replaces Awake, keeps it while inactive, and drops it when the component is freed.
    template <class T>
    static void RecordAtAwake(T* instance) {
        static_assert(std::is_base_of_v<Component, T>, "only components are recorded at Awake");
        static_cast<Component*>(instance)->AddRegistryRecord(std::type_index(typeid(T)), instance);
    }

    template <class T>
    static void Register(T* instance) {
        if (!instance) return;
        std::shared_ptr<detail::ObjectHandle> handle;
        if constexpr (std::is_base_of_v<Object, T>) handle = instance->Handle();
        RegisterRaw(std::type_index(typeid(T)), instance, std::move(handle));
    }

    // The first registered instance that has not been destroyed, or nullptr.
    template <class T>
    static T* Find() {
        std::shared_lock lock(Mutex());
        auto it = Table().find(std::type_index(typeid(T)));
        if (it == Table().end()) return nullptr;
        for (const auto& e : it->second) {
            if (e.handle && e.handle->destroyed.load(std::memory_order_acquire)) continue;
            return static_cast<T*>(e.instance);
        }
        return nullptr;
    }

    template <class T>
    static void Unregister(T* instance) {
        UnregisterRaw(std::type_index(typeid(T)), instance);
    }

    template <class T>
    static std::size_t Count() {
        std::shared_lock lock(Mutex());
        auto it = Table().find(std::type_index(typeid(T)));
        return it == Table().end() ? 0 : it->second.size();
    }

    static void RegisterRaw(std::type_index type, void* instance,
                            std::shared_ptr<detail::ObjectHandle> handle) {
        std::unique_lock lock(Mutex());
        auto& list = Table()[type];
        for (const auto& e : list) {
            if (e.instance == instance) return;
        }
        list.push_back(Entry{instance, std::move(handle)});
    }
    static void UnregisterRaw(std::type_index type, void* instance) {
        std::unique_lock lock(Mutex());
        auto it = Table().find(type);
        if (it == Table().end()) return;
        std::erase_if(it->second, [&](const Entry& e) { return e.instance == instance; });
    }

    static void Clear() {
        std::unique_lock lock(Mutex());
        Table().clear();
    }

  private:
    struct Entry {
        void* instance;
        std::shared_ptr<detail::ObjectHandle> handle;
    };
    static std::shared_mutex& Mutex();
    static std::unordered_map<std::type_index, std::vector<Entry>>& Table();
};

}  // namespace engine
