/*
 * Builds one shared logger on first use, at info level and writing to stderr, and swaps its sinks
 * in place so the logger object stays the same.
 */
#include "engine/Log.h"

#include <mutex>

#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine {
namespace {
std::shared_ptr<spdlog::logger>& Instance() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = std::make_shared<spdlog::logger>(
            "forest", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        l->set_level(spdlog::level::info);
        return l;
    }();
    return logger;
}
}  // namespace

spdlog::logger& log() { return *Instance(); }

void SetLogSink(std::shared_ptr<spdlog::sinks::sink> sink) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    auto& sinks = Instance()->sinks();
    sinks.clear();
    if (sink) {
        sinks.push_back(std::move(sink));
    } else {
        // The list was just cleared, so without a new sink messages would have no output.
        sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    }
}

}  // namespace engine
