#pragma once
// Settings for scene tests against the stand-in server on loopback: a scope that puts the
// settings back, and the backend settings pointing at a server.
#include "backend/Client.h"
#include "backend/Socket.h"
#include "core/GameSettings.h"
#include "engine/Settings.h"
#include "testkit/server/StandInServer.h"

namespace testkit {

// Makes `s` current for its lifetime, then restores what was current before.
struct ScopedSettings {
    engine::Settings saved = engine::Settings::Current();
    explicit ScopedSettings(const engine::Settings& s) { engine::Settings::SetCurrent(s); }
    ~ScopedSettings() { engine::Settings::SetCurrent(saved); }
};

// The current settings with the host, port, keys and short time-outs of `server`.
inline engine::Settings LocalSettings(const StandInServer& server) {
    engine::Settings s = engine::Settings::Current();
    s.Set(backend::ClientOptions::kHostSetting, "127.0.0.1");
    s.Set(backend::ClientOptions::kPortSetting, server.Port());
    s.Set(backend::ClientOptions::kServerKeySetting, server.options().serverKey);
    s.Set(forest::GameSettings::kHttpKeySetting, server.options().httpKey);
    s.Set(backend::ClientOptions::kRequestTimeoutSetting, 5);
    s.Set(backend::SocketOptions::kConnectTimeoutSetting, 5);
    return s;
}

}  // namespace testkit
