/*
 * Sends a test RPC on a timer: Loop fires Rpc without waiting for the reply, and RunRpc does the
 * work in a detached task.
 */
#include "core/RpcTest.h"

#include <nlohmann/json.hpp>

#include "backend/Client.h"
#include "core/NakamaSessionManager.h"
#include "engine/Log.h"

namespace forest {

void RpcTest::StartRpc() {
    StartCoroutine(Loop());
}

engine::Routine RpcTest::Loop() {
    for (;;) {
        Rpc();
        co_await engine::WaitForSeconds(0.5);
    }
}

void RpcTest::Rpc() {
    engine::Forget(RunRpc());
}

engine::Task<void> RpcTest::RunRpc() {
    auto* session = NakamaSessionManager::Instance();
    if (!session) throw std::runtime_error("no session manager");
    if (!session->IsConnected()) co_await session->AuthenticateAsyncAgain();
    // Tested after the re-login, which may have ended without a session to dereference.
    if (!session->Session) throw std::runtime_error("no session");
    const std::string payload = nlohmann::json{{"table", "test-table"}}.dump();
    co_await session->Client().RpcAsync(*session->Session, "test", payload);
}

}  // namespace forest
