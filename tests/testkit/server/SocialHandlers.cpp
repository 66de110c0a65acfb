#include "testkit/server/SocialHandlers.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace testkit {

namespace {

using json = nlohmann::json;

// ASCII letters only: bytes of other UTF-8 characters stay as they are.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): the two bytes C3 A9 count as
// 1.
std::size_t CodePoints(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

}  // namespace

SocialHandlers::SocialHandlers(StandInServer& server, const std::string& moderationFile)
    : server_(server) {
    const std::string path = moderationFile.empty()
                                 ? std::string(FOREST_ASSETS_DIR) + "/devserver/moderation.json"
                                 : moderationFile;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a missing or malformed file gives a discarded value that fails
    // is_object(), and construction goes on without the account.
    const auto file = json::parse(text.str(), nullptr, false);
    if (file.is_object() && file.value("userId", "") != "") {
        moderationUserId_ = server_.CreateDeviceAccountWithId(
            file.value("userId", ""), file.value("deviceId", "moderation-device"),
            file.value("username", "moderation"));
    }
    if (moderationUserId_.empty())
        engine::log().warn("stand-in server: no moderation account from {}", path);
    server_.RegisterRpc(kSearchRpc, [this](const std::string&, const std::string& payload) {
        return Search(payload);
    });
    server_.RegisterRpc(kUsernameRpc, [this](const std::string&, const std::string& payload) {
        return SearchUsername(payload);
    });
}

SocialHandlers::~SocialHandlers() {
    server_.UnregisterRpc(kSearchRpc);
    server_.UnregisterRpc(kUsernameRpc);
}

RpcReply SocialHandlers::Search(const std::string& payload) const {
    const auto body = json::parse(payload, nullptr, false);
    if (!body.is_object() || !body.contains("Name") || !body["Name"].is_string())
        return RpcReply::Error(3, "a string Name is required");
    const std::string name = body["Name"].get<std::string>();
    if (CodePoints(name) > static_cast<std::size_t>(kNameLimit))
        return RpcReply::Error(3, "Name is too long");
    // A plain substring test: the text is never part of a query.
    const std::string needle = Lower(name);
    auto users = server_.Users();
    std::erase_if(users, [&](const auto& u) {
        return Lower(u.displayName).find(needle) == std::string::npos;
    });
    // Sorting before the cut makes the kept entries the first ones by name, not whichever the
    // server listed first.
    std::sort(users.begin(), users.end(), [](const auto& a, const auto& b) {
        return std::tie(a.displayName, a.id) < std::tie(b.displayName, b.id);
    });
    json out = json::array();
    for (const auto& u : users) {
        if (out.size() >= static_cast<std::size_t>(kSearchLimit)) break;
        out.push_back(json{{"display_name", u.displayName}, {"id", u.id}});
    }
    return RpcReply::Ok(out.dump());
}

RpcReply SocialHandlers::SearchUsername(const std::string& payload) const {
    const std::string prefix = Lower(payload);
    auto users = server_.Users();
    // rfind from position 0 can match at the start only, which makes this a prefix test. An empty
    // payload keeps every user.
    std::erase_if(users, [&](const auto& u) { return Lower(u.username).rfind(prefix, 0) != 0; });
    std::sort(users.begin(), users.end(), [](const auto& a, const auto& b) {
        return std::tie(a.username, a.id) < std::tie(b.username, b.id);
    });
    json names = json::array();
    for (const auto& u : users) {
        if (names.size() >= static_cast<std::size_t>(kUsernameLimit)) break;
        names.push_back(u.username);
    }
    return RpcReply::Ok(json{{"usernames", names}}.dump());
}

}  // namespace testkit
