/*
 * Holds one process-wide attribution configuration: Start stores it, Started hands out a copy and
 * Reset empties it.
 */
#include "platform/AdAttribution.h"

#include <utility>

#include "engine/Log.h"

namespace platform {
namespace {

std::optional<AttributionConfig>& Config() {
    static std::optional<AttributionConfig> config;
    return config;
}

spdlog::level::level_enum Level(AttributionLogLevel level) {
    // Assert shares the error level, and Suppress falls through to off.
    switch (level) {
        case AttributionLogLevel::Verbose:
            return spdlog::level::trace;
        case AttributionLogLevel::Debug:
            return spdlog::level::debug;
        case AttributionLogLevel::Info:
            return spdlog::level::info;
        case AttributionLogLevel::Warn:
            return spdlog::level::warn;
        case AttributionLogLevel::Error:
        case AttributionLogLevel::Assert:
            return spdlog::level::err;
        case AttributionLogLevel::Suppress:
            break;
    }
    return spdlog::level::off;
}

}  // namespace

void AdAttribution::Start(AttributionConfig config) {
    const bool suppressed =
        config.logLevel == AttributionLogLevel::Suppress && config.allowSuppressLogLevel;
    // spdlog levels rise from trace to off, so Verbose, Debug and Info let the line through, while
    // Warn already lies above info and stays quiet.
    if (!suppressed && Level(config.logLevel) <= spdlog::level::info) {
        engine::log().info(
            "attribution: started ({}, secret {}, installed apps {})",
            config.environment == AttributionEnvironment::Production ? "production" : "sandbox",
            config.appSecret ? "set" : "missing", config.sendInstalledApps ? "on" : "off");
    }
    // The move comes last because the log line above still reads config. A second Start replaces
    // the first configuration.
    Config() = std::move(config);
}

std::optional<AttributionConfig> AdAttribution::Started() {
    return Config();
}

void AdAttribution::Reset() {
    Config().reset();
}

}  // namespace platform
