/*
 * Lets a test observe the engine from three sides: the order of its hook calls, code run inside a
 * hook, and the text it logs. Recorder and Scripted are added to game objects as ordinary
 * behaviours and act only when the engine calls them. LogCapture installs a CaptureSink when
 * constructed and takes it out when destroyed, so it must be created before the code whose
 * messages matter.
 */
#pragma once
// Shared fixtures of the engine runtime tests: a behaviour that records its hooks, and a log
// capture.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <spdlog/sinks/base_sink.h>

#include "engine/Behaviour.h"
#include "engine/Log.h"

namespace enginetest {

using Journal = std::vector<std::string>;

// Appends "<object name>.<Hook>" to a journal for every hook the engine calls.
class Recorder : public engine::Behaviour {
  public:
    // Pass false for recordFrames to keep Update and FixedUpdate out of the journal when many
    // frames run. The journal is not owned and must outlive the behaviour, whose OnDestroy still
    // writes to it.
    explicit Recorder(Journal* journal, bool recordFrames = true)
        : journal_(journal), recordFrames_(recordFrames) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        if (recordFrames_) Note("FixedUpdate");
    }
    void Update() override {
        if (recordFrames_) Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

  private:
    void Note(const char* hook) { journal_->push_back(name() + "." + hook); }
    Journal* journal_;
    bool recordFrames_;
};

// A behaviour whose hooks are set by the test.
class Scripted : public engine::Behaviour {
  public:
    using Hook = std::function<void(Scripted&)>;
    // Hooks left empty are skipped, so a test sets only the ones it needs.
    Hook awake, onEnable, start, update, fixedUpdate, onDisable, onDestroy;

    void Awake() override { Run(awake); }
    void OnEnable() override { Run(onEnable); }
    void Start() override { Run(start); }
    void Update() override { Run(update); }
    void FixedUpdate() override { Run(fixedUpdate); }
    void OnDisable() override { Run(onDisable); }
    void OnDestroy() override { Run(onDestroy); }

  private:
    void Run(Hook& hook) {
        if (hook) hook(*this);
    }
};

// The base class takes mutex_ around each message, so lines may arrive from several threads.
class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
  public:
    std::vector<std::string> Lines() {
        // Returns a copy made under the lock; a reference could change while the caller reads it.
        std::lock_guard lock(mutex_);
        return lines_;
    }
    bool Contains(const std::string& text) {
        // Takes no lock itself, because Lines() does and std::mutex cannot be locked twice by one
        // thread.
        for (const auto& line : Lines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is only a view of the message text, so it is copied.
        lines_.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}

  private:
    std::vector<std::string> lines_;
};

// Routes the engine log into memory for the lifetime of the object.
class LogCapture {
  public:
    LogCapture() : sink_(std::make_shared<CaptureSink>()) { engine::SetLogSink(sink_); }
    ~LogCapture() { engine::SetLogSink(nullptr); }
    CaptureSink& sink() { return *sink_; }
    bool Contains(const std::string& text) { return sink_->Contains(text); }

  private:
    std::shared_ptr<CaptureSink> sink_;
};

}  // namespace enginetest
