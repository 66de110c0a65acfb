#include "core/FireBaseManager.h"

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "platform/Push.h"

namespace forest {

namespace {

// Runs where the SDK raises it: only thread-safe stores.
void StoreToken(const std::string& token) {
    engine::log().info("Received Registration Token: ");
    engine::Prefs::SetString("token", token);
    platform::Attribution::SetPushToken(token);
}

}  // namespace

void FireBaseManager::Start() {
    platform::Push::CheckAndFixDependencies([](platform::PushDependencyStatus status) {
        if (status != platform::PushDependencyStatus::Available) {
            engine::log().warn("Could not resolve all push dependencies: {}",
                               platform::ToString(status));
            return;
        }
        // The SDK's callbacks touch only the stored token and the attribution SDKs.
        platform::Push::OnTokenReceived(&StoreToken);
        platform::Push::OnMessageReceived([](const std::string&) {});
    });
}

void FireBaseManager::OnTokenReceived(const std::string& token) {
    StoreToken(token);
}

void FireBaseManager::OnMessageReceived(const std::string&) {}

}  // namespace forest
