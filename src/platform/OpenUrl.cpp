/*
 * Appends each link to a process-wide list under one mutex; Opened returns a copy, so a caller can
 * walk it while other threads add links.
 */
#include "platform/OpenUrl.h"

#include <mutex>

#include "engine/Log.h"

namespace platform {

namespace {
std::mutex gMutex;
std::vector<std::string> gOpened;
}  // namespace

void OpenUrl::Open(const std::string& url) {
    engine::log().info("open url {}", url);
    std::lock_guard lock(gMutex);
    gOpened.push_back(url);
}

std::vector<std::string> OpenUrl::Opened() {
    std::lock_guard lock(gMutex);
    return gOpened;
}

void OpenUrl::Clear() {
    std::lock_guard lock(gMutex);
    gOpened.clear();
}

}  // namespace platform
