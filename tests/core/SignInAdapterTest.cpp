// The two sign-in adapters over the platform stand-ins: what each answer stores, which panels it
// shows, and which callback it makes.
#include "core/SigninSampleScript.h"

#include <gtest/gtest.h>

#include <functional>

#include "SessionWorld.h"
#include "core/CafeBazaarEventListener.h"
#include "core/configGame.h"
#include "engine/Behaviour.h"
#include "engine/MainThread.h"

namespace forest::sessiontest {
namespace {

using platform::GoogleSignIn;
using platform::GoogleSignInResult;
using platform::StoreAccountPlugin;
using Status = GoogleSignInResult::Status;

constexpr const char* kLinkCustom = "/v2/account/link/custom";

// Counts how often the badge was switched on: a replay switches it off and on again.
class EnableCounter : public engine::Behaviour {
  public:
    int enables = 0;

  protected:
    void OnEnable() override { ++enables; }
};

struct AdapterWorld : SessionWorld {
    SigninSampleScript* google = nullptr;
    CafeBazaarEventListener* store = nullptr;
    EnableCounter* badge = nullptr;
    configGame* boot = nullptr;

    AdapterWorld() {
        // The configuration is built when the adapter wakes: the scene sets the id before.
        auto* googleObject = engine::GameObject::Create("google");
        googleObject->SetActive(false);
        google = googleObject->AddComponent<SigninSampleScript>();
        google->webClientId = "web-client";
        googleObject->SetActive(true);
        store = engine::GameObject::Create("store")->AddComponent<CafeBazaarEventListener>();
        // The boot screen the login answers go to; its status request finds no server.
        boot = engine::GameObject::Create("boot")->AddComponent<configGame>();
        boot->webGet = [](engine::WebRequest) {
            engine::WebResponse unreachable;
            unreachable.error = "unreachable";
            return engine::FromResult(unreachable);
        };
        badge = engine::GameObject::Create("badge")->AddComponent<EnableCounter>();
        store->cafeLogin = badge->gameObject();
        h.RunFor(0.6);  // past the boot screen's first look at the stored login mode
    }
    // The plug-in answers through the main-thread queue.
    void Settle() { h.RunFor(0.2); }
    // Until the Google service's worker thread has posted its answer, then a frame to run it.
    void WaitForAnswerPost() {
        for (int i = 0; i < 500 && !engine::MainThread::WaitForWork(std::chrono::milliseconds(2));
             ++i) {
        }
        h.RunFrames(2);
    }
};

struct GoogleCase {
    const char* name;
    GoogleSignInResult answer;
    bool errorShown;
    const char* storedId;
};

class GoogleAdapterTest : public ::testing::TestWithParam<GoogleCase> {};

TEST_P(GoogleAdapterTest, BootSignInAnswer) {
    const auto& c = GetParam();
    AdapterWorld w;
    engine::Prefs::SetString("loginMode", "");
    GoogleSignIn::SetResult(c.answer);
    w.menu->ShowLoading();
    w.google->OnSignIn();
    // Handled on the main thread only, never on the service's thread.
    ASSERT_TRUE(w.WaitForPost([&] {
        if (c.answer.status == Status::Succeeded) return SessionWorld::Pref("GoogleId") != "";
        return !SessionWorld::Shown(w.menu->loadingInMenu);
    }));
    w.Settle();

    EXPECT_EQ(SessionWorld::Pref("GoogleId"), c.storedId);
    EXPECT_EQ(SessionWorld::Shown(w.menu->error), c.errorShown);
    if (c.answer.status != Status::Succeeded) {
        EXPECT_FALSE(SessionWorld::Shown(w.menu->loadingInMenu));
    }
    // Only a success reaches the boot screen, which remembers the mode; no link is made.
    EXPECT_EQ(SessionWorld::Pref("loginMode"),
              c.answer.status == Status::Succeeded ? "GoogleLogin" : "");
    EXPECT_EQ(w.Requests(kLinkCustom), 0u);
    auto installed = GoogleSignIn::Configuration();
    EXPECT_EQ(installed.webClientId, "web-client");
    EXPECT_TRUE(installed.requestIdToken);
    EXPECT_FALSE(installed.useGameSignIn);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoogleAdapterTest,
    ::testing::Values(GoogleCase{"Succeeded",
                                 {Status::Succeeded, "google-user-0100", ""},
                                 false,
                                 "google-user-0100"},
                      GoogleCase{"Canceled", {Status::Canceled, "", ""}, false, ""},
                      GoogleCase{"Faulted", {Status::Faulted, "", "network error"}, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GoogleAdapterTest, SilentAndGamesSignInsRequestNoIdToken) {
    AdapterWorld w;
    GoogleSignIn::SetResult({Status::Canceled, "", ""});
    w.google->OnSignInSilently();
    EXPECT_FALSE(GoogleSignIn::Configuration().requestIdToken);
    w.google->OnSignInLink();
    EXPECT_TRUE(GoogleSignIn::Configuration().requestIdToken);
    w.google->OnGamesSignIn();
    EXPECT_FALSE(GoogleSignIn::Configuration().requestIdToken);
    EXPECT_EQ(GoogleSignIn::Configuration().webClientId, "web-client");
    EXPECT_EQ(GoogleSignIn::SignInCount(), 3);
    // The three answers come on the service's own threads: wait until each has been posted, so
    // none is posted after the test, into a queue the process has already torn down.
    ASSERT_TRUE(GoogleSignIn::WaitForAnswers(std::chrono::seconds(60)));
    w.h.RunFrames(1);
    w.h.RunFor(0.5);
}

TEST(GoogleAdapterTest, AnswerAfterTheAdapterIsGoneIsDropped) {
    AdapterWorld w;
    GoogleSignIn::SetResult({Status::Succeeded, "google-user-0101", ""});
    w.google->OnSignIn();
    engine::Object::Destroy(w.google->gameObject());
    w.h.RunFrames(1);
    w.WaitForAnswerPost();
    EXPECT_EQ(SessionWorld::Pref("GoogleId"), "");
}

// A store answer: which request was made last, and what the answer said.
struct StoreCase {
    const char* name;
    void (CafeBazaarEventListener::*request)();
    bool succeeds;
    const char* storedId;  // "CafeId" afterwards; "old-store-id" was stored before
    int badgeReplays;
    bool errorShown;
    bool flagsCleared;
    const char* loginMode;  // what the boot screen remembered afterwards
};

class StoreAdapterTest : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreAdapterTest, AnswerIsHandledByTheModeOfTheRequest) {
    const auto& c = GetParam();
    AdapterWorld w;
    engine::Prefs::SetString("CafeId", "old-store-id");
    StoreAccountPlugin::SetLoginResult(c.succeeds, c.succeeds ? "store-account-0200" : "denied");
    int enablesBefore = w.badge->enables;
    w.menu->ShowLoading();
    (w.store->*c.request)();
    w.Settle();

    EXPECT_EQ(SessionWorld::Pref("CafeId"), c.storedId);
    EXPECT_EQ(w.badge->enables - enablesBefore, c.badgeReplays);
    EXPECT_EQ(SessionWorld::Shown(w.menu->error), c.errorShown);
    if (!c.succeeds) {
        EXPECT_FALSE(SessionWorld::Shown(w.menu->loadingInMenu));
    }
    bool anyFlag = w.store->singUp || w.store->silentMode || w.store->link;
    EXPECT_EQ(anyFlag, !c.flagsCleared);
    EXPECT_EQ(SessionWorld::Pref("loginMode"), c.loginMode);
    EXPECT_EQ(w.Requests(kLinkCustom), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreAdapterTest,
    ::testing::Values(StoreCase{.name = "SignUpSucceeded",
                                .request = &CafeBazaarEventListener::SignInCafeBazaar,
                                .succeeds = true,
                                .storedId = "store-account-0200",
                                .badgeReplays = 1,
                                .errorShown = false,
                                .flagsCleared = true,
                                .loginMode = "CafeLogin"},
                      StoreCase{.name = "SilentSucceededStoresNothingNew",
                                .request = &CafeBazaarEventListener::SilentSignInCafeBazaar,
                                .succeeds = true,
                                .storedId = "old-store-id",
                                .badgeReplays = 1,
                                .errorShown = false,
                                .flagsCleared = true,
                                .loginMode = ""},
                      StoreCase{.name = "SignUpFailedShowsNoPanel",
                                .request = &CafeBazaarEventListener::SignInCafeBazaar,
                                .succeeds = false,
                                .storedId = "old-store-id",
                                .badgeReplays = 0,
                                .errorShown = false,
                                .flagsCleared = false,
                                .loginMode = ""},
                      StoreCase{.name = "SilentFailed",
                                .request = &CafeBazaarEventListener::SilentSignInCafeBazaar,
                                .succeeds = false,
                                .storedId = "old-store-id",
                                .badgeReplays = 0,
                                .errorShown = false,
                                .flagsCleared = false,
                                .loginMode = ""},
                      StoreCase{.name = "LinkFailedShowsTheError",
                                .request = &CafeBazaarEventListener::SignInCafeBazaarForLink,
                                .succeeds = false,
                                .storedId = "old-store-id",
                                .badgeReplays = 0,
                                .errorShown = true,
                                .flagsCleared = false,
                                .loginMode = ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreAdapterTest, AnswersFollowTheFlagsCurrentWhenTheyArrive) {
    AdapterWorld w;
    // A link goes to the account logged in.
    ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    // A silent request overtaken by a link request: its answer is handled as the link's.
    StoreAccountPlugin::SetLoginResult(true, "store-account-0300");
    w.store->SilentSignInCafeBazaar();
    w.store->SignInCafeBazaarForLink();
    EXPECT_FALSE(w.store->silentMode);
    EXPECT_TRUE(w.store->link);
    w.Settle();
    EXPECT_EQ(SessionWorld::Pref("CafeId"), "store-account-0300");
    // The link callback ran: it logs in and links.
    EXPECT_TRUE(w.h.RunUntil([] { return SessionWorld::Pref("loginMode") == "CafeLogin"; }, 5));
    EXPECT_EQ(w.Requests(kLinkCustom), 1u);

    // Two sign-up answers: the second finds the flags cleared by the first and stores nothing.
    StoreAccountPlugin::SetLoginResult(true, "store-account-0301");
    w.store->SignInCafeBazaar();
    StoreAccountPlugin::SetLoginResult(true, "store-account-0302");
    w.store->SignInCafeBazaar();
    int enablesBefore = w.badge->enables;
    w.Settle();
    EXPECT_EQ(SessionWorld::Pref("CafeId"), "store-account-0301");
    EXPECT_EQ(w.badge->enables - enablesBefore, 1);
}

TEST(StoreAdapterTest, InactiveListenerMissesAnswers) {
    AdapterWorld w;
    StoreAccountPlugin::SetLoginResult(true, "store-account-0400");
    w.store->SignInCafeBazaar();
    w.store->gameObject()->SetActive(false);
    w.Settle();
    EXPECT_EQ(SessionWorld::Pref("CafeId"), "");

    w.store->gameObject()->SetActive(true);
    w.store->SignInCafeBazaar();
    w.Settle();
    EXPECT_EQ(SessionWorld::Pref("CafeId"), "store-account-0400");
}

}  // namespace
}  // namespace forest::sessiontest
