/*
 * Plays a rewarded-ad SDK from a script: a prepare call marks its placement loaded after the
 * scripted delay, and a show call uses that mark up and reports the outcome once the ad's time has
 * run. One State object holds the script, the loaded placements, the call records and the timers.
 * Prepare and show copy the script when called, so a later edit doesn't change an answer under
 * way.
 */
#include "platform/AdPlacementNetwork.h"

#include <set>
#include <utility>

#include "engine/Timer.h"

namespace platform {
namespace {

struct State {
    AdScript script;
    int configured = 0;
    std::vector<std::weak_ptr<AdPlacementNetwork::Listener>> listeners;
    std::set<std::string> loaded;
    std::vector<std::string> prepared, shows;
    std::vector<engine::Timer> timers;
};

State& S() {
    static State state;
    return state;
}

// Keeps the timer so that Reset can cancel the answer; timers that have finished are dropped here,
// or the list would grow with each ad.
void Later(double delay, std::function<void()> fn) {
    auto& timers = S().timers;
    std::erase_if(timers, [](const engine::Timer& t) { return !t.IsPending(); });
    timers.push_back(engine::Timer::After(delay, std::move(fn)));
}

// The locked pointer keeps a listener alive for the length of its own handler, even if the handler
// drops the last other owner.
template <class F>
void Each(F&& f) {
    auto listeners = S().listeners;  // a handler may add a listener
    for (auto& weak : listeners)
        if (auto l = weak.lock()) f(*l);
}

}  // namespace

void AdPlacementNetwork::Configure(const std::string& /*applicationId*/) {
    ++S().configured;
}

void AdPlacementNetwork::AddListener(const std::shared_ptr<Listener>& listener) {
    auto& ls = S().listeners;
    std::erase_if(ls, [](const auto& weak) { return weak.expired(); });
    ls.push_back(listener);
}

void AdPlacementNetwork::PrepareRewardedAd(const std::string& placementId) {
    auto& s = S();
    s.prepared.push_back(placementId);
    const AdScript script = s.script;
    Later(script.delay, [placementId, script] {
        if (!script.fill || !script.failure.empty()) return;  // stays not loaded
        S().loaded.insert(placementId);
        Each([&](Listener& l) {
            if (l.onRewardedLoaded) l.onRewardedLoaded(placementId);
        });
    });
}

bool AdPlacementNetwork::IsLoaded(const std::string& placementId) {
    return S().loaded.count(placementId) > 0;
}

void AdPlacementNetwork::ShowRewardedAd(const std::string& placementId) {
    auto& s = S();
    s.shows.push_back(placementId);
    // The erase both tests for and uses up the ad, so a second show needs a new prepare. Loaded
    // placements are a set: two prepares before a show still give one show.
    if (s.loaded.erase(placementId) == 0) {
        Later(0, [placementId] {
            Each([&](Listener& l) {
                if (l.onError) l.onError(placementId, "ad is not loaded");
            });
        });
        return;
    }
    const AdScript script = s.script;
    if (script.panel && script.showFailure.empty()) ShowAdPlaceholder(script.showSeconds);
    Later(script.showSeconds, [placementId, script] {
        Each([&](Listener& l) {
            if (!script.showFailure.empty()) {
                if (l.onError) l.onError(placementId, script.showFailure);
            } else if (l.onRewardedClosed) {
                // An early close is still a close, not an error: earlyClose = true arrives as
                // isRewarded = false.
                l.onRewardedClosed({placementId, !script.earlyClose});
            }
        });
    });
}

AdScript& AdPlacementNetwork::Script() {
    return S().script;
}

std::vector<std::string> AdPlacementNetwork::Prepared() {
    return S().prepared;
}

std::vector<std::string> AdPlacementNetwork::Shows() {
    return S().shows;
}

int AdPlacementNetwork::Configured() {
    return S().configured;
}

void AdPlacementNetwork::Reset() {
    // Pending answers look up S() when they fire, so they are cancelled first; otherwise one could
    // mark a placement loaded in the fresh state.
    for (auto& t : S().timers) t.Cancel();
    S() = State{};
}

}  // namespace platform
