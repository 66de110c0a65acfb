// The login end to end against the stand-in server: token restore, the identity choice, the
// create fallback, the re-login and the stored token.
#include "core/NakamaSessionManager.h"

#include <gtest/gtest.h>

#include <exception>

#include "SessionWorld.h"
#include "backend/ApiError.h"

namespace forest::sessiontest {
namespace {

using std::chrono::seconds;

// Runs the login against a local server and judges it by the requests counted per path, the state
// left on the session manager, and the token and device id kept in prefs. A login tries the stored
// token first and authenticates only when that is unusable; the token is stored once the socket is
// up. Prefs outlive a Restart, so a first login sets up the second, and ResetCounters between them
// makes later counts cover the second alone. Parameterised cases vary the stored token and the
// stored ids, and NotFoundOnce replaces the login request to force the create path.
TEST(SessionLoginTest, GuestLoginCreatesTheDeviceAccountConnectsAndStoresTheToken) {
    SessionWorld w;
    int successes = 0;
    w.session->OnConnectionSuccess.Add([&] { ++successes; });

    EXPECT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    EXPECT_EQ(w.Requests(kDeviceAuth), 1u);
    EXPECT_EQ(w.Requests(kAccount), 1u);
    EXPECT_EQ(w.Requests(kUpgrade), 1u);
    EXPECT_TRUE(w.session->IsConnected());
    EXPECT_TRUE(w.session->IsConnectedSocket());
    ASSERT_TRUE(w.session->Account);
    // Asks the server for the id behind the name, so the account held here is matched with a
    // server record and not just with itself.
    EXPECT_EQ(w.server.UserIdByUsername(w.session->Account->user.username),
              w.session->Account->user.id);
    EXPECT_EQ(w.Pref("nakama.authToken"), w.session->Session->AuthToken());
    EXPECT_EQ(w.Pref("nakama.deviceId"), kDevice);
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(w.session->loadMenu);
    EXPECT_EQ(w.server.AccountCount(), 1u);
}

TEST(SessionLoginTest, SecondStartRestoresTheStoredTokenWithoutAuthenticating) {
    SessionWorld w;
    ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    std::string token = w.Pref("nakama.authToken");
    w.Restart();
    w.server.ResetCounters();

    EXPECT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    EXPECT_EQ(w.Requests(kDeviceAuth), 0u);
    EXPECT_EQ(w.Requests(kAccount), 1u);
    EXPECT_EQ(w.Requests(kUpgrade), 1u);
    EXPECT_EQ(w.Pref("nakama.authToken"), token);
    EXPECT_TRUE(w.session->IsConnectedSocket());
}

// What the stored token looks like at the second start, and whether a fresh login follows.
struct StoredTokenCase {
    const char* name;
    void (*spoil)(SessionWorld&);
};

class StoredTokenTest : public ::testing::TestWithParam<StoredTokenCase> {};

TEST_P(StoredTokenTest, UnusableStoredTokenLeadsToOneFreshLoginAndANewStoredToken) {
    SessionWorld w;
    ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    w.Restart();
    // Done after the restart and before the next login, because that login is what reads the
    // stored token.
    GetParam().spoil(w);
    // Read after the spoiling: for Undecodable and Blank this is the spoiled text, for the other
    // two the first login's token, so the comparison below shows in each case that the stored
    // value was replaced.
    std::string before = w.Pref("nakama.authToken");
    w.server.ResetCounters();

    EXPECT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    EXPECT_EQ(w.Requests(kDeviceAuth), 1u);
    EXPECT_TRUE(w.session->IsConnectedSocket());
    EXPECT_NE(w.Pref("nakama.authToken"), before);
    EXPECT_EQ(w.Pref("nakama.authToken"), w.session->Session->AuthToken());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredTokenTest,
    ::testing::Values(
        StoredTokenCase{"Expired",
                        [](SessionWorld& w) {
                            // The server's clock and the client's wall clock both move ahead by
                            // 120 s, so the two sides agree that the token's lifetime is over.
                            w.server.AdvanceClock(seconds(120));
                            engine::Time::SetVirtualWallTime(std::chrono::system_clock::now() +
                                                             seconds(120));
                        }},
        StoredTokenCase{"Undecodable",
                        [](SessionWorld&) {
                            engine::Prefs::SetString("nakama.authToken", "not.a-token.at all");
                        }},
        StoredTokenCase{"Blank",
                        [](SessionWorld&) { engine::Prefs::SetString("nakama.authToken", "  "); }},
        // Decodes and has not expired, but the server no longer knows it.
        StoredTokenCase{"AccountUnreadable", [](SessionWorld& w) { w.server.SimulateRestart(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SessionLoginTest, RestoredTokenWhoseSocketFailsEndsInErrorWithoutAuthenticating) {
    SessionWorld w;
    ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    w.Restart();
    w.server.ResetCounters();
    w.server.RefuseConnects(testkit::RefuseMode::RejectUpgrade);
    int successes = 0;
    w.session->OnConnectionSuccess.Add([&] { ++successes; });

    EXPECT_EQ(w.Login(), AuthenticationResponse::Error);
    // The token itself was accepted, so a failed socket is no reason to authenticate afresh; that
    // is kept for a token or account that cannot be used.
    EXPECT_EQ(w.Requests(kDeviceAuth), 0u);
    EXPECT_EQ(successes, 0);
    EXPECT_FALSE(w.session->loadMenu);
}

TEST(SessionLoginTest, FreshLoginWhoseSocketFailsKeepsTheSessionButStoresNoToken) {
    SessionWorld w;
    w.server.RefuseConnects(testkit::RefuseMode::RejectUpgrade);
    // One counter serves all three events, so zero rules out each of them, the failure event
    // included.
    int events = 0;
    w.session->OnConnectionSuccess.Add([&] { ++events; });
    w.session->OnNewAccountCreated.Add([&] { ++events; });
    w.session->OnConnectionFailure.Add([&] { ++events; });

    EXPECT_EQ(w.Login(), AuthenticationResponse::Error);
    EXPECT_TRUE(w.session->IsConnected());
    // The token is stored only once the socket is up, so the session stays in memory but the next
    // start has nothing to restore.
    EXPECT_EQ(w.Pref("nakama.authToken"), "");
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(w.session->loadMenu);
}

TEST(SessionLoginTest, UnreachableServerEndsInErrorAndLeavesNoSession) {
    SessionWorld w;
    w.server.Stop();
    EXPECT_EQ(w.Login(), AuthenticationResponse::Error);
    EXPECT_FALSE(w.session->Session);
    EXPECT_FALSE(w.session->IsConnected());
}

TEST(SessionLoginTest, ConcurrentLoginsShareOneRun) {
    SessionWorld w;
    int successes = 0;
    w.session->OnConnectionSuccess.Add([&] { ++successes; });
    // Both calls are made before either is awaited, so the second finds the first still running
    // and joins it. Awaiting them in reverse shows that the order of waiting does not matter.
    auto first = w.session->ConnectAsync();
    auto second = w.session->ConnectAsync();

    EXPECT_EQ(w.Await(second), AuthenticationResponse::Authenticated);
    EXPECT_EQ(w.Await(first), AuthenticationResponse::Authenticated);
    EXPECT_EQ(w.Requests(kDeviceAuth), 1u);
    EXPECT_EQ(w.Requests(kUpgrade), 1u);
    EXPECT_EQ(successes, 1);
    // Once it has ended, a new call logs in again (here: restores the token).
    EXPECT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    // Each completed run raises the event once: one for the shared pair, one for this restore.
    EXPECT_EQ(successes, 2);
}

TEST(SessionLoginTest, RememberedMatchStartsTheRejoinBeforeTheSuccessEvent) {
    SessionWorld w;
    // The hub joins on the session's own socket.
    w.hub->SetSocket(w.session->SocketNakama());
    engine::Prefs::SetString("MatchmakerMatched", "{\"match_id\":\"m\"}");
    // Starts at -1 to tell an event that never fired from one that fired before the rejoin, which
    // would leave 0.
    int rejoinsAtEvent = -1;
    w.session->OnConnectionSuccess.Add([&] { rejoinsAtEvent = w.hub->conectedAginCalls; });
    ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    EXPECT_EQ(rejoinsAtEvent, 1);
    // The rejoin reached the server as one join of the remembered match, and a match the server
    // does not hold is not asked for again.
    EXPECT_TRUE(w.WaitForPost([&] { return w.server.SocketMessageCount("match_join") == 1; }));
    w.h.RunFor(1);
    EXPECT_EQ(w.server.SocketMessageCount("match_join"), 1u);
}

// The identity choice: which stored ids there are, and which login request it makes.
struct IdentityCase {
    const char* name;
    const char* googleId;  // nullptr: not stored
    const char* cafeId;
    const char* expectedPath;
    const char* expectedCustomId;  // the account's custom id afterwards ("" for the device)
};

class IdentityChoiceTest : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(IdentityChoiceTest, LoginUsesGoogleThenStoreThenDevice) {
    const auto& c = GetParam();
    SessionWorld w;
    // A null id leaves the key unset while an empty one is written, so absent and stored-but-empty
    // ids are separate cases that must lead to the same choice.
    if (c.googleId) engine::Prefs::SetString("GoogleId", c.googleId);
    if (c.cafeId) engine::Prefs::SetString("CafeId", c.cafeId);

    ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    EXPECT_EQ(w.Requests(c.expectedPath), 1u);
    // The two paths together give one request, so a login that tried one identity and then fell
    // through to another would fail here.
    EXPECT_EQ(w.Requests(kDeviceAuth) + w.Requests(kCustomAuth), 1u);
    ASSERT_TRUE(w.session->Account);
    EXPECT_EQ(w.session->Account->customId, c.expectedCustomId);

    // The re-login makes the same choice.
    w.server.ResetCounters();
    EXPECT_TRUE(w.Await(w.session->AuthenticateAsyncAgain()));
    EXPECT_EQ(w.Requests(c.expectedPath), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdentityChoiceTest,
    ::testing::Values(IdentityCase{"GoogleOverStore", "google-user-0001", "store-account-0001",
                                   kCustomAuth, "google-user-0001"},
                      IdentityCase{"StoreOnly", nullptr, "store-account-0001", kCustomAuth,
                                   "store-account-0001"},
                      IdentityCase{"EmptyGoogleCountsAsAbsent", "", "store-account-0001",
                                   kCustomAuth, "store-account-0001"},
                      IdentityCase{"BothEmpty", "", "", kDeviceAuth, ""},
                      IdentityCase{"None", nullptr, nullptr, kDeviceAuth, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Answers the first authentication with 404, as a server does that wants the account created
// by a second request; then asks the real server.
class NotFoundOnce : public RecordingSession {
  public:
    int requests = 0;

  protected:
    engine::Task<backend::Session> RequestSession(bool device, std::string id) override {
        // The value before the increment is tested: call 1 sees 0 and fails, call 2 sees 1 and
        // goes to the real request, leaving the counter at 2.
        if (requests++ == 0) {
            // The error travels inside the returned task instead of being thrown here, so the
            // caller meets it where it awaits.
            return engine::FromException<backend::Session>(
                std::make_exception_ptr(backend::ApiError(404, 5, "User account not found.")));
        }
        return NakamaSessionManager::RequestSession(device, std::move(id));
    }
};

TEST(SessionLoginTest, NotFoundAnswerFallsBackToCreatingTheAccount) {
    for (const char* googleId : {"", "google-user-0002"}) {
        SCOPED_TRACE(googleId);
        SessionWorld w;
        // The world's own manager has to be gone before its replacement is made; the frame after
        // this gives the destruction time to happen.
        engine::Object::Destroy(w.session->gameObject());
        w.h.RunFrames(1);
        auto* session = engine::GameObject::Create("s")->AddComponent<NotFoundOnce>();
        // The world's Login works through this pointer, so it has to be moved to the replacement
        // or the destroyed manager would be used.
        w.session = session;
        w.h.RunFrames(1);
        engine::Prefs::SetString("GoogleId", googleId);
        int successes = 0;
        session->OnConnectionSuccess.Add([&] { ++successes; });

        EXPECT_EQ(w.Login(), AuthenticationResponse::NewAccountCreated);
        EXPECT_EQ(session->requests, 2);
        EXPECT_TRUE(session->IsConnectedSocket());
        EXPECT_EQ(w.Pref("nakama.authToken"), session->Session->AuthToken());
        // A new account runs no load and raises no event; the next start restores.
        EXPECT_EQ(successes, 0);
        EXPECT_FALSE(session->loadMenu);
    }
}

TEST(SessionLoginTest, ReloginStoresTheTokenAndHidesTheOverlayOrShowsTheUnreachablePanel) {
    SessionWorld w;
    w.menu->ShowLoading();
    EXPECT_TRUE(w.Await(w.session->AuthenticateAsyncAgain()));
    EXPECT_FALSE(SessionWorld::Shown(w.menu->loadingInMenu));
    EXPECT_FALSE(SessionWorld::Shown(w.menu->errorNakama));
    EXPECT_EQ(w.Pref("nakama.authToken"), w.session->Session->AuthToken());
    // A re-login touches neither the account nor the socket.
    EXPECT_EQ(w.Requests(kAccount), 0u);
    EXPECT_EQ(w.Requests(kUpgrade), 0u);

    std::string token = w.Pref("nakama.authToken");
    engine::Prefs::SetString("GoogleId", "bad");  // refused: too short for a custom id
    w.menu->ShowLoading();
    EXPECT_FALSE(w.Await(w.session->AuthenticateAsyncAgain()));
    EXPECT_FALSE(SessionWorld::Shown(w.menu->loadingInMenu));
    EXPECT_TRUE(SessionWorld::Shown(w.menu->errorNakama));
    // A refused re-login hides the overlay too but leaves the stored token alone, so the earlier
    // one is still there for the next start.
    EXPECT_EQ(w.Pref("nakama.authToken"), token);
}

TEST(SessionLoginTest, HostChangeReachesOnlyClientsMadeAfterIt) {
    SessionWorld w;
    ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    // Nothing listens there (the server is on 127.0.0.1 only).
    NakamaSessionManager::serverAdress = "127.0.0.2";
    EXPECT_TRUE(w.Await(w.session->AuthenticateAsyncAgain()));

    w.Restart();
    EXPECT_EQ(w.Login(), AuthenticationResponse::Error);
    // The address is static and would otherwise carry over into later tests in this process.
    NakamaSessionManager::serverAdress.clear();
}

TEST(SessionLoginTest, DeviceIdIsTakenOnceAndTheRandomSuffixOnlyOnTheFirstRun) {
    SessionWorld w;
    // The stored id wins over the engine's.
    platform::Device::SetUniqueIdentifier("another-device-00002");
    engine::Prefs::SetString("nakama.deviceId", "stored-device-00003");
    w.Restart();
    EXPECT_EQ(w.session->_deviceId, "stored-device-00003");

    // Blank stored id: taken from the engine; the suffix only in this run, not stored.
    engine::Prefs::SetString("nakama.deviceId", " ");
    engine::Object::Destroy(w.session->gameObject());
    w.h.RunFrames(1);
    auto* go = engine::GameObject::Create("s");
    // An inactive object holds back the component's start-up, so the two fields below are set
    // before it reads them; activating the object then lets it run.
    go->SetActive(false);
    auto* random = go->AddComponent<NakamaSessionManager>();
    random->_randomUser = true;
    random->_sufix = "_t";
    go->SetActive(true);
    w.h.RunFrames(1);
    EXPECT_EQ(w.Pref("nakama.deviceId"), "another-device-00002");
    // Searching with rfind at position 0 matches only at the front, so this is a starts-with test:
    // engine id, then suffix. The size check below requires at least one more character after
    // them.
    EXPECT_EQ(random->_deviceId.rfind("another-device-00002_t", 0), 0u);
    EXPECT_GT(random->_deviceId.size(), std::string("another-device-00002_t").size());
}

TEST(SessionLoginTest, EraseOnStartEmptiesTheTokenAndTheDeviceId) {
    SessionWorld w;
    ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    engine::Object::Destroy(w.session->gameObject());
    w.h.RunFrames(1);
    // Differs from the id the first login stored, so seeing it below proves that the stored id was
    // dropped and a new one taken.
    platform::Device::SetUniqueIdentifier("fresh-device-000004");
    auto* go = engine::GameObject::Create("s");
    go->SetActive(false);
    auto* fresh = go->AddComponent<NakamaSessionManager>();
    fresh->_erasePlayerPrefsOnStart = true;
    go->SetActive(true);
    w.h.RunFrames(1);
    EXPECT_EQ(w.Pref("nakama.authToken"), "");
    EXPECT_EQ(fresh->_deviceId, "fresh-device-000004");
}

}  // namespace
}  // namespace forest::sessiontest
