/*
 * Simulates a rewarded-video network from a script: Cache and Show change the state and set
 * timers, and results are queued for a worker thread that calls the listener. Callbacks therefore
 * arrive off the calling thread, in the order they were queued. The ad state has no lock and
 * belongs to the thread that makes the calls and runs the timers; the worker has its own mutexes
 * for the queue and the listener.
 */
#include "platform/AdCacheNetwork.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/Log.h"
#include "engine/Timer.h"

namespace platform {
namespace {

using Delivery = std::function<void(AdCacheListener&)>;

// The SDK's own thread: delivers the callbacks handed to it, in order, to the listener set now.
class Worker {
  public:
    // The thread is joined before the members it uses are destroyed. Run tests stop_ ahead of the
    // queue, so deliveries still waiting are dropped.
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void Push(Delivery d) {
        std::lock_guard lock(mutex_);
        // The thread starts with the first delivery, under the lock, so two pushes cannot both
        // create one.
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        queue_.push_back(std::move(d));
        wake_.notify_all();
    }
    void SetListener(AdCacheListener* listener) {
        // A callback must not set or clear the listener: the worker holds this mutex during the
        // call, and std::mutex is not recursive.
        std::lock_guard lock(listenerMutex_);  // waits for a callback under way
        listener_ = listener;
    }
    void ClearListener(AdCacheListener* listener) {
        std::lock_guard lock(listenerMutex_);
        // Clears only its own registration, so an old listener that signs off late does not remove
        // the one that replaced it.
        if (listener_ == listener) listener_ = nullptr;
    }
    void WaitIdle() {
        std::unique_lock lock(mutex_);
        // An empty queue is not enough, because Run removes an item before delivering it; busy_
        // covers that gap. Calling this from a callback would wait for itself.
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }
    void Clear() {
        {
            std::lock_guard lock(mutex_);
            queue_.clear();
        }
        WaitIdle();
    }

  private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            Delivery d = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            // The queue is unlocked during the call, so a callback or another thread can push
            // meanwhile.
            lock.unlock();
            {
                std::lock_guard l(listenerMutex_);
                if (listener_) d(*listener_);
            }
            lock.lock();
            busy_ = false;
            if (queue_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_, listenerMutex_;
    std::condition_variable wake_, idle_;
    std::deque<Delivery> queue_;
    bool busy_ = false, stop_ = false;
    AdCacheListener* listener_ = nullptr;
    std::thread thread_;
};

struct State {
    AdCacheNetwork::Setup setup;
    AdScript script;
    bool loaded = false, loading = false;
    std::vector<engine::Timer> timers;
};

State& S() {
    static State state;
    return state;
}

Worker& W() {
    static Worker worker;
    return worker;
}

void Later(double delay, std::function<void()> fn) {
    auto& timers = S().timers;
    // Finished timers are dropped here, so the list does not grow; pending ones are kept for Reset
    // to cancel.
    std::erase_if(timers, [](const engine::Timer& t) { return !t.IsPending(); });
    timers.push_back(engine::Timer::After(delay, std::move(fn)));
}

}  // namespace

void AdCacheNetwork::SetTesting(bool on) {
    S().setup.testing = on;
}
void AdCacheNetwork::DisableLocationPermissionCheck() {
    S().setup.locationCheck = false;
}
void AdCacheNetwork::SetChildDirectedTreatment(bool on) {
    S().setup.childDirected = on;
}
void AdCacheNetwork::SetSharedAdsInstanceAcrossActivities(bool on) {
    S().setup.sharedInstance = on;
}
void AdCacheNetwork::SetAutoCache(int adTypes, bool on) {
    if (adTypes & kRewardedVideo) S().setup.autoCache = on;
}
void AdCacheNetwork::SetUseSafeArea(bool on) {
    S().setup.safeArea = on;
}

void AdCacheNetwork::Initialize(const std::string& appKey, int adTypes, bool consent) {
    auto& setup = S().setup;
    ++setup.initializeCalls;
    if (setup.initialized) {
        engine::log().debug("video network 2: already initialised");
        return;
    }
    // An empty key leaves the network uninitialised, and a later call can still succeed. After a
    // success, further calls are counted but change nothing else.
    setup.initialized = !appKey.empty();
    setup.adTypes = adTypes;
    setup.consent = consent;
}

void AdCacheNetwork::SetRewardedVideoCallbacks(AdCacheListener* listener) {
    W().SetListener(listener);
}

void AdCacheNetwork::ClearRewardedVideoCallbacks(AdCacheListener* listener) {
    W().ClearListener(listener);
}

void AdCacheNetwork::Cache(int adTypes) {
    auto& s = S();
    if (!(adTypes & kRewardedVideo) || !s.setup.initialized) return;
    // Counts requests that pass the check above, including those ignored because an ad is loaded
    // or on its way.
    ++s.setup.cacheCalls;
    if (s.loaded || s.loading) return;
    s.loading = true;
    // Copied, so changing the script during the delay does not affect this load. A script with
    // fill set still fails if it names a failure.
    const AdScript script = s.script;
    Later(script.delay, [script] {
        S().loading = false;
        if (script.fill && script.failure.empty()) {
            S().loaded = true;
            W().Push([](AdCacheListener& l) { l.onRewardedVideoLoaded(false); });
        } else {
            W().Push([](AdCacheListener& l) { l.onRewardedVideoFailedToLoad(); });
        }
    });
}

bool AdCacheNetwork::CanShow(int adType) {
    return (adType & kRewardedVideo) && S().setup.initialized && S().loaded;
}

bool AdCacheNetwork::Show(int adType) {
    auto& s = S();
    if (!CanShow(adType)) return false;
    // One load serves one show: the ad is used up even when the script makes the show fail. That
    // failure still returns true and is reported through the callback.
    s.loaded = false;
    ++s.setup.shows;
    const AdScript script = s.script;
    if (!script.showFailure.empty()) {
        W().Push([](AdCacheListener& l) { l.onRewardedVideoShowFailed(); });
        return true;
    }
    if (script.panel) ShowAdPlaceholder(script.showSeconds);
    W().Push([](AdCacheListener& l) { l.onRewardedVideoShown(); });
    Later(script.showSeconds, [script] {
        if (script.earlyClose) {
            W().Push([](AdCacheListener& l) { l.onRewardedVideoClosed(false); });
            return;
        }
        // Both calls share one delivery, so the reward comes before the close and the listener
        // cannot be swapped between them. An early close reports false and gives no reward.
        W().Push([](AdCacheListener& l) {
            l.onRewardedVideoFinished(1, "reward");
            l.onRewardedVideoClosed(true);
        });
    });
    return true;
}

void AdCacheNetwork::ExpireLoaded() {
    if (!S().loaded) return;
    S().loaded = false;
    W().Push([](AdCacheListener& l) { l.onRewardedVideoExpired(); });
}

void AdCacheNetwork::WaitIdle() {
    W().WaitIdle();
}

AdCacheNetwork::Setup AdCacheNetwork::Current() {
    return S().setup;
}

AdScript& AdCacheNetwork::Script() {
    return S().script;
}

void AdCacheNetwork::Reset() {
    // Timers go first, so none can queue a new callback; Clear then drops the queue and waits for
    // a call under way before the listener and state are reset.
    for (auto& t : S().timers) t.Cancel();
    W().Clear();
    W().SetListener(nullptr);
    S() = State{};
}

}  // namespace platform
