#pragma once
// The engine's log. Every layer writes here; tests may swap the sinks to read what was logged.
// Thread-safe (spdlog's multi-threaded logger). Never log credentials: tokens, keys, device ids.
#include <memory>

#include <spdlog/spdlog.h>

namespace engine {

// The shared logger ("forest"), created on first use.
spdlog::logger& log();

// Replaces the logger's sinks, e.g. with a test sink; passing nullptr restores the console sink.
void SetLogSink(std::shared_ptr<spdlog::sinks::sink> sink);

}  // namespace engine
