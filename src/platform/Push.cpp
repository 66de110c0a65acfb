/*
 * Holds the dependency status, the two handlers and the recorded attribution tokens as
 * process-wide state behind one mutex, which Push and Attribution share. Setters replace a value
 * under the lock. Calls that run a callback copy what they need first and release the lock before
 * calling out. The two Reset methods are separate: Push's leaves the recorded tokens alone.
 */
#include "platform/Push.h"

#include <mutex>

namespace platform {

namespace {
std::mutex gMutex;
PushDependencyStatus gStatus = PushDependencyStatus::Unavailable;
std::function<void(const std::string&)> gToken;
std::function<void(const std::string&)> gMessage;
std::vector<std::string> gAttributed;
}  // namespace

const char* ToString(PushDependencyStatus status) {
    switch (status) {
        case PushDependencyStatus::Available:
            return "Available";
        case PushDependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case PushDependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        // Leaves the switch for the shared return, so a value outside the enum also reads
        // "Unavailable".
        case PushDependencyStatus::Unavailable:
            break;
    }
    return "Unavailable";
}

void Push::CheckAndFixDependencies(std::function<void(PushDependencyStatus)> done) {
    PushDependencyStatus status;
    {
        std::lock_guard lock(gMutex);
        status = gStatus;
    }
    // Called with the mutex released: it is not recursive, so a callback that used Push or
    // Attribution under the lock would deadlock.
    if (done) done(status);
}

void Push::OnTokenReceived(std::function<void(const std::string&)> handler) {
    std::lock_guard lock(gMutex);
    gToken = std::move(handler);
}

void Push::OnMessageReceived(std::function<void(const std::string&)> handler) {
    std::lock_guard lock(gMutex);
    gMessage = std::move(handler);
}

void Push::SetDependencyStatus(PushDependencyStatus status) {
    std::lock_guard lock(gMutex);
    gStatus = status;
}

void Push::DeliverToken(const std::string& token) {
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard lock(gMutex);
        // The copy keeps the handler alive even if it is replaced or reset while it runs. With no
        // handler set, the token is dropped, not kept for a later subscriber.
        handler = gToken;
    }
    if (handler) handler(token);
}

void Push::Reset() {
    std::lock_guard lock(gMutex);
    gStatus = PushDependencyStatus::Unavailable;
    gToken = nullptr;
    gMessage = nullptr;
}

// One call adds two entries, so PushTokens returns {"a", "a"} after a single "a".
void Attribution::SetPushToken(const std::string& token) {
    std::lock_guard lock(gMutex);
    gAttributed.push_back(token);  // install attribution
    gAttributed.push_back(token);  // app analytics
}

std::vector<std::string> Attribution::PushTokens() {
    std::lock_guard lock(gMutex);
    return gAttributed;
}

void Attribution::Reset() {
    std::lock_guard lock(gMutex);
    gAttributed.clear();
}

}  // namespace platform
