// The attribution start-up and what the ad code logs: the configuration from the settings with
// the scene's log level, and no key, id, token or secret in the log of a whole rewarded video.
#include "items/MyAdTrace.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include <spdlog/sinks/base_sink.h>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "items/Gift.h"
#include "items/VideoFixture.h"
#include "platform/AdAttribution.h"

namespace forest {
namespace {

using namespace videotest;
using platform::AdAttribution;
using platform::AttributionLogLevel;

// base_sink calls sink_it_ with its mutex held, so the vector needs no lock of its own while
// logging. Lines are kept as the bare payload, without time or level, which is what lets a whole
// line be compared below.
struct Lines final : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::string> lines;
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is a view that is valid during this call, so the text has to be copied.
        lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

// The log test searches for fragments of these values, so a change here has to be made there too,
// or that search would pass without testing anything.
constexpr const char* kSettings = R"({
    "attribution.appToken": "tok9ab8cd7ef6",
    "attribution.secretId": 41, "attribution.secret1": 918273645,
    "attribution.secret2": 564738291, "attribution.secret3": 102938475,
    "attribution.secret4": 675849302,
    "ads.network1.key": "secretkeysecretkeysecretkeysecretkeysecretkeysecretkeysecretkeysecretk",
    "ads.network1.zones": "a1a1a1a1a1a1a1a1a1a1a1a0,a1a1a1a1a1a1a1a1a1a1a1a1,a1a1a1a1a1a1a1a1a1a1a1a2,a1a1a1a1a1a1a1a1a1a1a1a3,a1a1a1a1a1a1a1a1a1a1a1a4,a1a1a1a1a1a1a1a1a1a1a1a5,a1a1a1a1a1a1a1a1a1a1a1a6",
    "ads.network2.key": "b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2",
    "ads.network3.appId": "c3c3c3c3-c3c3-c3c3-c3c3-c3c3c3c3c3c3"
})";

// saved is initialised before the constructor body runs, so it holds the earlier settings, which
// the destructor puts back even when an ASSERT leaves the test early.
struct ScopedSettings {
    engine::Settings saved = engine::Settings::Current();
    ScopedSettings() { engine::Settings::SetCurrent(engine::Settings::FromJson(kSettings)); }
    ~ScopedSettings() { engine::Settings::SetCurrent(saved); }
};

TEST(MyAdTrace, StartsTheSdkFromTheSettingsWithTheScenesLogLevel) {
    struct Case {
        AttributionLogLevel scene;
        bool suppressFlag;
    } cases[] = {{AttributionLogLevel::Info, false},
                 {AttributionLogLevel::Suppress, true},
                 {AttributionLogLevel::Verbose, false},
                 {AttributionLogLevel::Error, false}};
    for (const auto& c : cases) {
        testkit::Harness h;
        ScopedSettings settings;
        // The started configuration is static state; clearing it means that Started() below cannot
        // answer with an earlier one.
        AdAttribution::Reset();
        auto* trace = engine::GameObject::Create("adTrace")->AddComponent<MyAdTrace>();
        // The level has to be set before the frame is run, as that is when the component starts
        // the SDK.
        trace->logLevel = c.scene;
        h.RunFrame();
        const auto started = AdAttribution::Started();
        ASSERT_TRUE(started.has_value());
        EXPECT_EQ(started->logLevel, c.scene);
        EXPECT_EQ(started->allowSuppressLogLevel, c.suppressFlag);
        EXPECT_EQ(started->appToken, "tok9ab8cd7ef6");
        EXPECT_EQ(started->environment, platform::AttributionEnvironment::Production);
        ASSERT_TRUE(started->appSecret.has_value());
        EXPECT_EQ(started->appSecret->secretId, 41);
        EXPECT_EQ(started->appSecret->info1, 918273645);
        EXPECT_EQ(started->appSecret->info4, 675849302);
        EXPECT_TRUE(started->launchDeferredDeeplink && started->sendInstalledApps);
        EXPECT_TRUE(started->onAttributionChanged && started->onEventSuccess &&
                    started->onEventFailure && started->onSessionSuccess &&
                    started->onSessionFailure && started->onDeferredDeeplink);
        AdAttribution::Reset();
    }
}

TEST(MyAdTrace, NoKeyIdTokenOrSecretReachesTheLog) {
    auto sink = std::make_shared<Lines>();
    const auto level = engine::log().level();
    {
        // Declared before the world, so the keys are in place while it is built and are taken back
        // after it is gone.
        ScopedSettings settings;
        VideoWorld w;
        engine::log().set_level(spdlog::level::trace);
        engine::SetLogSink(sink);
        auto* trace = engine::GameObject::Create("adTrace")->AddComponent<MyAdTrace>();
        trace->logLevel = AttributionLogLevel::Verbose;
        engine::GameObject::Create("gift")->AddComponent<Gift>();
        w.Configure(Ranks(1, 2, 3, 3));
        w.Tap(0);
        w.h.RunFor(2.0);  // response, opened, rewarded, closed
        // The second tap takes the failing path, so that its messages are searched as well.
        AdZoneNetwork::Script().failure = "no fill";
        w.Tap(1);
        w.h.RunFor(1.0);
        engine::SetLogSink(nullptr);
        engine::log().set_level(level);
        AdAttribution::Reset();
    }
    // An empty log would pass the search below, so there must be lines, and sawReward shows that
    // the video got as far as its reward.
    ASSERT_FALSE(sink->lines.empty());
    bool sawReward = false;
    for (const auto& line : sink->lines) {
        sawReward |= line == "onReward slot 0";
        // These are fragments rather than whole values, so that a shortened key is caught too.
        for (const char* secret : {"tok9ab8cd7ef6", "918273645", "675849302", "secretkey",
                                   "a1a1a1a1a1a1", "b2b2b2b2", "c3c3c3c3"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    EXPECT_TRUE(sawReward);
}

}  // namespace
}  // namespace forest
