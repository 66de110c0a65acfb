/*
 * Answers ad requests and shows per zone from a script, through callbacks passed with each call. A
 * successful request puts its zone in the ready set, and a show takes it out again. Every answer
 * goes through Later, whose timers are kept in the shared State so that Reset can cancel them.
 */
#include "platform/AdZoneNetwork.h"

#include <set>
#include <utility>

#include "engine/Log.h"
#include "engine/Timer.h"

namespace platform {
namespace {

struct State {
    AdScript script;
    bool initialized = false;
    std::set<std::string> ready;  // zones with a response not shown yet
    std::vector<std::string> requests, shows;
    std::vector<engine::Timer> timers;
};

State& S() {
    static State state;
    return state;
}

void Later(double delay, std::function<void()> fn) {
    auto& timers = S().timers;
    std::erase_if(timers, [](const engine::Timer& t) { return !t.IsPending(); });
    timers.push_back(engine::Timer::After(delay, std::move(fn)));
}

}  // namespace

void AdZoneNetwork::Initialize(const std::string& key) {
    // An empty key leaves the network uninitialised, and also switches it off again after an
    // earlier valid key.
    S().initialized = !key.empty();
}

bool AdZoneNetwork::Initialized() {
    return S().initialized;
}

void AdZoneNetwork::RequestRewardedAd(const std::string& zoneId, RequestCallbacks callbacks) {
    auto& s = S();
    s.requests.push_back(zoneId);
    const AdScript script = s.script;
    Later(script.delay, [zoneId, script, callbacks = std::move(callbacks)] {
        // Checked when the answer is due, not when the request is made: with a delay of 0.5, a
        // request at 0 still succeeds if Initialize comes at 0.3. The script, in contrast, is the
        // one copied at the request.
        if (!S().initialized) {
            if (callbacks.onError) callbacks.onError("not initialised");
        } else if (!script.failure.empty()) {
            if (callbacks.onError) callbacks.onError(script.failure);
        } else if (!script.fill) {
            if (callbacks.onError) callbacks.onError("no ad available");
        } else {
            S().ready.insert(zoneId);
            if (callbacks.onResponse) callbacks.onResponse(zoneId);
        }
    });
}

void AdZoneNetwork::ShowAd(const std::string& zoneId, ShowCallbacks callbacks) {
    auto& s = S();
    s.shows.push_back(zoneId);
    // Removing the zone is also the test for a ready ad. Two responses for one zone leave a single
    // entry, so they allow one show.
    if (s.ready.erase(zoneId) == 0) {
        Later(0, [callbacks = std::move(callbacks)] {
            if (callbacks.onError) callbacks.onError("no ad ready");
        });
        return;
    }
    const AdScript script = s.script;
    if (script.panel && script.showFailure.empty()) ShowAdPlaceholder(script.showSeconds);
    Later(0, [zoneId, callbacks] {
        if (callbacks.onOpened) callbacks.onOpened(zoneId);
    });
    // With showSeconds = 3 the reward and then the close arrive at 3, in that order; an early
    // close sends the close alone. A scripted failure replaces both with the error, at the same
    // moment.
    Later(script.showSeconds, [zoneId, script, callbacks] {
        if (!script.showFailure.empty()) {
            if (callbacks.onError) callbacks.onError(script.showFailure);
            return;
        }
        if (!script.earlyClose && callbacks.onRewarded) callbacks.onRewarded(zoneId);
        if (callbacks.onClosed) callbacks.onClosed(zoneId);
    });
}

AdScript& AdZoneNetwork::Script() {
    return S().script;
}

std::vector<std::string> AdZoneNetwork::Requests() {
    return S().requests;
}

std::vector<std::string> AdZoneNetwork::Shows() {
    return S().shows;
}

void AdZoneNetwork::Reset() {
    // Cancelled before the state is replaced, so no old answer can add a zone to the new ready
    // set.
    for (auto& t : S().timers) t.Cancel();
    S() = State{};
}

}  // namespace platform
