#include "testkit/server/TutorialHandlers.h"

#include <nlohmann/json.hpp>

namespace testkit {

namespace {
constexpr int kInvalidArgument = 3;  // gRPC code
}  // namespace

TutorialHandlers::TutorialHandlers(StandInServer& server, std::string startStatus)
    : server_(server), startStatus_(std::move(startStatus)) {
    server_.RegisterRpc("TutorialCheck", [this](const std::string& user, const std::string&) {
        return TutorialCheck(user);
    });
    server_.RegisterRpc("TutorialSet", [this](const std::string& user, const std::string& p) {
        return TutorialSet(user, p);
    });
}

TutorialHandlers::~TutorialHandlers() {
    server_.UnregisterRpc("TutorialCheck");
    server_.UnregisterRpc("TutorialSet");
}

std::string TutorialHandlers::StatusOf(const std::string& userId) {
    std::lock_guard lock(mutex_);
    const auto it = status_.find(userId);
    return it == status_.end() ? startStatus_ : it->second;
}

RpcReply TutorialHandlers::TutorialCheck(const std::string& userId) {
    return RpcReply::Ok(nlohmann::json{{"status", StatusOf(userId)}}.dump());
}

RpcReply TutorialHandlers::TutorialSet(const std::string& userId, const std::string& payload) {
    const nlohmann::json body = nlohmann::json::parse(payload, nullptr, false);
    const auto status = body.is_object() ? body.find("status") : body.end();
    if (!body.is_object() || status == body.end() || !status->is_string() ||
        (*status != "step2" && *status != "finished")) {
        return RpcReply::Error(kInvalidArgument, "TutorialSet: status must be step2 or finished");
    }
    std::lock_guard lock(mutex_);
    status_[userId] = status->get<std::string>();
    return RpcReply::Ok("{}");
}

}  // namespace testkit
