#include "engine/SingletonRegistry.h"

namespace engine {

std::shared_mutex& SingletonRegistry::Mutex() {
    static std::shared_mutex mutex;
    return mutex;
}

std::unordered_map<std::type_index, std::vector<SingletonRegistry::Entry>>&
SingletonRegistry::Table() {
    static std::unordered_map<std::type_index, std::vector<Entry>> table;
    return table;
}

}  // namespace engine
