/*
 * Forwards questions about the owning object to it, with fallback results while none is attached,
 * and withdraws the component's singleton records on destruction.
 */
#include "engine/Component.h"

#include "engine/SingletonRegistry.h"
#include "engine/Transform.h"

namespace engine {

namespace {
// tag() returns a reference, so the unattached case needs a string that outlives the call.
const std::string kNoTag;
}

Component::~Component() {
    for (const auto& [type, instance] : registryRecords_) {
        SingletonRegistry::UnregisterRaw(type, instance);
    }
}

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

std::string Component::name() const {
    return gameObject_ ? gameObject_->name() : std::string();
}

const std::string& Component::tag() const {
    return gameObject_ ? gameObject_->tag() : kNoTag;
}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject_ && gameObject_->CompareTag(tag);
}

}  // namespace engine
