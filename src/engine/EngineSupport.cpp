// Out-of-line helpers of the header-only Task and Event templates.
#include <atomic>

#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Runtime.h"
#include "engine/Task.h"

namespace engine::detail {

void ResumeOnMainThread(std::function<void()> resume) {
    if (MainThread::IsMainThread()) {
        resume();
    } else {
        MainThread::Post(std::move(resume));
    }
}

void LogForgottenTaskFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const OwnerDestroyed&) {
        // Expected when a scene change removes the object a request was made for.
        log().debug("fire-and-forget task ended: its owner was destroyed");
    } catch (...) {
        Runtime::LogFailure("fire-and-forget task", nullptr, std::current_exception());
    }
}

std::atomic<int>& PendingTaskCount() {
    static std::atomic<int> count{0};
    return count;
}

std::uint64_t NextEventToken() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

void LogListenerFailure(std::exception_ptr error) {
    Runtime::LogFailure("event listener", nullptr, error);
}

}  // namespace engine::detail
