/*
 * Adapts the backend's realtime socket to the interface the match layer uses, and wraps the
 * matchmaker queue calls so that a failure comes back as an empty or false result with a log line
 * instead of an exception. A search runs from SearchRequest, which builds the query and
 * properties, to EnterQueueAsync, which yields a ticket; that ticket is what LeaveQueueAsync needs
 * to withdraw. The adapter keeps no state of its own beyond a share of the socket, and its events
 * are the socket's own.
 */
#include "match/MatchmakingManager.h"

#include <exception>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "backend/Socket.h"
#include "engine/Log.h"

namespace forest {

namespace {

class BackendMatchmakingSocket final : public MatchmakingSocket {
  public:
    explicit BackendMatchmakingSocket(std::shared_ptr<backend::Socket> socket)
        : socket_(std::move(socket)) {}

    engine::Task<backend::MatchmakerTicket> AddMatchmakerAsync(
        const MatchmakingParams& p) override {
        return socket_->AddMatchmakerAsync(p.query, p.minUserCount, p.maxUserCount,
                                           p.stringProperties, p.numericProperties);
    }
    engine::Task<void> RemoveMatchmakerAsync(std::string ticket) override {
        return socket_->RemoveMatchmakerAsync(ticket);
    }
    engine::Task<backend::Match> JoinMatchAsync(const backend::MatchmakerMatched& found) override {
        // The token wins when both are present; the match id is used only when the token is empty.
        if (!found.token.empty()) return socket_->JoinMatchByTokenAsync(found.token);
        return socket_->JoinMatchAsync(found.matchId);
    }
    engine::Task<backend::Match> JoinMatchAsync(std::string matchId) override {
        return socket_->JoinMatchAsync(matchId);
    }
    engine::Task<void> SendMatchStateAsync(std::string matchId, std::int64_t opCode,
                                           std::string body) override {
        return socket_->SendMatchStateAsync(matchId, opCode, body);
    }
    engine::Event<const backend::MatchmakerMatched&>& ReceivedMatchmakerMatched() override {
        return socket_->ReceivedMatchmakerMatched;
    }
    engine::Event<const backend::MatchPresenceEvent&>& ReceivedMatchPresence() override {
        return socket_->ReceivedMatchPresence;
    }
    engine::Event<const backend::MatchState&>& ReceivedMatchState() override {
        return socket_->ReceivedMatchState;
    }

  private:
    // Shared ownership keeps the socket alive as long as the adapter, and with it the event
    // objects that the getters return by reference.
    std::shared_ptr<backend::Socket> socket_;
};

// Rethrowing is how the message is read out of the pointer. It must not be null, which holds for
// both callers since they pass what current_exception returned inside a handler.
std::string What(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

std::shared_ptr<MatchmakingSocket> MakeMatchmakingSocket(std::shared_ptr<backend::Socket> socket) {
    // A null socket gives a null adapter, so the `!socket` tests in the queue calls catch it
    // before anything is dereferenced.
    if (!socket) return nullptr;
    return std::make_shared<BackendMatchmakingSocket>(std::move(socket));
}

// The coroutine keeps only the pointer to the params and copies nothing, so the caller's object
// has to live until the matchmaker call has finished.
engine::Task<std::optional<std::string>> MatchmakingManager::EnterQueueAsync(
    std::shared_ptr<MatchmakingSocket> socket, const MatchmakingParams* params) {
    if (!params) {
        engine::log().error("Matchmaking params cannot be null");
        co_return std::nullopt;
    }
    std::exception_ptr error;
    try {
        // Thrown inside the try so that a missing socket takes the same logged path as a refused
        // request.
        if (!socket) throw std::runtime_error("no socket");
        const backend::MatchmakerTicket ticket = co_await socket->AddMatchmakerAsync(*params);
        co_return ticket.ticket;
    } catch (...) {
        error = std::current_exception();
    }
    engine::log().warn("An error has occured while joining the matchmaker: {}", What(error));
    co_return std::nullopt;
}

engine::Task<bool> MatchmakingManager::LeaveQueueAsync(std::shared_ptr<MatchmakingSocket> socket,
                                                       std::string ticket) {
    std::exception_ptr error;
    try {
        if (!socket) throw std::runtime_error("no socket");
        co_await socket->RemoveMatchmakerAsync(ticket);
        co_return true;
    } catch (...) {
        error = std::current_exception();
    }
    engine::log().info("An exception has occured while leaving matchamaker: {}", What(error));
    co_return false;
}

std::string MatchmakingManager::EscapeQueryValue(const std::string& text) {
    static constexpr std::string_view kSpecial = R"(+-=&|><!(){}[]^"~*?:\/ )";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (kSpecial.find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

MatchmakingParams MatchmakingManager::SearchRequest(const std::string& table,
                                                    const std::string& userName,
                                                    const std::string& playfab) {
    MatchmakingParams p;
    // For table "city1" and user "ali-1" this gives `-properties.username:ali\-1
    // +properties.table:city1 +properties.cup:6 `: the minus term rules out the player's own name,
    // and the plus terms are required.
    p.query = "-properties.username:" + EscapeQueryValue(userName) + " +properties.table:" + table +
              " +properties.cup:6 ";
    p.minUserCount = 2;
    p.maxUserCount = 2;
    // Other players' queries are tested against these values, so table and cup must agree with the
    // query above or two equal searches would not find each other. The user name goes in unescaped
    // because it is a value here, not query text.
    p.stringProperties = {
        {"table", table}, {"username", userName}, {"playfab", playfab}, {"skin", "1"}};
    p.numericProperties = {{"cup", 6}};
    return p;
}

}  // namespace forest
