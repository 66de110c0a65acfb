/*
 * Logs each named value and appends it to a mutex-guarded list.
 */
#include "platform/AttributionEvents.h"

#include <mutex>

#include "engine/Log.h"

namespace platform {
namespace {
std::mutex mutex;
std::vector<AttributionEvents::Entry> entries;
}  // namespace

void AttributionEvents::Report(const std::string& name, int value) {
    engine::log().debug("app event {} = {}", name, value);
    std::lock_guard lock(mutex);
    // Entries are neither merged nor summed: reporting one name twice leaves two entries, in
    // order.
    entries.push_back({name, value});
}

std::vector<AttributionEvents::Entry> AttributionEvents::Reported() {
    std::lock_guard lock(mutex);
    return entries;
}

void AttributionEvents::Clear() {
    std::lock_guard lock(mutex);
    entries.clear();
}

}  // namespace platform
