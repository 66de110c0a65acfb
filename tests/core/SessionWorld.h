#pragma once
// A boot-like scene against the stand-in server on loopback: the session manager, the match hub
// and the menu hub on scene objects, on the virtual clock, with the settings pointing at the
// server. Each test builds one; Restart() plays a second start of the app on the same stored data.
#include <chrono>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Loopback.h"

#include "backend/Client.h"
#include "backend/Socket.h"
#include "core/CurancyManager.h"
#include "core/LoadServices.h"
#include "core/NakamaSessionManager.h"
#include "core/NotificationManager.h"
#include "core/StreamNakama.h"
#include "engine/GameObject.h"
#include "engine/MainThread.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "match/NakamaManager.h"
#include "platform/Device.h"
#include "platform/GoogleSignIn.h"
#include "platform/StoreAccountPlugin.h"
#include "testkit/Harness.h"
#include "testkit/server/StandInServer.h"
#include "ui/MenuManager.h"

namespace forest::sessiontest {

inline constexpr const char* kDevice = "device-under-test-0001";

// The match hub, counting the session's calls into its reconnect ladder and rejoin.
class CountingHub : public NakamaManager {
  public:
    int connectSocketAgainCalls = 0;
    int conectedAginCalls = 0;
    engine::Task<void> ConnectSocketAgain() override {
        ++connectSocketAgainCalls;
        return NakamaManager::ConnectSocketAgain();
    }
    void ConectedAgin() override {
        ++conectedAginCalls;
        NakamaManager::ConectedAgin();
    }
};

// The session manager, keeping the task of the fire-and-forget operation it started last.
class RecordingSession : public NakamaSessionManager {
  public:
    engine::Task<void> lastOperation;

    engine::Task<void> GetMyAccount() override {
        return Keep(NakamaSessionManager::GetMyAccount());
    }
    engine::Task<void> GetUserAccount(std::vector<std::string> usernames) override {
        return Keep(NakamaSessionManager::GetUserAccount(std::move(usernames)));
    }
    engine::Task<void> Disconnect() override { return Keep(NakamaSessionManager::Disconnect()); }
    engine::Task<void> UpdateUserInfoAsync(std::string displayName) override {
        return Keep(NakamaSessionManager::UpdateUserInfoAsync(std::move(displayName)));
    }
    engine::Task<void> UpdateUserAvatarAsync(std::string avatar) override {
        return Keep(NakamaSessionManager::UpdateUserAvatarAsync(std::move(avatar)));
    }
    engine::Task<void> UpdateUserUsername(std::string username, std::string displayName) override {
        return Keep(
            NakamaSessionManager::UpdateUserUsername(std::move(username), std::move(displayName)));
    }
    engine::Task<void> LinkDeviceId() override {
        return Keep(NakamaSessionManager::LinkDeviceId());
    }
    engine::Task<void> CallBackLinkedGoogle() override {
        return Keep(NakamaSessionManager::CallBackLinkedGoogle());
    }
    engine::Task<void> CallBackLinked() override {
        return Keep(NakamaSessionManager::CallBackLinked());
    }

  private:
    engine::Task<void> Keep(engine::Task<void> operation) {
        lastOperation = operation;
        return operation;
    }
};

struct SessionWorld {
    // Outlives the scene (the unload closes the socket); answers the load's RPCs from the data set.
    testkit::StandInServer server{DataSet()};
    testkit::Harness h;
    engine::Settings saved = engine::Settings::Current();
    RecordingSession* session = nullptr;
    CountingHub* hub = nullptr;
    MenuManager* menu = nullptr;

    static testkit::StandInServer::Options DataSet() {
        testkit::StandInServer::Options options;
        options.dataDir = std::string(FOREST_ASSETS_DIR) + "/devserver";
        return options;
    }

    explicit SessionWorld(bool withHub = true) {
        engine::Settings::SetCurrent(loopback::PointedAt(saved, server));
        // Tokens carry the server's real expiry: the client's wall clock must agree with it.
        engine::Time::SetVirtualWallTime(std::chrono::system_clock::now());
        NakamaSessionManager::serverAdress.clear();
        platform::Device::SetUniqueIdentifier(kDevice);
        platform::GoogleSignIn::Reset();
        platform::StoreAccountPlugin::Reset();
        Build(withHub);
    }
    ~SessionWorld() {
        // Let work still on the wire (a reconnect after a server drop) end before the unload.
        h.RunUntil([] { return engine::detail::PendingTaskCount().load() == 0; }, 5);
        engine::Settings::SetCurrent(saved);
        platform::Device::SetUniqueIdentifier("");
        platform::GoogleSignIn::Reset();
        platform::StoreAccountPlugin::Reset();
    }

    engine::GameObject* Panel(const char* name) {
        auto* go = engine::GameObject::Create(name);
        go->SetActive(false);
        return go;
    }

    void Build(bool withHub) {
        session = engine::GameObject::Create("session")->AddComponent<RecordingSession>();
        // What the load after login hands its replies to.
        auto* owners = engine::GameObject::Create("load owners");
        owners->AddComponent<LoadStandIns>();
        owners->AddComponent<CurancyManager>();
        owners->AddComponent<NotificationManager>();
        owners->AddComponent<StreamNakama>();
        auto* menuObject = engine::GameObject::Create("menu");
        menu = menuObject->AddComponent<MenuManager>();
        menu->loadingInMenu = Panel("loading");
        menu->error = Panel("menu error");
        menu->errorNakama = Panel("errorNakama");
        hub = nullptr;
        if (withHub) {
            hub = engine::GameObject::Create("hub")->AddComponent<CountingHub>();
            hub->error = Panel("hub error");
            hub->wifiStatus = Panel("wifi");
        }
        h.RunFrames(1);
    }

    // A second start: the scene objects go, new ones come, the stored settings stay.
    void Restart(bool withHub = true) {
        engine::Object::Destroy(session->gameObject());
        if (auto* owners = LoadStandIns::Instance()) engine::Object::Destroy(owners->gameObject());
        engine::Object::Destroy(menu->gameObject());
        if (hub) engine::Object::Destroy(hub->gameObject());
        h.RunFrames(1);
        Build(withHub);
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
    // For what another thread starts with no task of ours pending (a socket noticing a drop,
    // a sign-in service answering): waits in real time (up to 30 s), a frame after each post;
    // with nothing posted a frame (1/60 s) runs only every 10 ms, so a virtual time-out of T s
    // leaves a slow loopback answer at least 0.6 T s of real time.
    bool WaitForPost(const std::function<bool()>& pred) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return pred();
            engine::MainThread::WaitForWork(std::chrono::milliseconds(10));
            h.RunFrame();
        }
        return true;
    }
    // Runs the fire-and-forget operation the manager started last to its end.
    void AwaitLast() { Await(session->lastOperation); }

    // The login, and the work the load after it left running (counters, listings, promotions).
    AuthenticationResponse Login() {
        auto login = session->ConnectAsync();
        EXPECT_TRUE(h.RunUntil([&] { return login.IsCompleted(); }, 10));
        Settle();
        return login.Result();
    }
    void Settle() {
        h.RunUntil([] { return engine::detail::PendingTaskCount().load() == 0; }, 10);
    }

    std::size_t Requests(const char* path) const { return server.RequestCount(path); }
    static std::string Pref(const char* key) { return engine::Prefs::GetString(key, ""); }
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
};

inline constexpr const char* kDeviceAuth = "/v2/account/authenticate/device";
inline constexpr const char* kCustomAuth = "/v2/account/authenticate/custom";
inline constexpr const char* kAccount = "/v2/account";
inline constexpr const char* kUpgrade = "/ws";

}  // namespace forest::sessiontest
