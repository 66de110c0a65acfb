#include "platform/Analytics.h"

#include <mutex>

#include "engine/Log.h"

namespace platform {

namespace {
std::mutex gMutex;
std::vector<std::string> gEvents;
}  // namespace

void Analytics::NewDesignEvent(const std::string& eventId) {
    engine::log().debug("design event {}", eventId);
    std::lock_guard lock(gMutex);
    gEvents.push_back(eventId);
}

std::vector<std::string> Analytics::Events() {
    std::lock_guard lock(gMutex);
    return gEvents;
}

void Analytics::Clear() {
    std::lock_guard lock(gMutex);
    gEvents.clear();
}

}  // namespace platform
