/*
 * Records each rating request and answers it with the preset result. The request is stored and the
 * result copied under one lock, then the matching event is posted to the main thread after the
 * lock is released. Listeners can therefore call back into this class.
 */
#include "platform/StoreRating.h"

#include <mutex>

#include "engine/Log.h"
#include "engine/MainThread.h"

namespace platform {
namespace {
// Serves as both the initial answer and the one Reset restores.
constexpr const char* kUnavailable = "store rating is not available";
std::mutex mutex;
bool succeeds = false;
std::string answer = kUnavailable;
std::vector<StoreRating::Request> requests;
}  // namespace

void StoreRating::OpenRatingPage(const std::string& store, const std::string& packageId) {
    engine::log().info("rating page of {} for {}", store, packageId);
    bool ok;
    std::string text;
    {
        std::lock_guard lock(mutex);
        requests.push_back({store, packageId});
        ok = succeeds;
        text = answer;
    }
    auto& event = ok ? RatingSucceeded() : RatingFailed();
    // Capturing the event by reference is sound because it is a function-local static. The text is
    // this request's own copy, so a later SetResult affects only later requests.
    engine::MainThread::Post([&event, text = std::move(text)] { event.Raise(text); });
}

engine::Event<const std::string&>& StoreRating::RatingSucceeded() {
    static engine::Event<const std::string&> event;
    return event;
}

engine::Event<const std::string&>& StoreRating::RatingFailed() {
    static engine::Event<const std::string&> event;
    return event;
}

void StoreRating::SetResult(bool ok, std::string text) {
    std::lock_guard lock(mutex);
    succeeds = ok;
    answer = std::move(text);
}

std::vector<StoreRating::Request> StoreRating::Requests() {
    std::lock_guard lock(mutex);
    return requests;
}

void StoreRating::Reset() {
    std::lock_guard lock(mutex);
    succeeds = false;
    answer = kUnavailable;
    requests.clear();
}

}  // namespace platform
