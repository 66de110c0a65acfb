/*
 * Reports tutorial progress through the signed-in session, turning failures into log lines for
 * callers that do not wait.
 */
#include "offline/TutorialServer.h"

#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/NakamaSessionManager.h"
#include "engine/Log.h"

namespace forest {

engine::Task<void> SessionTutorialServer::TutorialSet(std::string status) {
    auto* session = NakamaSessionManager::Instance();
    if (!session) throw std::runtime_error("no session manager");
    if (!session->IsConnected()) co_await session->AuthenticateAsyncAgain();
    // Checked after the renewed sign-in, which may end without a session; the dereference below
    // needs one.
    if (!session->Session) throw std::runtime_error("no session");
    const std::string payload = nlohmann::json{{"status", status}}.dump();
    co_await session->Client().RpcAsync(*session->Session, "TutorialSet", payload);
}

engine::Task<void> SendTutorialSet(TutorialServer* server, std::string status) {
    // Lives in the coroutine's frame, so it outlasts the wait below. A server passed in must do so
    // too.
    SessionTutorialServer fallback;
    TutorialServer& s = server ? *server : fallback;
    try {
        co_await s.TutorialSet(status);
    } catch (const std::exception& e) {
        engine::log().error("TutorialSet \"{}\" failed: {}", status, e.what());
    }
}

}  // namespace forest
