#include "testkit/server/StreamHandlers.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace testkit {

namespace {

using json = nlohmann::json;

constexpr const char* kCounts[] = {"room1", "room2", "room3", "event"};

bool KnownRoom(const std::string& room) {
    return room == StreamHandlers::kFourPlayer || room == StreamHandlers::kSixPlayer;
}

}  // namespace

StreamHandlers::StreamHandlers(StandInServer& server, const std::string& dataDir)
    : server_(server) {
    for (const char* key : kCounts) base_[key] = 0;
    const std::filesystem::path dir = dataDir.empty() ? server_.options().dataDir : dataDir;
    if (!dir.empty()) {
        std::ifstream in(dir / "rpc" / "CountStream.json");
        std::stringstream body;
        body << in.rdbuf();
        const json seed = json::parse(body.str(), nullptr, false);
        if (in && !seed.is_object())
            engine::log().warn("stream handlers: CountStream.json is not a JSON object");
        for (const char* key : kCounts) {
            if (seed.is_object() && seed.contains(key) && seed[key].is_number_integer())
                base_[key] = seed[key].get<int>();
        }
    }
    server_.RegisterRpc("joinStream", [this](const std::string& user, const std::string& payload) {
        return JoinStream(user, payload);
    });
    server_.RegisterRpc("CountStream",
                        [this](const std::string&, const std::string&) { return CountStream(); });
}

StreamHandlers::~StreamHandlers() {
    server_.UnregisterRpc("joinStream");
    server_.UnregisterRpc("CountStream");
}

RpcReply StreamHandlers::JoinStream(const std::string& userId, const std::string& payload) {
    const json body = json::parse(payload, nullptr, false);
    std::lock_guard lock(mutex_);
    joins_.push_back({userId, payload});
    if (!body.is_object() || !body.contains("room") || !body["room"].is_string())
        return RpcReply::Error(3, "joinStream: expected {\"room\"}");
    const std::string room = body["room"].get<std::string>();
    if (!KnownRoom(room)) return RpcReply::Error(3, "joinStream: unknown room " + room);
    streams_[room].insert(userId);
    return RpcReply::Ok("{}");
}

// A member whose sockets are all closed has left; dropped here rather than on the close.
std::set<std::string> StreamHandlers::LiveMembers(const std::string& room) {
    auto it = streams_.find(room);
    if (it == streams_.end()) return {};
    std::erase_if(it->second,
                  [this](const std::string& id) { return server_.ConnectionCount(id) == 0; });
    return it->second;
}

std::set<std::string> StreamHandlers::Members(const std::string& room) {
    std::lock_guard lock(mutex_);
    return LiveMembers(room);
}

RpcReply StreamHandlers::CountStream() {
    std::size_t online = 0;
    for (const auto& user : server_.Users()) online += server_.ConnectionCount(user.id) > 0 ? 1 : 0;
    std::lock_guard lock(mutex_);
    const json reply = {
        {"room1", base_["room1"] + static_cast<int>(online)},
        {"room2", base_["room2"] + static_cast<int>(LiveMembers(kFourPlayer).size())},
        {"room3", base_["room3"] + static_cast<int>(LiveMembers(kSixPlayer).size())},
        {"event", base_["event"]},
    };
    return RpcReply::Ok(reply.dump());
}

std::vector<StreamHandlers::Join> StreamHandlers::Joins() const {
    std::lock_guard lock(mutex_);
    return joins_;
}

}  // namespace testkit
