#pragma once
// The loaded game against the stand-in server with its game master and chat packs: a guest
// account with coins, the login scene, the menu after the guest login, and the taps that put the
// game in a waiting City1 match.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "app/scenes/GamePorts.h"
#include "app/scenes/LoginScene.h"
#include "chat/TextChatStringe.h"
#include "core/NakamaSessionManager.h"
#include "core/configGame.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "match/NakamaManager.h"
#include "platform/Device.h"
#include "testkit/Harness.h"
#include "testkit/InputDriver.h"
#include "testkit/LocalSettings.h"
#include "testkit/server/ChatHandlers.h"
#include "testkit/server/GameMaster.h"
#include "testkit/server/StandInServer.h"
#include "ui/MenuManager.h"

namespace forest::chattest {

inline bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

struct LiveMatch {
    // The data set and a server status that lets the game in, before the master reads its tables.
    struct Server : testkit::StandInServer {
        Server() {
            TextChatStringe::ResetRun();
            WireGamePorts();
            LoadDataSet(std::string(FOREST_ASSETS_DIR) + "/devserver");
            RegisterRpc("getServerStatus", [](const std::string&, const std::string&) {
                return testkit::RpcReply::Ok(
                    R"({"serverStatus":true,"apkV":1,"apkVNoForce":1,"appV":1,"chatStatus":true,)"
                    R"("chatHistory":true,"rate":false,"botStatus":true})");
            });
        }
    } server;
    testkit::GameMaster master{server};
    testkit::ChatHandlers packs{server};
    const std::string device;
    const std::string meId;
    testkit::Harness h;
    testkit::ScopedSettings scoped{testkit::LocalSettings(server)};
    LoginSceneObjects scene;
    testkit::InputDriver input{h};
    NakamaManager* hub = nullptr;

    explicit LiveMatch(std::string deviceId)
        : device(std::move(deviceId)), meId(server.CreateDeviceAccount(device, "guest1")) {
        server.SetWallet(meId, R"({"gold":2000})");
        engine::Time::SetVirtualWallTime(std::chrono::system_clock::now());
        platform::Device::SetUniqueIdentifier(device);
        NakamaSessionManager::serverAdress.clear();
        engine::Application::SetScreenSize(kLoginScreenWidth, kLoginScreenHeight);
        scene = BuildLoginScene();
    }

    // Guest login up to the menu with the chat catalogue built; false (with a failure) if not.
    bool LogIn() {
        if (!h.RunUntil([&] { return Shown(scene.boot->loginButton); }, 3))
            return Fail("no login button");
        input.Tap(scene.guestButton);
        if (!h.RunUntil([&] { return Shown(scene.boot->vip); }, 30)) return Fail("no menu");
        if (!h.RunUntil([] { return TextChatStringe::_generate; }, 10))
            return Fail("no chat packs");
        hub = NakamaManager::Inst.TryGet();
        return hub != nullptr || Fail("no match hub");
    }
    // The taps into a City1 match, until the game has joined it (it waits for its seats).
    bool JoinCity1() {
        input.Tap(engine::GameObject::Find("Play"));
        input.Tap(scene.menu->mode->transform()->Find("City1")->gameObject());
        input.Tap(engine::GameObject::Find("PlayGame"));
        return h.RunUntil([&] { return hub->matchMakerTicket; }, 30) || Fail("never joined");
    }
    // The master fills the free seats with bots and starts; then 3 s of the match run.
    bool Start() {
        master.Advance(std::chrono::seconds(30));
        if (!h.RunUntil([&] { return hub->imInGame; }, 30)) return Fail("no match start");
        h.RunFor(3);
        return true;
    }

  private:
    static bool Fail(const char* what) {
        ADD_FAILURE() << what;
        return false;
    }
};

}  // namespace forest::chattest
