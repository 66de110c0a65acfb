#pragma once
// Small loopback servers for the backend tests: an HTTP listener that records every request and
// answers from a handler, and a WebSocket listener that records every text frame and answers
// with scripted frames. Both run on their own threads and bind 127.0.0.1 on an ephemeral port.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/MainThread.h"
#include "engine/Task.h"

namespace backendtest {

struct CapturedRequest {
    std::string method, path, query, authorization, contentType, body;
};

struct CannedResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body = "{}";
};

class HttpRecorder {
  public:
    using Handler = std::function<CannedResponse(const CapturedRequest&)>;
    explicit HttpRecorder(Handler handler);
    ~HttpRecorder();
    std::uint16_t Port() const;
    std::vector<CapturedRequest> Requests() const;
    std::size_t Connections() const;
    void SetHandler(Handler handler);

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

class ScriptedWsServer {
  public:
    // Called on the server thread for every text frame; returns the frames to send back.
    using Script = std::function<std::vector<std::string>(const std::string& frame)>;
    ScriptedWsServer();
    ~ScriptedWsServer();
    std::uint16_t Port() const;
    void SetScript(Script script);
    // Sends a text frame to every open connection.
    void Push(const std::string& text);
    // Drops every open connection without a close frame.
    void Drop();
    std::vector<std::string> Frames() const;
    std::string LastTarget() const;
    bool WaitForFrames(std::size_t count, std::chrono::milliseconds timeout) const;
    std::size_t Connections() const;

    struct Impl;

  private:
    std::shared_ptr<Impl> impl_;
};

// Waits, in real time, for a task to complete while running the main-thread queue.
template <class T>
bool WaitFor(const engine::Task<T>& task,
             std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!task.IsCompleted()) {
        engine::MainThread::Drain();
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::MainThread::WaitForWork(std::chrono::milliseconds(5));
    }
    engine::MainThread::Drain();
    return true;
}

// Waits for the task and returns its result; rethrows its failure. Throws on time-out.
template <class T>
T Await(const engine::Task<T>& task, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    if (!WaitFor(task, timeout)) throw std::runtime_error("task did not complete in time");
    return task.Result();
}

// Real-time wait for a condition, for events raised on the IO thread.
bool Eventually(const std::function<bool()>& pred,
                std::chrono::milliseconds timeout = std::chrono::seconds(10));

// The failure a task ended with, as type E; fails the test when it ended otherwise.
template <class E, class T>
E FailureOf(const engine::Task<T>& task) {
    if (!WaitFor(task)) throw std::runtime_error("task did not complete in time");
    try {
        task.Result();
    } catch (const E& e) {
        return e;
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("task failed with another error: ") + e.what());
    }
    throw std::runtime_error("task succeeded");
}

}  // namespace backendtest
