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

#include "engine/Object.h"

namespace engine {

class SingletonRegistry {
  public:
    template <class T>
    static void Register(T* instance) {
        if (!instance) return;
        std::shared_ptr<detail::ObjectHandle> handle;
        if constexpr (std::is_base_of_v<Object, T>) handle = instance->Handle();
        std::unique_lock lock(Mutex());
        auto& list = Table()[std::type_index(typeid(T))];
        for (const auto& e : list) {
            if (e.instance == instance) return;
        }
        list.push_back(Entry{instance, std::move(handle)});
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
        std::unique_lock lock(Mutex());
        auto it = Table().find(std::type_index(typeid(T)));
        if (it == Table().end()) return;
        std::erase_if(it->second, [&](const Entry& e) { return e.instance == instance; });
    }

    template <class T>
    static std::size_t Count() {
        std::shared_lock lock(Mutex());
        auto it = Table().find(std::type_index(typeid(T)));
        return it == Table().end() ? 0 : it->second.size();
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
