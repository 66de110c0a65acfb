/*
 * Answers interactive and silent sign-ins alike with the configured result, each on a short-lived
 * detached thread. A count of answers in flight lets WaitForAnswers block until their callbacks
 * have returned.
 */
#include "platform/GoogleSignIn.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {
namespace {
std::mutex mutex;
GoogleSignInConfiguration configuration;
GoogleSignInResult DefaultResult() {
    return {GoogleSignInResult::Status::Faulted, "", "Google sign-in is not available"};
}
GoogleSignInResult result = DefaultResult();
int signIns = 0;
int answersInFlight = 0;
std::condition_variable answered;

void Complete(GoogleSignIn::Callback done) {
    GoogleSignInResult answer;
    {
        std::lock_guard lock(mutex);
        // Copied now, so a later SetResult doesn't alter this answer.
        answer = result;
        ++signIns;
    }
    // A sign-in without a callback is still counted, but starts no thread.
    if (!done) return;
    {
        std::lock_guard lock(mutex);
        // Raised before the thread starts; otherwise a waiter could see zero while this answer is
        // still to come.
        ++answersInFlight;
    }
    // The real service answers on one of its own threads.
    std::thread([done = std::move(done), answer] {
        // Runs without the mutex, so the callback may call back into this class. Waiting for
        // answers from inside it would last the full limit, as its own answer is still counted.
        done(answer);
        std::lock_guard lock(mutex);
        --answersInFlight;
        answered.notify_all();
    }).detach();
}
}  // namespace

void GoogleSignIn::SetConfiguration(const GoogleSignInConfiguration& c) {
    std::lock_guard lock(mutex);
    configuration = c;
}

GoogleSignInConfiguration GoogleSignIn::Configuration() {
    std::lock_guard lock(mutex);
    return configuration;
}

void GoogleSignIn::SignIn(Callback done) {
    Complete(std::move(done));
}
void GoogleSignIn::SignInSilently(Callback done) {
    Complete(std::move(done));
}
void GoogleSignIn::SignOut() {}
void GoogleSignIn::Disconnect() {}

void GoogleSignIn::SetResult(GoogleSignInResult r) {
    std::lock_guard lock(mutex);
    result = std::move(r);
}

bool GoogleSignIn::WaitForAnswers(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    return answered.wait_for(lock, limit, [] { return answersInFlight == 0; });
}

int GoogleSignIn::SignInCount() {
    std::lock_guard lock(mutex);
    return signIns;
}

// Leaves answersInFlight alone: running threads will still lower it, and a zeroed count would go
// negative.
void GoogleSignIn::Reset() {
    std::lock_guard lock(mutex);
    configuration = {};
    result = DefaultResult();
    signIns = 0;
}

}  // namespace platform
