#include "testkit/server/TournamentHandlers.h"

namespace testkit {

namespace {

using nlohmann::json;

constexpr int kInvalidArgument = 3;
constexpr int kNotFound = 5;

template <class T>
bool Read(const json& j, const char* key, T& out) {
    const auto it = j.find(key);
    if (it == j.end()) return true;
    if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) return false;
    } else {
        if (!it->is_number_integer()) return false;
    }
    out = it->get<T>();
    return true;
}

}  // namespace

TournamentHandlers::TournamentHandlers(StandInServer& server) : server_(server) {
    server_.RegisterRpc(kCreateRpc, [this](const std::string&, const std::string& payload) {
        return Create(payload);
    });
    server_.RegisterRpc(kDeleteRpc, [this](const std::string&, const std::string& payload) {
        return Delete(payload);
    });
}

TournamentHandlers::~TournamentHandlers() {
    server_.UnregisterRpc(kCreateRpc);
    server_.UnregisterRpc(kDeleteRpc);
}

RpcReply TournamentHandlers::Create(const std::string& payload) {
    // The parser keeps the last of a repeated key.
    const json j = json::parse(payload, nullptr, false);
    if (!j.is_object()) return RpcReply::Error(kInvalidArgument, "payload is not a JSON object");
    TournamentSetup setup;
    std::string order = "desc";
    if (!Read(j, "id", setup.id) || setup.id.empty() || !Read(j, "title", setup.title) ||
        !Read(j, "description", setup.description) || !Read(j, "category", setup.category) ||
        !Read(j, "sort_order", order) || !Read(j, "max_num_score", setup.maxNumScore) ||
        !Read(j, "max_size", setup.maxSize) || !Read(j, "duration", setup.duration) ||
        (order != "asc" && order != "desc") || setup.duration < 0) {
        return RpcReply::Error(kInvalidArgument, "bad tournament");
    }
    setup.sortOrder = order == "asc" ? 0 : 1;
    server_.CreateTournament(setup);
    std::lock_guard lock(mutex_);
    made_[setup.id] = j;
    return RpcReply::Ok(j.dump());
}

RpcReply TournamentHandlers::Delete(const std::string& payload) {
    const json j = json::parse(payload, nullptr, false);
    std::string id;
    if (!j.is_object() || !Read(j, "tournament_id", id) || id.empty()) {
        return RpcReply::Error(kInvalidArgument, "tournament_id required");
    }
    if (!server_.DeleteTournament(id)) return RpcReply::Error(kNotFound, "Tournament not found.");
    std::lock_guard lock(mutex_);
    json answer = json{{"id", id}};
    if (const auto it = made_.find(id); it != made_.end()) {
        answer = it->second;
        made_.erase(it);
    }
    return RpcReply::Ok(answer.dump());
}

}  // namespace testkit
