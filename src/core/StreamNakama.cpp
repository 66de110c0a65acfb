/*
 * Asks the server for online counts and joins presence streams, both through the session manager.
 * Count and Join start a coroutine, detach it and hand back the same task, so a caller may wait or
 * ignore it. Standard exceptions thrown inside are caught there and passed to Fail, which logs
 * them and shows the menu's error. RunCount stores the real counts first and picks the displayed
 * figures afterwards, so random values stay out of the fields.
 */
#include "core/StreamNakama.h"

#include <charconv>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/GamePorts.h"
#include "core/NakamaSessionManager.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace forest {

namespace {

// Counts below this are shown as a random number of the room's range.
constexpr int kShownFrom = 11;

// Throws instead of returning null, so a missing manager ends in the catch block of the calling
// coroutine.
NakamaSessionManager& Session() {
    auto* session = NakamaSessionManager::Instance();
    if (!session) throw std::runtime_error("no session manager");
    return *session;
}

// A member as text; nothing when it is missing or empty.
std::optional<std::string> MemberText(const nlohmann::json& reply, const char* name) {
    auto it = reply.find(name);
    if (it == reply.end() || it->is_null()) return std::nullopt;
    // A JSON number 12 becomes the text "12" here, so numbers and texts share the one check in
    // ParseCount.
    std::string text = it->is_string() ? it->get<std::string>() : it->dump();
    if (text.empty()) return std::nullopt;
    return text;
}

int ParseCount(const std::string& text, const char* name) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be a number: "12a" stops before the end and an overflowing value sets
    // ec, and both throw.
    if (ec != std::errc() || ptr != end) {
        throw std::runtime_error(std::string("CountStream: ") + name + " is not a count: " + text);
    }
    return value;
}

void Fail(const char* what, const std::exception& e) {
    engine::log().error("{} failed: {}", what, e.what());
    if (auto* menu = GamePorts::Menu()) {
        menu->HideLoading();
        menu->ShowError();
    }
}

}  // namespace

std::string StreamNakama::RoomText(int shown) {
    return "تعداد افراد آنلاين : " + std::to_string(shown);
}

engine::Task<void> StreamNakama::Count() {
    auto run = RunCount();
    engine::Forget(run);
    return run;
}

engine::Task<void> StreamNakama::RunCount() {
    try {
        auto& session = Session();
        if (!session.IsConnected()) co_await session.AuthenticateAsyncAgain();
        if (!session.Session) throw std::runtime_error("no session");
        auto rpc = co_await session.Client().RpcAsync(*session.Session, "CountStream");
        auto reply = nlohmann::json::parse(rpc.payload);
        if (!reply.is_object()) throw std::runtime_error("CountStream: not an object");
        const std::pair<const char*, int*> fields[] = {{"room1", &room1Count},
                                                       {"room2", &room2Count},
                                                       {"room3", &room3Count},
                                                       {"event", &eventCount}};
        for (const auto& [name, field] : fields) {
            // A missing or empty member leaves the earlier count in place; a malformed one throws
            // and ends the refresh before the labels are written.
            if (auto text = MemberText(reply, name)) *field = ParseCount(*text, name);
        }
        struct Shown {
            const engine::Ref<engine::RtlText>& label;
            int count, min, max;
        };
        const Shown shown[] = {{room1text, room1Count, 20, 39},
                               {room2text, room2Count, 10, 19},
                               {room3text, room3Count, 10, 19}};
        for (const auto& s : shown) {
            // With room1 at 11 the label shows 11; with 10 it shows a random number drawn with the
            // bounds 20 and 40.
            const int value =
                s.count >= kShownFrom ? s.count : engine::Random::Range(s.min, s.max + 1);
            if (s.label) s.label->SetText(RoomText(value));
        }
    } catch (const std::exception& e) {
        Fail("Count", e);
    }
}

engine::Task<void> StreamNakama::Join(const std::string& room) {
    auto run = RunJoin(room);
    engine::Forget(run);
    return run;
}

engine::Task<void> StreamNakama::Leave(const std::string& room) {
    return Join(room);
}

// The room is taken by value, so the coroutine owns its copy after Join has returned to the
// caller.
engine::Task<void> StreamNakama::RunJoin(std::string room) {
    try {
        const std::string payload = nlohmann::json{{"room", room}}.dump();
        auto& session = Session();
        // The login is renewed before the socket is fetched, so the request goes to the socket the
        // session has after that.
        if (!session.IsConnected()) co_await session.AuthenticateAsyncAgain();
        co_await session.SocketNakama()->RpcAsync("joinStream", payload);
    } catch (const std::exception& e) {
        Fail("Join", e);
    }
}

}  // namespace forest
