#pragma once
// The session manager and the menu hub's panels against the stand-in server on loopback, on the
// virtual clock, with a live session and socket made directly (no post-login load): for the
// managers that call the server on their own. RecordRpc keeps what an RPC received.
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/Client.h"
#include "backend/Session.h"
#include "backend/Socket.h"
#include "core/NakamaSessionManager.h"
#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "testkit/Harness.h"
#include "testkit/server/StandInServer.h"
#include "ui/MenuManager.h"

namespace forest::loopback {

// `base` with the backend settings pointing at the stand-in server on loopback.
inline engine::Settings PointedAt(engine::Settings base, const testkit::StandInServer& server) {
    base.Set(backend::ClientOptions::kSchemeSetting, "http");
    base.Set(backend::ClientOptions::kHostSetting, "127.0.0.1");
    base.Set(backend::ClientOptions::kPortSetting, server.Port());
    base.Set(backend::ClientOptions::kServerKeySetting, server.options().serverKey);
    base.Set(backend::ClientOptions::kRequestTimeoutSetting, 5);
    base.Set(backend::SocketOptions::kConnectTimeoutSetting, 5);
    return base;
}

// The stand-in server with the settings pointing at it; declared before the harness of a test,
// so the server outlives the scene (the unload closes the socket).
struct Wire {
    testkit::StandInServer server;
    engine::Settings saved = engine::Settings::Current();

    Wire() {
        engine::Settings::SetCurrent(PointedAt(saved, server));
        engine::Time::SetVirtualWallTime(std::chrono::system_clock::now());
        NakamaSessionManager::serverAdress.clear();
    }
    ~Wire() { engine::Settings::SetCurrent(saved); }

    // A session and an open socket for a device account; returns its user id.
    std::string Connect(NakamaSessionManager& session, testkit::Harness& h,
                        const std::string& device = "loopback-device-0001") {
        const std::string userId = server.CreateDeviceAccount(device);
        session.Session = backend::Session::Restore(server.IssueToken(userId));
        auto connect = session.ConnectSocketAsync();
        EXPECT_TRUE(h.RunUntil([&] { return connect.IsCompleted(); }, 10));
        EXPECT_TRUE(connect.Result());
        return userId;
    }
};

struct Loopback : Wire {
    testkit::Harness h;
    NakamaSessionManager* session = nullptr;
    MenuManager* menu = nullptr;
    std::string userId;

    explicit Loopback(double frameSeconds = 1.0 / 60.0) : h(frameSeconds) {
        // The harness starts the virtual clock afresh: the wall time must agree with the server's.
        engine::Time::SetVirtualWallTime(std::chrono::system_clock::now());
        session = engine::GameObject::Create("session")->AddComponent<NakamaSessionManager>();
        menu = engine::GameObject::Create("menu")->AddComponent<MenuManager>();
        menu->loadingInMenu = Panel("loading");
        menu->error = Panel("menu error");
        menu->errorNakama = Panel("errorNakama");
        h.RunFrames(1);
    }
    ~Loopback() {
        h.RunUntil([] { return engine::detail::PendingTaskCount().load() == 0; }, 5);
    }

    static engine::GameObject* Panel(const char* name) {
        auto* go = engine::GameObject::Create(name);
        go->SetActive(false);
        return go;
    }
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }

    void Connect(const std::string& device = "loopback-device-0001") {
        userId = Wire::Connect(*session, h, device);
    }

    template <class T>
    T Await(engine::Task<T> task, double seconds = 10) {
        EXPECT_TRUE(h.RunUntil([&] { return task.IsCompleted(); }, seconds));
        return task.Result();
    }
    void Await(engine::Task<void> task, double seconds = 10) {
        EXPECT_TRUE(h.RunUntil([&] { return task.IsCompleted(); }, seconds));
        task.Result();
    }
};

// The payloads an RPC received, in arrival order; it answers `reply`.
class RpcRecord {
  public:
    RpcRecord(testkit::StandInServer& server, const std::string& id, std::string reply = "{}")
        : state_(std::make_shared<State>()) {
        // A late request may reach the handler after this record is gone: it shares the state.
        server.RegisterRpc(id,
                           [state = state_, reply](const std::string&, const std::string& payload) {
                               std::lock_guard lock(state->mutex);
                               state->payloads.push_back(payload);
                               return testkit::RpcReply::Ok(reply);
                           });
    }
    std::vector<std::string> Payloads() const {
        std::lock_guard lock(state_->mutex);
        return state_->payloads;
    }

  private:
    struct State {
        std::mutex mutex;
        std::vector<std::string> payloads;
    };
    std::shared_ptr<State> state_;
};

}  // namespace forest::loopback
