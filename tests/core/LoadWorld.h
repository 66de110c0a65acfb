#pragma once
// The session world with the boot screen beside it (status line, menu and tutorial hand-over
// targets) and every RPC of the data set recorded in arrival order, answered from the data set
// unless a test sets its own reply or failure.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "SessionWorld.h"
#include "core/LoadServices.h"
#include "core/configGame.h"
#include "engine/RtlText.h"
#include "engine/Time.h"
#include "testkit/server/ServerUtil.h"

namespace forest::loadtest {

// A status line that keeps every text written into it.
class RecordingText : public engine::RtlText {
  public:
    std::vector<std::string> texts;
    void SetText(std::string text) override {
        texts.push_back(text);
        RtlText::SetText(std::move(text));
    }
};

class RpcLog {
  public:
    explicit RpcLog(testkit::StandInServer& server)
        : server_(server), state_(std::make_shared<State>()) {
        namespace fs = std::filesystem;
        const fs::path dir = fs::path(FOREST_ASSETS_DIR) / "devserver" / "rpc";
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            std::stringstream body;
            body << in.rdbuf();
            Register(entry.path().stem().string(), body.str());
        }
    }
    // The names in arrival order; "list_all" carries its collection ("list_all:Vip").
    std::vector<std::string> Calls() const {
        std::lock_guard lock(state_->mutex);
        return state_->calls;
    }
    void Clear() {
        std::lock_guard lock(state_->mutex);
        state_->calls.clear();
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& c : Calls()) n += c == name ? 1 : 0;
        return n;
    }
    // Replaces one call's answer; an empty optional fails the call.
    void Answer(const std::string& name, std::optional<std::string> reply) {
        std::lock_guard lock(state_->mutex);
        state_->overrides[name] = std::move(reply);
    }

  private:
    void Register(const std::string& id, std::string fileReply) {
        // The server may still answer a late request after this log is gone: the handlers share
        // the state.
        // Relative times in a file are resolved when the call is answered, as the server does.
        server_.RegisterRpc(id, [state = state_, id, fileReply, server = &server_](
                                    const std::string&, const std::string& payload) {
            std::string name = id;
            if (id == "list_all") {
                auto body = nlohmann::json::parse(payload, nullptr, false);
                if (body.is_object() && body.contains("collection")) {
                    name += ':';
                    name += body["collection"].get<std::string>();
                }
            }
            std::lock_guard lock(state->mutex);
            state->calls.push_back(name);
            auto it = state->overrides.find(name);
            if (it == state->overrides.end()) {
                if (fileReply.find("\"$now") == std::string::npos)
                    return testkit::RpcReply::Ok(fileReply);
                return testkit::RpcReply::Ok(
                    testkit::standin::ResolveTimes(nlohmann::json::parse(fileReply),
                                                   server->NowUnix() * 1000)
                        .dump());
            }
            if (!it->second) return testkit::RpcReply::Error(13, name + " refused");
            return testkit::RpcReply::Ok(*it->second);
        });
    }

    struct State {
        std::mutex mutex;
        std::vector<std::string> calls;
        std::map<std::string, std::optional<std::string>> overrides;
    };
    testkit::StandInServer& server_;
    std::shared_ptr<State> state_;
};

struct LoadWorld : sessiontest::SessionWorld {
    RpcLog rpcs{server};
    configGame* boot = nullptr;
    RecordingText* info = nullptr;
    int successes = 0;

    LoadWorld() {
        // No stored login mode: the boot screen waits at its login buttons and only hands over.
        auto* go = engine::GameObject::Create("boot");
        boot = go->AddComponent<configGame>();
        info = engine::GameObject::Create("LoadInfo")->AddComponent<RecordingText>();
        boot->LoadInfo = info;
        boot->vip = Panel("vip");
        boot->gameT = Panel("gameT");
        session->OnConnectionSuccess.Add([this] { ++successes; });
        h.RunFrames(1);
    }
    LoadStandIns& owners() const { return *LoadStandIns::Instance(); }
    // Runs the hand-over routines to their end.
    void Hand() { h.RunFor(2); }
    bool MenuShown() const { return Shown(boot->vip); }
    bool TutorialShown() const { return Shown(boot->gameT); }
};

}  // namespace forest::loadtest
