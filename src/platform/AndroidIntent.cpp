/*
 * Logs each intent and appends it to a mutex-guarded list, in call order.
 */
#include "platform/AndroidIntent.h"

#include <mutex>

#include "engine/Log.h"

namespace platform {
namespace {
std::mutex mutex;
std::vector<AndroidIntent> started;
}  // namespace

void AndroidIntent::StartActivity(const AndroidIntent& intent) {
    engine::log().info("intent {} {} for {}", intent.action, intent.data, intent.targetPackage);
    std::lock_guard lock(mutex);
    started.push_back(intent);
}

std::vector<AndroidIntent> AndroidIntent::Started() {
    std::lock_guard lock(mutex);
    // The copy is made while the lock is held, so callers can read it without locking.
    return started;
}

void AndroidIntent::Clear() {
    std::lock_guard lock(mutex);
    started.clear();
}

}  // namespace platform
