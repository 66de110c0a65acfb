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
    Runtime::LogFailure("fire-and-forget task", nullptr, error);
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
