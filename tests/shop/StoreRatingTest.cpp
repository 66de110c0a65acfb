// The rating prompt's operations on the store listener: by store edition, what is logged, stored
// and asked of the rating plug-in, and the plug-in's answers.
#include "shop/StoreIABEventListener.h"

#include <gtest/gtest.h>

#include <spdlog/sinks/ostream_sink.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "platform/Analytics.h"
#include "platform/StoreRating.h"
#include "testkit/Harness.h"
#include "ui/MenuManager.h"

namespace forest {
namespace {

using engine::GameObject;
using Request = platform::StoreRating::Request;

// Scene for one store edition. The constructor swaps in the test settings, empties the analytics
// log and the rating plug-in's state and sets the static edition before it creates the menu and
// the listener. The destructor undoes what would outlive the scene. The harness is the first
// member, so it is built before the settings are read and destroyed after they are put back.
struct Store {
    testkit::Harness h;
    engine::Settings saved = engine::Settings::Current();
    StoreIABEventListener* listener = nullptr;
    MenuManager* menu = nullptr;

    explicit Store(MarketInApp edition) {
        engine::Settings s = saved;
        // This id is the second half of each expected rating request. The change is made on a
        // copy, so the untouched settings stay in saved for the destructor.
        s.Set(GameSettings::kPackageIdSetting, "com.forest.test");
        engine::Settings::SetCurrent(s);
        platform::Analytics::Clear();
        platform::StoreRating::Reset();
        StoreIABEventListener::_marketInApp = edition;
        menu = GameObject::Create("menu")->AddComponent<MenuManager>();
        menu->loadingInMenu = GameObject::Create("loading");
        listener = GameObject::Create("store")->AddComponent<StoreIABEventListener>();
        listener->rateLowObj = GameObject::Create("feedback");
        // Hidden at the start, so that a visible feedback object after a call can only come from
        // that call.
        listener->rateLowObj->SetActive(false);
    }
    ~Store() {
        // The edition is a static member and would carry over into the next test, so it goes back
        // to one fixed value.
        StoreIABEventListener::_marketInApp = MarketInApp::CafeBazaar;
        platform::StoreRating::Reset();
        engine::Settings::SetCurrent(saved);
    }
};

TEST(StoreRatingTest, RateOpensTheEditionsRatingPageAndRateLowTheFeedback) {
    struct Case {
        MarketInApp edition;
        std::vector<Request> requests;  // of Rate
    };
    const Case cases[] = {
        {MarketInApp::CafeBazaar, {{"bazaar", "com.forest.test"}}},
        {MarketInApp::GooglePlay, {{"googleplay", "com.forest.test"}}},
        {MarketInApp::Myket, {{"myket", "com.forest.test"}}},
        {MarketInApp::IranApps, {{"iranapps", "com.forest.test"}}},
        {MarketInApp::Bazinama, {{"bazinama", "com.forest.test"}}},
        // No rating page, yet the player counts as having rated.
        {MarketInApp::ZarinPal, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(StoreIABEventListener::MarketName(c.edition));
        {
            // The inner block destroys this scene before the second one is built. Were both alive,
            // this destructor would run late and end with the edition and settings changed behind
            // the other scene.
            Store s(c.edition);
            s.listener->Rate(5);
            EXPECT_EQ(platform::Analytics::Events(), std::vector<std::string>{"rate:5"});
            // Rate(5) and RateLow(2) both leave 4 here, so the stored number marks that the player
            // has rated and is not the number of stars.
            EXPECT_EQ(engine::Prefs::GetInt("Rated"), 4);
            EXPECT_EQ(platform::StoreRating::Requests(), c.requests);
            EXPECT_FALSE(s.listener->rateLowObj->activeSelf());
        }
        Store s(c.edition);
        s.listener->RateLow(2);
        // The list holds one event, because the constructor of the second scene cleared the
        // "rate:5" of the first.
        EXPECT_EQ(platform::Analytics::Events(), std::vector<std::string>{"rate:2"});
        EXPECT_EQ(engine::Prefs::GetInt("Rated"), 4);
        EXPECT_TRUE(s.listener->rateLowObj->activeSelf());
        EXPECT_TRUE(platform::StoreRating::Requests().empty());
    }
}

TEST(StoreRatingTest, PluginAnswersAreLoggedAndHideTheOverlay) {
    for (bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds);
        std::ostringstream out;
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out);
        // "%v" writes the bare message, without time or level, so the search below works on plain
        // text.
        sink->set_pattern("%v");
        engine::SetLogSink(sink);
        Store s(MarketInApp::CafeBazaar);
        platform::StoreRating::SetResult(succeeds, "page closed");
        s.menu->ShowLoading();
        s.listener->Rate(4);
        // The answer comes on the main thread, in a later frame.
        EXPECT_TRUE(s.menu->loadingInMenu->activeSelf());
        // Before this frame the overlay must still be up, and after it gone, for a success as well
        // as for a failure.
        s.h.RunFrame();
        EXPECT_FALSE(s.menu->loadingInMenu->activeSelf());
        // The sink writes into a stream local to this pass, so it is detached from the logger
        // before that stream ends.
        engine::SetLogSink(nullptr);
        const std::string want =
            succeeds ? "ratingSucceededEvent: page closed" : "ratingFailedEvent: page closed";
        EXPECT_NE(out.str().find(want), std::string::npos) << out.str();
    }
}

// A listener gone before the plug-in answers must not be reached.
TEST(StoreRatingTest, AnAnswerAfterTheListenerIsGoneReachesNothing) {
    Store s(MarketInApp::CafeBazaar);
    platform::StoreRating::SetResult(true, "ok");
    // The listener is destroyed and a frame is run before the request is made, so the answer finds
    // the listener already gone.
    engine::Object::Destroy(s.listener->gameObject());
    s.h.RunFrame();
    s.menu->ShowLoading();
    // No listener is left to call Rate on, so the request goes straight to the plug-in.
    platform::StoreRating::OpenRatingPage("bazaar", "com.forest.test");
    s.h.RunFrame();
    // A success hides the overlay while a listener lives, as the test above shows. An overlay
    // still up therefore means that no handler ran.
    EXPECT_TRUE(s.menu->loadingInMenu->activeSelf());
    EXPECT_EQ(platform::StoreRating::RatingSucceeded().Count(), 0u);
}

}  // namespace
}  // namespace forest
