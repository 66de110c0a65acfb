// The hub's developer operations: the "score" tournament, the RPCs that create and delete it,
// the player search for a fixed name, a connectivity log line and the point-list reader. No
// screen of the game calls them.
#include <charconv>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/Client.h"
#include "core/NakamaSessionManager.h"
#include "engine/Log.h"
#include "engine/Task.h"
#include "engine/Vector2.h"
#include "match/NakamaManager.h"

namespace forest {

namespace {

// Each public operation starts a coroutine from the unnamed namespace and lets its task go, so the
// caller gets no result and reads the outcome in the log. The four tournament coroutines and
// RunRpc first go through Sessions, which yields a session manager with a live session or throws
// inside the coroutine. RunCustomRpc reaches the manager itself, because it has to go on where
// Sessions would stop it. The connectivity line and the point reader need neither server nor
// session.
constexpr const char* kTournament = "score";

// The session manager's client and session; a missing one is the call's failure.
NakamaSessionManager& Sessions(const char* what) {
    // `what` prefixes the error text, so a failed join without a login reads "JoinTournament: no
    // session". Both tests come before the return because the callers dereference `Session`
    // without looking.
    auto* session = NakamaSessionManager::Instance();
    if (!session) throw std::runtime_error(std::string(what) + ": no session manager");
    if (!session->Session) throw std::runtime_error(std::string(what) + ": no session");
    return *session;
}

engine::Task<void> RunListTournaments() {
    auto& s = Sessions("ListTournaments");
    const backend::TournamentList list = co_await s.Client().ListTournamentsAsync(
        *s.Session, 1, 1, std::int64_t{1538147711}, std::int64_t{1638147711}, 100, "");
    (void)list;  // read and not used further
}

engine::Task<void> RunJoinTournament() {
    auto& s = Sessions("JoinTournament");
    co_await s.Client().JoinTournamentAsync(*s.Session, kTournament);
}

engine::Task<void> RunWriteTournamentRecord() {
    auto& s = Sessions("WriteTournamentRecord");
    // Writes score 100 and subscore 0 with empty metadata text.
    co_await s.Client().WriteTournamentRecordAsync(*s.Session, kTournament, 100, 0, "",
                                                   std::nullopt);
}

engine::Task<void> RunListTournamentRecords() {
    auto& s = Sessions("ListTournamentRecords");
    const backend::LeaderboardRecordList list = co_await s.Client().ListTournamentRecordsAsync(
        *s.Session, kTournament, {}, std::int64_t{100}, 1, "");
    std::string text;
    // The separator goes in front of each record but the first, so two records read "id1 ann 5,
    // id2 bob 3", and an empty list logs "score records: []".
    for (const auto& r : list.records) {
        if (!text.empty()) text += ", ";
        text += r.ownerId + " " + r.username + " " + std::to_string(r.score);
    }
    engine::log().info("{} records: [{}]", kTournament, text);
}

// `payload` is taken by value, so the coroutine owns the text while it waits for the reply. `id`
// stays a bare pointer, which suits the string literals passed here; a temporary's characters
// could be gone by the time the call resumes.
engine::Task<void> RunRpc(const char* id, std::string payload) {
    auto& s = Sessions(id);
    const backend::Rpc reply = co_await s.Client().RpcAsync(*s.Session, id, payload);
    engine::log().info("Retrieved tornoment info: {}", reply.payload);
}

engine::Task<void> RunCustomRpc() {
    auto* session = NakamaSessionManager::Instance();
    if (!session) co_return;
    // A lapsed session is renewed first, and neither the answer nor an exception of that login
    // stops the search.
    if (!session->IsConnected()) {
        try {
            co_await session->AuthenticateAsyncAgain();  // the search goes out whatever it gave
        } catch (const std::exception&) {
        }
    }
    nlohmann::json query = nlohmann::json::object();
    query["Name"] = std::string("گل رز");
    const std::string payload = query.dump();
    try {
        const nlohmann::json found = co_await session->RpcJson("sql", payload);
        engine::log().info("{}", found.dump());
    } catch (const std::exception&) {
        // Dropped without a line.
    }
}

// A number in the C locale's form, the whole text; none for anything else.
std::optional<float> Number(std::string_view text) {
    // std::from_chars takes a leading minus but no leading plus, so the plus is removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // Testing `ptr` against the end refuses trailing text: "1.5" gives 1.5, while "1.5x" stops at
    // the x and gives none.
    if (error != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return static_cast<float>(value);
}

// The parts are views into `text`, so they are valid just as long as the caller's string. There is
// one part more than there are separators: "a||b" gives "a", "" and "b", and an empty text gives
// one empty part.
std::vector<std::string_view> Split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t next = text.find(at, from);
        // Without a further separator `next` is npos, which substr reads as "up to the end";
        // subtracting `from` would be pointless there.
        parts.push_back(text.substr(from, next == std::string_view::npos ? next : next - from));
        if (next == std::string_view::npos) return parts;
        from = next + 1;
    }
}

}  // namespace

const char* const NakamaManager::kCreateTournamentPayload =
    R"({"id":"score","sort_order":"desc","operator":"best","operator":"best","duration":86400,)"
    R"("reset ":"0 12 * * *","title":"score","description":"score table ","category":1,)"
    R"("start_time":0,"end_time":0,"max_num_score":3,"join_required":true})";

void NakamaManager::ListTournaments() {
    engine::Forget(RunListTournaments());
}

void NakamaManager::JoinTournament() {
    engine::Forget(RunJoinTournament());
}

void NakamaManager::WriteTournamentRecord() {
    engine::Forget(RunWriteTournamentRecord());
}

void NakamaManager::ListTournamentRecords() {
    engine::Forget(RunListTournamentRecords());
}

void NakamaManager::CreateTournament() {
    engine::Forget(RunRpc("clientrpc.create_tournament", kCreateTournamentPayload));
}

void NakamaManager::DeleteTournament() {
    // The payload is built through the JSON library and comes out as {"tournament_id":"score"}.
    engine::Forget(RunRpc("clientrpc.delete_tournament",
                          nlohmann::json{{"tournament_id", kTournament}}.dump()));
}

void NakamaManager::castumRPC() {
    engine::Forget(RunCustomRpc());
}

void NakamaManager::MyListener(bool isInternetAvailable) {
    engine::log().info(isInternetAvailable ? "Internet is Available" : "Internet is not Available");
}

std::vector<engine::Vector2> NakamaManager::DeserializeVector3Array(const std::string& aData) {
    std::vector<engine::Vector2> points;
    // The views from Split point into `aData`, which outlives the loop. An empty text still holds
    // one entry, so it yields one point.
    for (const std::string_view entry : Split(aData, '|')) {
        engine::Vector2 point;
        const auto parts = Split(entry, ' ');
        // Two spaces in a row make an empty third part, so "1  2" fails this test and keeps the
        // default point.
        if (parts.size() == 2) {
            const auto x = Number(parts[0]);
            const auto y = Number(parts[1]);
            if (x && y) point = {*x, *y};
        }
        // The point is added even when the entry was unreadable, which keeps indices aligned with
        // the entries: "1 2|x|3 4" gives three points, the last still at index 2.
        points.push_back(point);
    }
    return points;
}

}  // namespace forest
