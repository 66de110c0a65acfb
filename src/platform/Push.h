#pragma once
// The push-messaging service and the attribution SDKs, as stand-ins: the dependency check answers
// what SetDependencyStatus set ("unavailable" unless told otherwise: this build has no push
// service), and a token arrives when DeliverToken is called. The attribution SDKs record the push
// tokens they are given. Thread-safe; callbacks run on the calling thread.
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class PushDependencyStatus { Available, UnavailableDisabled, UnavailableMissing, Unavailable };

class Push {
  public:
    static void CheckAndFixDependencies(std::function<void(PushDependencyStatus)> done);
    // The default app's token and message events; one subscriber each.
    static void OnTokenReceived(std::function<void(const std::string&)> handler);
    static void OnMessageReceived(std::function<void(const std::string&)> handler);

    static void SetDependencyStatus(PushDependencyStatus status);
    static void DeliverToken(const std::string& token);
    static void Reset();
};

// Both attribution SDKs (install attribution and app analytics) take the device's push token.
class Attribution {
  public:
    static void SetPushToken(const std::string& token);
    // Every token given, once per SDK, in order.
    static std::vector<std::string> PushTokens();
    static void Reset();
};

const char* ToString(PushDependencyStatus status);

}  // namespace platform
