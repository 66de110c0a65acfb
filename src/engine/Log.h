#pragma once
// The engine's log. Every layer writes here; tests may swap the sinks to read what was logged.
// Thread-safe (spdlog's multi-threaded logger). Never log credentials: tokens, keys, device ids.
#include <memory>

#include <spdlog/spdlog.h>

// fmt 9 declares no extern instantiation of its formatting core, so each file that logs would
// compile its own copy (most of a small file's compile time); the shared library exports it.
#if defined(SPDLOG_FMT_EXTERNAL) && !defined(FMT_HEADER_ONLY) && FMT_VERSION >= 90000 && \
    FMT_VERSION < 100000
FMT_BEGIN_NAMESPACE
namespace detail {
extern template FMT_API void vformat_to<char>(buffer<char>&, string_view,
                                              basic_format_args<FMT_BUFFER_CONTEXT(char)>,
                                              locale_ref);
}  // namespace detail
FMT_END_NAMESPACE
#endif

namespace engine {

// The shared logger ("forest"), created on first use.
spdlog::logger& log();

// Replaces the logger's sinks, e.g. with a test sink; passing nullptr restores the console sink.
void SetLogSink(std::shared_ptr<spdlog::sinks::sink> sink);

}  // namespace engine
