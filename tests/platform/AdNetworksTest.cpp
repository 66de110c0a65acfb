// The ad-network stand-ins as the video code relies on them: the second network calls back on
// a thread of its own, in order, to the listener set last; the first and third answer on the
// main thread on game time, as scripted.
#include "platform/AdCacheNetwork.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/GameObject.h"
#include "platform/AdPlacementNetwork.h"
#include "platform/AdZoneNetwork.h"
#include "testkit/Harness.h"

namespace platform {
namespace {

// Writes down each callback with the thread it came on; the two lists grow together, so equal
// indexes belong to the same call. The callbacks' arguments are dropped.
struct Recorder final : AdCacheListener {
    std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    void Add(const char* call) {
        // The network calls from its own thread, so both lists change under the lock. The tests
        // read them without it, after Run has waited for the network to go idle.
        std::lock_guard lock(mutex);
        calls.emplace_back(call);
        threads.push_back(std::this_thread::get_id());
    }
    void onRewardedVideoLoaded(bool) override { Add("loaded"); }
    void onRewardedVideoFailedToLoad() override { Add("failedToLoad"); }
    void onRewardedVideoShowFailed() override { Add("showFailed"); }
    void onRewardedVideoShown() override { Add("shown"); }
    void onRewardedVideoFinished(double, const std::string&) override { Add("finished"); }
    void onRewardedVideoClosed(bool) override { Add("closed"); }
    void onRewardedVideoExpired() override { Add("expired"); }
    void onRewardedVideoClicked() override { Add("clicked"); }
};

// The networks keep static state, so it is reset on both sides of a test. The script set here
// answers a request after 0.5 s and shows an ad for 1 s, with no panel; that is why the tests run
// 0.6 s for an answer and 1.1 s for a show.
struct Networks {
    testkit::Harness h{0.02};
    Networks() {
        AdCacheNetwork::Reset();
        AdZoneNetwork::Reset();
        AdPlacementNetwork::Reset();
        for (auto* s :
             {&AdCacheNetwork::Script(), &AdZoneNetwork::Script(), &AdPlacementNetwork::Script()}) {
            s->panel = false;
            s->delay = 0.5;
            s->showSeconds = 1;
        }
    }
    ~Networks() {
        AdCacheNetwork::Reset();
        AdZoneNetwork::Reset();
        AdPlacementNetwork::Reset();
    }
    // Game time goes first, since it makes the answers due; WaitIdle then lets the second
    // network's thread finish delivering them. Run(0) is used just to wait for calls already on
    // their way.
    void Run(double seconds) {
        h.RunFor(seconds);
        AdCacheNetwork::WaitIdle();
    }
};

TEST(AdCacheNetwork, CallsBackInOrderOnItsOwnThreadToTheListenerSetLast) {
    Networks n;
    Recorder old, current;
    AdCacheNetwork::Initialize("key", AdCacheNetwork::kRewardedVideo, false);
    AdCacheNetwork::SetRewardedVideoCallbacks(&old);
    AdCacheNetwork::SetRewardedVideoCallbacks(&current);
    AdCacheNetwork::ClearRewardedVideoCallbacks(&old);  // a newer listener stays
    // Nothing has been cached yet, so there is no ad to show.
    EXPECT_FALSE(AdCacheNetwork::CanShow(AdCacheNetwork::kRewardedVideo));
    AdCacheNetwork::Cache(AdCacheNetwork::kRewardedVideo);
    n.Run(0.6);
    ASSERT_TRUE(AdCacheNetwork::Show(AdCacheNetwork::kRewardedVideo));
    EXPECT_FALSE(AdCacheNetwork::Show(AdCacheNetwork::kRewardedVideo));  // used up
    n.Run(1.1);
    EXPECT_TRUE(old.calls.empty());
    EXPECT_EQ(current.calls, (std::vector<std::string>{"loaded", "shown", "finished", "closed"}));
    // Compared with the test's own thread: not one of the callbacks may have come on it.
    for (auto id : current.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(AdCacheNetwork, ScriptedFailuresAndExpiry) {
    Networks n;
    Recorder r;
    AdCacheNetwork::Cache(AdCacheNetwork::kRewardedVideo);  // before initialise: ignored
    AdCacheNetwork::Initialize("key", AdCacheNetwork::kRewardedVideo, false);
    AdCacheNetwork::SetRewardedVideoCallbacks(&r);
    // With fill off, the next request is answered by a failure. The switch is turned back only
    // after Run has let that answer through, so the change can't affect it.
    AdCacheNetwork::Script().fill = false;
    AdCacheNetwork::Cache(AdCacheNetwork::kRewardedVideo);
    n.Run(0.6);
    AdCacheNetwork::Script().fill = true;
    AdCacheNetwork::Cache(AdCacheNetwork::kRewardedVideo);
    n.Run(0.6);
    AdCacheNetwork::ExpireLoaded();
    n.Run(0);
    // An expired ad can't be shown; another Cache is needed before the next Show.
    EXPECT_FALSE(AdCacheNetwork::CanShow(AdCacheNetwork::kRewardedVideo));
    AdCacheNetwork::Cache(AdCacheNetwork::kRewardedVideo);
    n.Run(0.6);
    // An ad closed early reports "shown" and "closed" with no "finished" between them, so a
    // listener must not take the closing as a full view.
    AdCacheNetwork::Script().earlyClose = true;
    AdCacheNetwork::Show(AdCacheNetwork::kRewardedVideo);
    n.Run(1.1);
    // The request made before initialising leaves no entry: the list starts with the failure of
    // the second one.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"failedToLoad", "loaded", "expired", "loaded",
                                                 "shown", "closed"}));
    // The recorder is declared after the networks and so destroyed first; it is taken off here so
    // the network doesn't keep a pointer to it.
    AdCacheNetwork::SetRewardedVideoCallbacks(nullptr);
}

TEST(AdZoneNetwork, AnswersOnGameTimeAndShowsOnlyAZoneItAnswered) {
    Networks n;
    std::vector<std::string> events;
    // The callbacks are filled by position: opened, closed, rewarded, error. Swapping two would
    // still compile, as all four take one string.
    const AdZoneNetwork::ShowCallbacks show{
        [&](const std::string& z) { events.push_back("opened " + z); },
        [&](const std::string& z) { events.push_back("closed " + z); },
        [&](const std::string& z) { events.push_back("rewarded " + z); },
        [&](const std::string& m) { events.push_back("show error " + m); }};
    const AdZoneNetwork::RequestCallbacks request{
        [&](const std::string& z) { events.push_back("response " + z); },
        [&](const std::string& m) { events.push_back("error " + m); }};
    AdZoneNetwork::RequestRewardedAd("z1", request);  // not initialised
    n.Run(0.6);
    AdZoneNetwork::Initialize("key");
    AdZoneNetwork::ShowAd("z1", show);  // nothing answered for it
    AdZoneNetwork::RequestRewardedAd("z1", request);
    n.Run(0.4);
    // Only 0.4 s of the 0.5 s delay have passed, so the two events are the errors: the request
    // before initialising and the show without an answer.
    EXPECT_EQ(events.size(), 2u);  // the response is not due yet
    n.Run(0.2);
    AdZoneNetwork::ShowAd("z1", show);
    n.Run(1.1);
    // The reward comes before the closing, so code that pays out on "closed" can rely on having
    // seen "rewarded".
    EXPECT_EQ(events,
              (std::vector<std::string>{"error not initialised", "show error no ad ready",
                                        "response z1", "opened z1", "rewarded z1", "closed z1"}));
}

// A play run keeps the default script: the ad runs 3 s behind a placeholder panel, then pays.
TEST(AdZoneNetwork, ByDefaultAnAdRunsBehindAPlaceholderPanelThenPays) {
    Networks n;
    // Puts back the default script, which the Networks constructor had changed to a short show
    // without a panel.
    AdZoneNetwork::Script() = AdScript{};
    bool answered = false, rewarded = false;
    AdZoneNetwork::Initialize("key");
    AdZoneNetwork::RequestRewardedAd("z", {[&](const std::string&) { answered = true; }, {}});
    n.Run(0.6);
    ASSERT_TRUE(answered);
    // Only the third callback, the reward, is given; the others are left empty.
    AdZoneNetwork::ShowAd("z", {{}, {}, [&](const std::string&) { rewarded = true; }, {}});
    n.Run(0.1);
    EXPECT_NE(engine::GameObject::Find("AdPlaceholder"), nullptr);
    // With the 0.1 s before it this makes 2.9 s, just short of the 3 s show; the next 0.2 s go
    // past its end.
    n.Run(2.8);
    EXPECT_FALSE(rewarded);
    n.Run(0.2);
    EXPECT_TRUE(rewarded);
    EXPECT_EQ(engine::GameObject::Find("AdPlaceholder"), nullptr);
}

TEST(AdPlacementNetwork, ListenersAreHeldWeaklyAndAPlacementShowsOnce) {
    Networks n;
    std::vector<std::string> events;
    auto listener = std::make_shared<AdPlacementNetwork::Listener>();
    listener->onError = [&](const std::string& p, const std::string&) {
        events.push_back("error " + p);
    };
    listener->onRewardedLoaded = [&](const std::string& p) { events.push_back("loaded " + p); };
    // This network reports the end of an ad in one callback, and isRewarded tells whether it pays.
    listener->onRewardedClosed = [&](const AdPlacementNetwork::Reward& r) {
        events.push_back(std::string(r.isRewarded ? "rewarded " : "closed ") + r.placementId);
    };
    {
        // The only shared pointer to this listener ends with the block. Since the network doesn't
        // keep it alive, its "dropped" must not appear, and whoever registers a listener has to
        // hold on to it.
        auto dropped = std::make_shared<AdPlacementNetwork::Listener>();
        dropped->onRewardedLoaded = [&](const std::string&) { events.push_back("dropped"); };
        AdPlacementNetwork::AddListener(dropped);
    }
    AdPlacementNetwork::AddListener(listener);
    AdPlacementNetwork::PrepareRewardedAd("p1");
    n.Run(0.6);
    ASSERT_TRUE(AdPlacementNetwork::IsLoaded("p1"));
    AdPlacementNetwork::ShowRewardedAd("p1");
    // The placement counts as used as soon as the show starts, not when the ad closes.
    EXPECT_FALSE(AdPlacementNetwork::IsLoaded("p1"));
    AdPlacementNetwork::ShowRewardedAd("p1");
    n.Run(1.1);
    // The second show fails while the first ad is still running, so its error is listed ahead of
    // the reward.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded p1", "error p1", "rewarded p1"}));
}

}  // namespace
}  // namespace platform
