/*
 * Builds a boot component and a menu hub in code, answers the boot's two outgoing calls from
 * lambdas, and steps frames until a test has seen enough. Build has to run before boot or menu is
 * used, while replies, loginResult and the lambdas themselves can still be changed until the boot
 * calls them. The lambdas write to sent and logins through a captured this, so a world must stay
 * where it was constructed.
 */
#pragma once
// A boot screen on the virtual clock with its panels as plain scene objects, the menu hub's
// error panels, and seams for the status request and the login.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/configGame.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/Web.h"
#include "shop/StoreIABEventListener.h"
#include "testkit/Harness.h"
#include "ui/MenuManager.h"

namespace forest::boottest {

struct SentRequest {
    std::string url;
    double timeout = 0;
    double at = 0;  // virtual seconds since the boot started
};

struct BootWorld {
    testkit::Harness h;
    configGame* boot = nullptr;
    MenuManager* menu = nullptr;
    double startedAt = 0;
    std::vector<SentRequest> sent;
    // What the next status requests answer; the last one repeats.
    std::vector<engine::WebResponse> replies;
    int logins = 0;
    AuthenticationResponse loginResult = AuthenticationResponse::Authenticated;

    static engine::GameObject* Panel(const char* name, bool active = false) {
        auto* go = engine::GameObject::Create(name);
        go->SetActive(active);
        return go;
    }

    // Builds the scene objects; the boot starts on the next frame.
    void Build(const std::string& loginMode = "GuestLogin") {
        StoreIABEventListener::_marketInApp = MarketInApp::CafeBazaar;
        // An empty mode writes no preference, which is how tests reach the login buttons.
        if (!loginMode.empty()) engine::Prefs::SetString("loginMode", loginMode);
        menu = engine::GameObject::Create("menu")->AddComponent<MenuManager>();
        menu->loadingInMenu = Panel("loadingInMenu");
        menu->error = Panel("error");
        menu->errorNakama = Panel("errorNakama");
        boot = engine::GameObject::Create("boot")->AddComponent<configGame>();
        boot->servarName = "127.0.0.1";
        // The build number that replies are measured against: apkV 10 forces an update, apkV 9
        // does not.
        boot->apkVersionInApp = 9;
        boot->logo = Panel("logo");
        boot->loadingNakama = Panel("loadingNakama");
        boot->loginButton = Panel("loginButton");
        boot->newVersion = Panel("newVersion");
        boot->newVersionNoForce = Panel("newVersionNoForce");
        boot->backUpServer = Panel("backUpServer");
        boot->menu = Panel("menuRoot", true);
        boot->vip = Panel("vip");
        boot->gameT = Panel("gameT");
        boot->offlineButton = Panel("offlineButton");
        boot->webGet = [this](engine::WebRequest request) {
            sent.push_back({request.url, request.timeoutSeconds, engine::Time::time() - startedAt});
            // With two replies A and B, three requests get A, B, B. With none set, a default
            // response is returned.
            engine::WebResponse r = replies.empty() ? engine::WebResponse{} : replies.front();
            if (replies.size() > 1) replies.erase(replies.begin());
            return engine::FromResult(std::move(r));
        };
        boot->connect = [this] {
            ++logins;
            return engine::FromResult(loginResult);
        };
        startedAt = engine::Time::time();
    }

    // The payload goes in as a string, so the body is JSON holding JSON text and the reader has to
    // parse twice.
    static engine::WebResponse Reply(const std::string& payload) {
        engine::WebResponse r;
        r.status = 200;
        nlohmann::json envelope = {{"payload", payload}};
        r.body = envelope.dump();
        return r;
    }
    static engine::WebResponse Refused() {
        engine::WebResponse r;
        r.error = "connection refused";
        return r;
    }

    // Counts from the start of the world, so waiting for a second request takes 2, not 1.
    bool RunUntilSent(std::size_t count, double seconds = 10) {
        return h.RunUntil([&] { return sent.size() >= count; }, seconds);
    }
    // Looks at the object's own flag, not its parents'; a null reference counts as hidden.
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
};

}  // namespace forest::boottest
