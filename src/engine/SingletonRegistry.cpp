#include "engine/SingletonRegistry.h"

namespace engine {

// Never freed: components still alive during static destruction at exit unregister here.
std::shared_mutex& SingletonRegistry::Mutex() {
    static auto* mutex = new std::shared_mutex;
    return *mutex;
}

std::unordered_map<std::type_index, std::vector<SingletonRegistry::Entry>>&
SingletonRegistry::Table() {
    static auto* table = new std::unordered_map<std::type_index, std::vector<Entry>>;
    return *table;
}

}  // namespace engine
