#pragma once
// Stand-in for the Google account sign-in service. A sign-in completes on a worker thread, as the
// real service does, with a result that is faulted, cancelled or holds the user id. What it
// answers is set by SetResult (tests, or a build that wires a real service); by default it
// reports that the service is not available.
// Thread-safety: every member may be called from any thread.
#include <chrono>
#include <functional>
#include <string>

namespace platform {

struct GoogleSignInConfiguration {
    std::string webClientId;
    bool requestIdToken = false;
    bool useGameSignIn = false;
};

struct GoogleSignInResult {
    enum class Status { Faulted, Canceled, Succeeded };
    Status status = Status::Faulted;
    std::string userId;   // when Succeeded
    std::string message;  // when Faulted
};

class GoogleSignIn {
  public:
    using Callback = std::function<void(const GoogleSignInResult&)>;

    static void SetConfiguration(const GoogleSignInConfiguration& configuration);
    static GoogleSignInConfiguration Configuration();

    static void SignIn(Callback done);
    static void SignInSilently(Callback done);
    static void SignOut();
    static void Disconnect();

    // What the next sign-ins answer.
    static void SetResult(GoogleSignInResult result);
    static int SignInCount();  // interactive and silent sign-ins started
    // Until every answer started so far has been handed to its callback; false after `limit`.
    static bool WaitForAnswers(std::chrono::milliseconds limit);
    static void Reset();
};

}  // namespace platform
