// Account reads, updates, linking and the local sign-outs, end to end against the stand-in
// server with the adapters and the settings page in the scene.
#include "core/NakamaSessionManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

#include <spdlog/sinks/base_sink.h>

#include "SessionWorld.h"
#include "backend/Client.h"
#include "board/PlayerFace.h"
#include "board/Profile.h"
#include "core/CafeBazaarEventListener.h"
#include "core/SigninSampleScript.h"
#include "core/configGame.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Transform.h"
#include "items/AvatarSet.h"
#include "ui/SettingManager.h"

namespace forest::sessiontest {
namespace {

using platform::GoogleSignIn;
using platform::GoogleSignInResult;
using platform::StoreAccountPlugin;
using Status = GoogleSignInResult::Status;

constexpr const char* kLinkCustom = "/v2/account/link/custom";
constexpr const char* kLinkDevice = "/v2/account/link/device";

// Adds to the session's scene the objects that linking and signing out act on: the boot object
// with its reload panel, the settings page with its four sign-in and sign-out buttons, and the
// Google and store adapters. Tests start a call on the session, wait for its last operation, then
// compare panels, stored settings and the server's request counts.
struct AccountWorld : SessionWorld {
    configGame* boot = nullptr;
    SettingManager* settings = nullptr;
    SigninSampleScript* google = nullptr;
    CafeBazaarEventListener* store = nullptr;

    AccountWorld() {
        auto* bootObject = engine::GameObject::Create("boot");
        boot = bootObject->AddComponent<configGame>();
        boot->reloadGameForLinking = Panel("reload");
        settings = engine::GameObject::Create("settings")->AddComponent<SettingManager>();
        settings->googleLogin = Panel("google sign-in");
        settings->googleLogOut = Panel("google sign-out");
        settings->cafeLogin = Panel("store sign-in");
        settings->cafeLogOut = Panel("store sign-out");
        google = engine::GameObject::Create("google")->AddComponent<SigninSampleScript>();
        store = engine::GameObject::Create("store")->AddComponent<CafeBazaarEventListener>();
        // Past the boot screen's first look at the stored login mode.
        h.RunFor(0.6);
    }

    // Logs in with the given identity as the boot flow would have remembered it.
    void LoginAs(const char* mode, const char* key = nullptr, const char* id = nullptr) {
        // The mode and identity are stored first because Login reads them to choose how to
        // authenticate. Leave key null for a guest; when key is given, id must be given too. The
        // counters are cleared last, so a test counts only its own requests. A failed ASSERT here
        // leaves this helper only, and the calling test carries on.
        engine::Prefs::SetString("loginMode", mode);
        if (key) engine::Prefs::SetString(key, id);
        ASSERT_EQ(Login(), AuthenticationResponse::Authenticated);
        server.ResetCounters();
    }
    // Another game account that already owns a custom id.
    void TakeCustomId(const std::string& id) {
        // A separate client with its own session, so the account is made on the server without
        // touching the game's session or its stored settings. The last argument, true, lets the
        // login create the account.
        backend::Client other(
            backend::ClientOptions{"http", "127.0.0.1", server.Port(), "defaultkey"});
        Await(other.AuthenticateCustomAsync(id, "", true));
    }
    bool ReloadShown() const { return Shown(boot->reloadGameForLinking); }
    // A stopped server leaves the kept-alive connection open and silent: the call ends with the
    // request time-out, in real time.
    void StopServer() { server.Stop(); }
    bool AwaitLastUnanswered() {
        // Tells only that the operation ended, not whether it faulted; callers assert on the
        // result and check the rest themselves.
        return WaitForPost([&] { return session->lastOperation.IsCompleted(); });
    }
};

// ---- reads -----------------------------------------------------------------------------------

TEST(AccountCallsTest, ReadsYieldNothingOnFailureInsteadOfRaising) {
    AccountWorld w;
    EXPECT_FALSE(w.Await(w.session->GetAccountAsync()));  // no session yet
    w.LoginAs("GuestLogin");
    std::string other = w.server.CreateDeviceAccount("other-device-0000001", "rival");

    auto rival = w.Await(w.session->GetUserInfoAsync(other, "rival"));
    ASSERT_TRUE(rival);
    EXPECT_EQ(rival->username, "rival");
    // No account here has this id or name. The caller sees an empty optional, the same as for a
    // failed request.
    EXPECT_FALSE(w.Await(
        w.session->GetUserInfoAsync("00000000-0000-0000-0000-000000000000", "nobody-here")));
    auto users = w.Await(w.session->GetAccountAsync(std::vector<std::string>{"rival"}));
    ASSERT_TRUE(users);
    ASSERT_EQ(users->users.size(), 1u);
    EXPECT_EQ(users->users[0].id, other);

    w.server.SimulateRestart();  // the session's token is no longer known
    // Both kinds of read now fail on the server's side, and the result is again an empty optional,
    // as it was before the first login.
    EXPECT_FALSE(w.Await(w.session->GetAccountAsync()));
    EXPECT_FALSE(w.Await(w.session->GetUserInfoAsync(other, "rival")));
}

TEST(AccountCallsTest, OwnAccountRereadReplacesTheAccountOnlyWhenItSucceeds) {
    AccountWorld w;
    w.LoginAs("GuestLogin");
    // Changes the server's copy only. The session still holds the account from the login, so the
    // new level can appear in it only through the reread.
    w.server.SetMetadata(w.session->Account->user.id, "{\"level\":3}");
    w.session->GetMyAccount();
    w.AwaitLast();
    ASSERT_TRUE(w.session->Account);
    EXPECT_EQ(w.session->Account->user.metadata, "{\"level\":3}");

    w.server.SimulateRestart();  // the read fails: the account read before stays
    w.session->GetMyAccount();
    w.AwaitLast();
    // Checked again because a failed reread must neither empty the account nor overwrite it.
    ASSERT_TRUE(w.session->Account);
    EXPECT_EQ(w.session->Account->user.metadata, "{\"level\":3}");
}

TEST(AccountCallsTest, OtherPlayersOfAMatchAppearOnTheirSeats) {
    AccountWorld w;
    w.server.CreateDeviceAccount("other-device-0000003", "left_seat");
    std::string right = w.server.CreateDeviceAccount("other-device-0000004", "right_seat");
    w.LoginAs("GuestLogin");
    // Two seats: a player panel with its avatar, and a pawn with its face.
    for (int seat = 0; seat < 2; ++seat) {
        auto* panel = engine::GameObject::Create("panel");
        panel->AddComponent<Profile>();
        auto* avatar = engine::GameObject::Create("avatar");
        avatar->AddComponent<AvatarSet>();
        avatar->transform()->SetParent(panel->transform(), false);
        auto* pawn = engine::GameObject::Create("pawn");
        pawn->AddComponent<PlayerFace>();
        // Both lists are indexed by seat, so a panel and a pawn are added in each round to keep
        // them in step.
        w.hub->avatarInGame.push_back(panel);
        w.hub->allPlayer.push_back(pawn);
    }
    // Maps a username to its seat index. The seats run opposite to the order in which the names
    // are requested below, so filling them in request order would put both players in the wrong
    // place.
    w.hub->Pos = {{"left_seat", 1}, {"right_seat", 0}};
    w.h.RunFrames(1);

    w.session->GetUserAccount({"left_seat", "right_seat"});
    w.AwaitLast();
    auto* leftPanel = w.hub->avatarInGame[1]->GetComponent<Profile>();
    EXPECT_EQ(leftPanel->shownName, "left_seat");
    // Seat 0 is checked by user id and seat 1 by shown name, so between them the checks cover both
    // fields and both seats.
    EXPECT_EQ(w.hub->avatarInGame[0]->GetComponent<Profile>()->userId, right);
    // No stored avatar: the default body.
    EXPECT_EQ(leftPanel->gameObject()->GetComponentInChildren<AvatarSet>(true)->shown, "BoyJean");
    EXPECT_EQ(w.hub->allPlayer[1]->GetComponent<PlayerFace>()->picture, "");

    // A user with no seat ends the run: the error stays in the operation.
    w.hub->Pos.erase("right_seat");
    w.session->GetUserAccount({"right_seat"});
    // Waits for completion only, since this operation is meant to end with an error, which the
    // next line reads.
    EXPECT_TRUE(w.h.RunUntil([&] { return w.session->lastOperation.IsCompleted(); }, 5));
    EXPECT_TRUE(w.session->lastOperation.IsFaulted());
}

// ---- updates ---------------------------------------------------------------------------------

struct UpdateCase {
    // One update call and what should follow. disconnectFirst drops the session before the call.
    // sent is false when the call should return without a request; check may then be null, because
    // the test returns before using it.
    const char* name;
    std::function<void(NakamaSessionManager&)> run;
    bool disconnectFirst;
    bool sent;
    std::function<void(const backend::User&)> check;
};

class AccountUpdateTest : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(AccountUpdateTest, UpdateReachesTheServerAndRefreshesTheAccount) {
    const auto& c = GetParam();
    AccountWorld w;
    w.LoginAs("GuestLogin");
    if (c.disconnectFirst) {
        // Disconnecting also has to finish before the counters are cleared, so that the one device
        // login counted later belongs to the update itself.
        w.session->Disconnect();
        w.AwaitLast();
        w.server.ResetCounters();
    }
    // The caller puts the loading overlay up and the update takes it down once it has an answer.
    // An update with nothing to send never touches it, which is why the early-exit case expects it
    // still shown.
    w.menu->ShowLoading();
    std::size_t before = w.server.TotalRequestCount();
    c.run(*w.session);
    w.AwaitLast();

    if (!c.sent) {
        EXPECT_EQ(w.server.TotalRequestCount(), before);
        EXPECT_TRUE(SessionWorld::Shown(w.menu->loadingInMenu));  // left as the caller had it
        return;
    }
    // A live session is reused, so no login is counted. After a disconnect the update first logs
    // in again with the device, giving exactly one.
    EXPECT_EQ(w.Requests(kDeviceAuth), c.disconnectFirst ? 1u : 0u);
    EXPECT_FALSE(SessionWorld::Shown(w.menu->loadingInMenu));
    EXPECT_FALSE(SessionWorld::Shown(w.menu->error));
    ASSERT_TRUE(w.session->Account);
    // The same check runs twice: here on the account the session keeps, then on a fresh read. The
    // first shows that the local copy was refreshed, the second that the change was not merely
    // local.
    c.check(w.session->Account->user);
    // The server holds it too.
    auto fresh = w.Await(w.session->GetAccountAsync());
    ASSERT_TRUE(fresh);
    c.check(fresh->user);
}

// The name of each case becomes part of the test's name, so it must be unique and use only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccountUpdateTest,
    ::testing::Values(
        UpdateCase{.name = "DisplayName",
                   .run = [](NakamaSessionManager& s) { s.UpdateUserInfoAsync("Sara"); },
                   .disconnectFirst = false,
                   .sent = true,
                   .check = [](const backend::User& u) { EXPECT_EQ(u.displayName, "Sara"); }},
        UpdateCase{.name = "Avatar",
                   .run = [](NakamaSessionManager& s) { s.UpdateUserAvatarAsync("GirlRose"); },
                   .disconnectFirst = false,
                   .sent = true,
                   .check = [](const backend::User& u) { EXPECT_EQ(u.avatarUrl, "GirlRose"); }},
        // An empty stored avatar reads as the default one: nothing to send.
        UpdateCase{.name = "DefaultAvatarEarlyExit",
                   .run = [](NakamaSessionManager& s) { s.UpdateUserAvatarAsync("BoyJean"); },
                   .disconnectFirst = false,
                   .sent = false,
                   .check = nullptr},
        UpdateCase{
            .name = "UsernameAndDisplayName",
            .run = [](NakamaSessionManager& s) { s.UpdateUserUsername("forest_fox", "Fox"); },
            .disconnectFirst = false,
            .sent = true,
            .check =
                [](const backend::User& u) {
                    // One call changes both names, so both are checked; sending only one of them
                    // would fail here.
                    EXPECT_EQ(u.username, "forest_fox");
                    EXPECT_EQ(u.displayName, "Fox");
                }},
        UpdateCase{.name = "AfterADisconnectLogsInFirst",
                   .run = [](NakamaSessionManager& s) { s.UpdateUserInfoAsync("Back"); },
                   .disconnectFirst = true,
                   .sent = true,
                   .check = [](const backend::User& u) { EXPECT_EQ(u.displayName, "Back"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AccountCallsTest, RejectedUpdateHidesTheOverlayAndShowsTheError) {
    AccountWorld w;
    w.server.CreateDeviceAccount("other-device-0000002", "taken_name");
    w.LoginAs("GuestLogin");
    // Copied before the call, so the last check compares with the value from before the refused
    // update.
    std::string name = w.session->Account->user.username;
    w.menu->ShowLoading();
    w.session->UpdateUserUsername("taken_name", "Copy");
    w.AwaitLast();
    EXPECT_FALSE(SessionWorld::Shown(w.menu->loadingInMenu));
    EXPECT_TRUE(SessionWorld::Shown(w.menu->error));
    EXPECT_EQ(w.session->Account->user.username, name);
}

TEST(AccountCallsTest, UpdateThatCannotReachTheServerHidesTheOverlayAndShowsTheError) {
    AccountWorld w;
    w.LoginAs("GuestLogin");
    std::string name = w.session->Account->user.displayName;
    w.StopServer();
    w.menu->ShowLoading();
    w.session->UpdateUserInfoAsync("Unheard");
    ASSERT_TRUE(w.AwaitLastUnanswered());
    // The connection error is handled inside the operation. Callers learn of it from the error
    // panel, not from a faulted task.
    EXPECT_FALSE(w.session->lastOperation.IsFaulted());
    EXPECT_FALSE(SessionWorld::Shown(w.menu->loadingInMenu));
    EXPECT_TRUE(SessionWorld::Shown(w.menu->error));
    EXPECT_EQ(w.session->Account->user.displayName, name);
}

// ---- linking ---------------------------------------------------------------------------------

TEST(AccountLinkTest, GoogleLinkSwitchesTheLoginModeOnlyWhenTheServerAccepts) {
    for (bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "id owned by another account" : "free id");
        AccountWorld w;
        // The id has to belong to the other account before the link is tried; that is what makes
        // the server refuse it.
        if (taken) w.TakeCustomId("google-user-0500");
        w.LoginAs("GuestLogin");
        // Sets the answer the next sign-in will give, so it must come before LinkToGoogle.
        GoogleSignIn::SetResult({Status::Succeeded, "google-user-0500", ""});

        w.session->LinkToGoogle();
        // The overlay is up as soon as the call returns, before the sign-in has answered.
        EXPECT_TRUE(SessionWorld::Shown(w.menu->loadingInMenu));
        // The link request goes out only once the sign-in has answered. Waiting for it first makes
        // sure that AwaitLast follows the link and not an operation that ended earlier.
        ASSERT_TRUE(w.WaitForPost([&] { return w.Requests(kLinkCustom) == 1; }));
        w.AwaitLast();

        EXPECT_FALSE(SessionWorld::Shown(w.menu->loadingInMenu));
        EXPECT_EQ(w.ReloadShown(), !taken);
        EXPECT_EQ(SessionWorld::Shown(w.menu->error), taken);
        // Mode and id change together or not at all. Free id: "GoogleLogin" with
        // "google-user-0500". Taken id: still "GuestLogin", with no id stored.
        EXPECT_EQ(SessionWorld::Pref("loginMode"), taken ? "GuestLogin" : "GoogleLogin");
        // A refused link must not send the next login to an identity the account lacks.
        EXPECT_EQ(SessionWorld::Pref("GoogleId"), taken ? "" : "google-user-0500");
        EXPECT_EQ(SessionWorld::Shown(w.settings->googleLogOut), !taken);
    }
}

// The store counterpart of the Google test, with the same rule: the server's acceptance comes
// first, then the mode, the id and the sign-out button change. Here running frames is enough to
// bring the sign-in's answer, so RunUntil replaces WaitForPost.
TEST(AccountLinkTest, StoreLinkSwitchesTheLoginModeOnlyWhenTheServerAccepts) {
    for (bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "id owned by another account" : "free id");
        AccountWorld w;
        if (taken) w.TakeCustomId("store-account-0600");
        w.LoginAs("GuestLogin");
        StoreAccountPlugin::SetLoginResult(true, "store-account-0600");

        w.session->LinkToCafeBazaar();
        EXPECT_TRUE(SessionWorld::Shown(w.menu->loadingInMenu));
        ASSERT_TRUE(w.h.RunUntil([&] { return w.Requests(kLinkCustom) == 1; }, 5));
        w.AwaitLast();

        EXPECT_FALSE(SessionWorld::Shown(w.menu->loadingInMenu));
        EXPECT_EQ(w.ReloadShown(), !taken);
        EXPECT_EQ(SessionWorld::Shown(w.menu->error), taken);
        EXPECT_EQ(SessionWorld::Pref("loginMode"), taken ? "GuestLogin" : "CafeLogin");
        EXPECT_EQ(SessionWorld::Pref("CafeId"), taken ? "" : "store-account-0600");
        EXPECT_EQ(SessionWorld::Shown(w.settings->cafeLogOut), !taken);
    }
}

// Four ways for the outside sign-in to end without a usable id. None may reach the server or
// change the login mode. A cancel is the player's own choice and closes the overlay quietly; the
// other three show the error. A store login that reports success with an empty id counts as a
// failure.
TEST(AccountLinkTest, LinkSignInThatDoesNotSucceedLeavesEverything) {
    struct Case {
        const char* name;
        std::function<void(AccountWorld&)> start;
        bool errorShown;
    };
    const Case cases[] = {
        {"GoogleCanceled",
         [](AccountWorld& w) {
             GoogleSignIn::SetResult({Status::Canceled, "", ""});
             w.session->LinkToGoogle();
         },
         false},
        {"GoogleFaulted",
         [](AccountWorld& w) {
             GoogleSignIn::SetResult({Status::Faulted, "", "offline"});
             w.session->LinkToGoogle();
         },
         true},
        {"StoreFailed",
         [](AccountWorld& w) {
             StoreAccountPlugin::SetLoginResult(false, "denied");
             w.session->LinkToCafeBazaar();
         },
         true},
        {"StoreIdEmpty",
         [](AccountWorld& w) {
             StoreAccountPlugin::SetLoginResult(true, "");
             w.session->LinkToCafeBazaar();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccountWorld w;
        w.LoginAs("GuestLogin");
        c.start(w);
        ASSERT_TRUE(w.WaitForPost([&] { return !SessionWorld::Shown(w.menu->loadingInMenu); }));
        // The overlay hides first; the extra 0.3 s gives a late link request or panel time to
        // appear before the checks that nothing happened.
        w.h.RunFor(0.3);
        EXPECT_EQ(SessionWorld::Shown(w.menu->error), c.errorShown);
        EXPECT_FALSE(w.ReloadShown());
        EXPECT_EQ(w.Requests(kLinkCustom), 0u);
        EXPECT_EQ(SessionWorld::Pref("loginMode"), "GuestLogin");
    }
}

// A device that already belongs to another account is treated like a free one: the server has
// answered, so the store account is signed out and the reload panel appears without an error. The
// test after this one covers the case with no answer at all.
TEST(AccountLinkTest, DeviceLinkSignsOutOfTheStoreAccountEitherWay) {
    for (bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "device owned by another account" : "free device");
        AccountWorld w;
        // Gives this device an account of its own, so the link below is refused by the server.
        if (taken) w.server.CreateDeviceAccount(kDevice);
        w.LoginAs("CafeLogin", "CafeId", "store-account-0700");

        w.session->LinkDeviceId();
        w.AwaitLast();
        EXPECT_EQ(w.Requests(kLinkDevice), 1u);
        EXPECT_TRUE(w.ReloadShown());
        EXPECT_FALSE(SessionWorld::Shown(w.menu->error));
        // Signed out: every stored setting is gone.
        EXPECT_FALSE(engine::Prefs::HasKey("CafeId"));
        EXPECT_FALSE(engine::Prefs::HasKey("loginMode"));
        EXPECT_TRUE(SessionWorld::Shown(w.settings->cafeLogin));
    }
}

// Signing out wipes the stored settings, so it may happen only after the server has answered. Here
// the server is stopped after the login, and the mode, the device id and the store id must all
// survive, for a guest as well as for a store account.
TEST(AccountLinkTest, DeviceLinkThatNeverReachesTheServerSignsNobodyOut) {
    for (bool store : {false, true}) {
        SCOPED_TRACE(store ? "store account" : "guest");
        AccountWorld w;
        if (store) {
            w.LoginAs("CafeLogin", "CafeId", "store-account-0710");
        } else {
            w.LoginAs("GuestLogin");
        }
        w.StopServer();

        w.session->LinkDeviceId();
        ASSERT_TRUE(w.AwaitLastUnanswered());
        EXPECT_FALSE(w.ReloadShown());
        EXPECT_TRUE(SessionWorld::Shown(w.menu->error));
        // Nothing wiped: for a guest the stored device id is the account.
        EXPECT_EQ(SessionWorld::Pref("loginMode"), store ? "CafeLogin" : "GuestLogin");
        EXPECT_EQ(SessionWorld::Pref("nakama.deviceId"), kDevice);
        EXPECT_EQ(SessionWorld::Pref("CafeId"), store ? "store-account-0710" : "");
    }
}

// When the session has lapsed, linking must log in again before it can send the link. That login
// has to come back to the account on screen. If it reaches another one, the link is dropped, or
// the new id would be attached to the wrong account.
TEST(AccountLinkTest, LinkAfterTheSessionLapsedStaysWithTheAccountThatAsked) {
    struct Case {
        const char* name;
        bool google;
        // The login in force reaches another account than the one on screen.
        bool foreignLogin;
    };
    const Case cases[] = {
        {.name = "Google", .google = true, .foreignLogin = false},
        {.name = "Store", .google = false, .foreignLogin = false},
        {.name = "GoogleForeignLogin", .google = true, .foreignLogin = true},
        {.name = "StoreForeignLogin", .google = false, .foreignLogin = true},
    };
    using std::chrono::seconds;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccountWorld w;
        w.LoginAs("GuestLogin");
        const std::string guest = w.session->Account->user.id;
        const char* key = c.google ? "GoogleId" : "CafeId";
        // The provider not being linked. In the foreign cases its stored id leads the renewed
        // login to the other account, although the login mode still says guest.
        const char* otherKey = c.google ? "CafeId" : "GoogleId";
        if (c.foreignLogin) {
            w.TakeCustomId("foreign-login-0400");
            engine::Prefs::SetString(otherKey, "foreign-login-0400");
        }
        // Counted after the foreign account was made, so any increase later could come only from
        // the link attempt.
        const std::size_t accounts = w.server.AccountCount();
        // Both clocks move by the same 120 s: the server's and the game's own. The session has
        // then lapsed on both sides, which the check on IsConnected confirms.
        w.server.AdvanceClock(seconds(120));
        engine::Time::SetVirtualWallTime(engine::Time::UtcNow() + seconds(120));
        ASSERT_FALSE(w.session->IsConnected());
        w.server.ResetCounters();

        const std::string id = c.google ? "google-user-0400" : "store-account-0400";
        if (c.google) {
            GoogleSignIn::SetResult({Status::Succeeded, id, ""});
            w.session->LinkToGoogle();
        } else {
            StoreAccountPlugin::SetLoginResult(true, id);
            w.session->LinkToCafeBazaar();
        }
        // Either ending will do: the reload panel for a link that worked, the error panel for one
        // that was dropped. The checks below decide which one was right.
        ASSERT_TRUE(
            w.WaitForPost([&] { return w.ReloadShown() || SessionWorld::Shown(w.menu->error); }));
        w.AwaitLast();

        EXPECT_EQ(w.server.AccountCount(), accounts);  // no account made for the new id
        // A guest renews the session with one device login. In the foreign cases the stored id of
        // the other provider is used instead, so no device login is counted.
        EXPECT_EQ(w.Requests(kDeviceAuth), c.foreignLogin ? 0u : 1u);
        EXPECT_FALSE(SessionWorld::Shown(w.menu->loadingInMenu));
        EXPECT_EQ(w.ReloadShown(), !c.foreignLogin);
        EXPECT_EQ(SessionWorld::Shown(w.menu->error), c.foreignLogin);
        EXPECT_EQ(SessionWorld::Pref(otherKey), c.foreignLogin ? "foreign-login-0400" : "");
        if (c.foreignLogin) {
            // The mismatch is noticed before anything is sent: no link request, the mode stays
            // guest and the new id is not stored.
            EXPECT_EQ(w.Requests(kLinkCustom), 0u);
            EXPECT_EQ(SessionWorld::Pref("loginMode"), "GuestLogin");
            EXPECT_EQ(SessionWorld::Pref(key), "");
            continue;
        }
        EXPECT_EQ(SessionWorld::Pref("loginMode"), c.google ? "GoogleLogin" : "CafeLogin");
        EXPECT_EQ(SessionWorld::Pref(key), id);
        // The next login with the new id reaches the guest's account.
        backend::Client other(
            backend::ClientOptions{"http", "127.0.0.1", w.server.Port(), "defaultkey"});
        // The last argument, false, forbids creating an account. The login can succeed only if the
        // id was really linked, and the returned user must be the guest from the start.
        EXPECT_EQ(w.Await(other.AuthenticateCustomAsync(id, "", false)).UserId(), guest);
    }
}

// A sign-out wipes the settings only if the login mode names that provider and its id is stored.
// With mode "CafeLogin" and a Google id present, the Google sign-out is refused with an error and
// the settings stay. A Google mode with an empty id is refused as well.
TEST(AccountLinkTest, SignOutsWipeOnlyForTheRememberedAccount) {
    struct Case {
        const char* name;
        const char* mode;
        const char* googleId;
        const char* cafeId;
        bool google;  // which sign-out
        bool wiped;
    };
    const Case cases[] = {
        {"GoogleSignedIn", "GoogleLogin", "google-user-0800", "", true, true},
        {"GoogleWhileStoreMode", "CafeLogin", "google-user-0800", "store-account-0800", true,
         false},
        {"GoogleWithoutId", "GoogleLogin", "", "", true, false},
        {"StoreSignedIn", "CafeLogin", "", "store-account-0800", false, true},
        {"StoreWhileGuest", "GuestLogin", "", "store-account-0800", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccountWorld w;
        // No login is made here: the sign-outs decide from these three settings alone, so writing
        // them is enough.
        engine::Prefs::SetString("loginMode", c.mode);
        engine::Prefs::SetString("GoogleId", c.googleId);
        engine::Prefs::SetString("CafeId", c.cafeId);
        w.menu->ShowLoading();
        if (c.google) {
            w.session->UnLinkToGoogle();
        } else {
            w.session->UnLinkToCafeBazaar();
        }
        // Read straight after the call, with no frames run between: the sign-out does its work
        // before it returns.
        EXPECT_EQ(engine::Prefs::HasKey("loginMode"), !c.wiped);
        EXPECT_EQ(w.ReloadShown(), c.wiped);
        EXPECT_EQ(SessionWorld::Shown(w.menu->error), !c.wiped);
        if (!c.wiped) {
            EXPECT_FALSE(SessionWorld::Shown(w.menu->loadingInMenu));
        }
        // Signing out is local in every case, refused or not, so the server sees no request.
        EXPECT_EQ(w.server.TotalRequestCount(), 0u);
    }
}

// ---- credentials stay out of the log ---------------------------------------------------------

class Capture : public spdlog::sinks::base_sink<std::mutex> {
  public:
    std::string Text() {
        // base_sink holds this same mutex while it calls sink_it_, so Text can be called while
        // other threads log. It returns a copy, which stays valid after the lock is released.
        std::lock_guard lock(mutex_);
        return text;
    }

  protected:
    // Runs with the mutex already held by base_sink, so it must not lock it again. The payload is
    // the bare message without time or level and need not end in a zero byte, hence the append by
    // size.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        text.append(msg.payload.data(), msg.payload.size());
        text += '\n';
    }
    void flush_() override {}

  private:
    std::string text;
};

TEST(AccountLinkTest, IdsTokensAndKeysNeverReachTheLog) {
    auto capture = std::make_shared<Capture>();
    // Installed before the world is built, so its start and first login are captured too. The
    // inner block then destroys the world before the sink is taken away, so messages from its
    // teardown still have a sink.
    engine::SetLogSink(capture);
    {
        AccountWorld w;
        w.LoginAs("GuestLogin");
        // Copied now because the stored token is deleted further down, while the search at the end
        // still needs it.
        std::string token = w.Pref("nakama.authToken");
        GoogleSignIn::SetResult({Status::Succeeded, "google-secret-0900", ""});
        w.session->LinkToGoogle();
        ASSERT_TRUE(w.WaitForPost([&] { return w.Requests(kLinkCustom) == 1; }));
        w.AwaitLast();
        StoreAccountPlugin::SetLoginResult(true, "store-secret-0900");
        w.session->LinkToCafeBazaar();
        // The counters are not cleared between the two links, so the store's request is the second
        // one.
        ASSERT_TRUE(w.h.RunUntil([&] { return w.Requests(kLinkCustom) == 2; }, 5));
        w.AwaitLast();
        w.session->Disconnect();
        w.AwaitLast();
        // The stored Google id now leads the login.
        engine::Prefs::DeleteKey("nakama.authToken");
        // A second login, this time with a linked id, so that this path is searched for
        // credentials as well as the guest login.
        ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);

        std::string logged = capture->Text();
        // Proves that the capture received the session's messages. With an empty log the searches
        // below would pass without testing anything.
        EXPECT_NE(logged.find(">> Connection Success"), std::string::npos);
        for (const std::string& secret :
             {std::string("google-secret-0900"), std::string("store-secret-0900"), token,
              std::string(kDevice), w.server.options().serverKey}) {
            EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
        }
    }
    engine::SetLogSink(nullptr);
}

}  // namespace
}  // namespace forest::sessiontest
