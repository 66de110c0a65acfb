/*
 * Times a TCP connect on a worker thread and shows the result from a coroutine. Start and
 * CheckPingIp launch StartPing, which runs Echo through std::async, checks its future without
 * blocking, hands the reply to ping for the label and log, and then repeats.
 */
#include "core/CheckPing.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "backend/Client.h"
#include "core/GameSettings.h"
#include "engine/Log.h"
#include "engine/Settings.h"

namespace forest {

PingReply CheckPing::Echo(const std::string& address, int port, int timeoutMs) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        return {};
    // The clock starts after name resolution, so a slow lookup is not part of the result, and
    // timeoutMs does not limit it.
    auto start = std::chrono::steady_clock::now();
    PingReply reply;
    int fd = socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK, found->ai_protocol);
    if (fd >= 0) {
        int rc = connect(fd, found->ai_addr, found->ai_addrlen);
        // A non-blocking connect usually returns -1 with EINPROGRESS. Writability then only means
        // the attempt has ended; SO_ERROR tells success from refusal. On a timeout poll returns 0,
        // rc stays -1 and the reply keeps ok false.
        if (rc != 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            if (poll(&p, 1, timeoutMs) == 1) {
                int err = 0;
                socklen_t len = sizeof err;
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
                rc = err == 0 ? 0 : -1;
            }
        }
        if (rc == 0) {
            reply.ok = true;
            reply.milliseconds =
                static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
        }
        close(fd);
    }
    freeaddrinfo(found);
    return reply;
}

void CheckPing::Start() {
    StartCoroutine(StartPing(address.empty() ? GameSettings::Current().pingAddress : address));
}

void CheckPing::CheckPingIp(const std::string& other) {
    StartCoroutine(StartPing(other));
}

// The target is taken by value because the coroutine outlives the caller's argument. The port is
// read once, so later changes do not reach a running loop.
engine::Routine CheckPing::StartPing(std::string target) {
    const int targetPort =
        port != 0 ? port : engine::Settings::Current().Get(backend::ClientOptions::kPortSetting);
    while (true) {
        auto pending = std::make_shared<std::future<PingReply>>(std::async(
            std::launch::async, [target, targetPort] { return Echo(target, targetPort); }));
        while (pending->wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            co_await engine::WaitForSecondsRealtime(0.05);
        ping(pending->get());
        co_await engine::WaitForSeconds(1.0);
    }
}

void CheckPing::ping(const PingReply& reply) {
    const int ms = reply.ok ? reply.milliseconds : PingReply::kFailedMilliseconds;
    if (auto* label = PingText.TryGet()) label->SetText("PING  " + std::to_string(ms) + "ms");
    engine::log().info("ping {} ms", ms);
}

void CheckPing::OnJoinedLobby() {
    engine::log().info("OnJoinedLobby");
}

}  // namespace forest
