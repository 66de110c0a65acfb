// The server data fetchers of the session manager: received flags, failure actions, a lapsed
// session, the configuration's partial failure, the A/B check, and the server-address setter.
#include "core/NakamaSessionManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LoadWorld.h"
#include "Loopback.h"
#include "core/CurancyManager.h"
#include "engine/Localization.h"
#include "engine/Time.h"
#include "platform/Analytics.h"

namespace forest {
namespace {

using loadtest::LoadWorld;
using sessiontest::SessionWorld;

// Login has already fetched the dice, so calling GetDic again writes its status line but sends
// nothing. Both records are cleared after the login so that they hold this one call's traces.
TEST(FetchFlags, ASecondCallWritesItsTextOnly) {
    LoadWorld w;
    ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    w.info->texts.clear();
    w.rpcs.Clear();
    w.Await(w.session->GetDic());
    const char* text =
        engine::Localization::IsPersian() ? "در حال دریافت تاس ها ..." : "Receiving dice";
    // Comparing the whole list also catches a second or repeated status text.
    EXPECT_EQ(w.info->texts, std::vector<std::string>{text});
    EXPECT_TRUE(w.rpcs.Calls().empty());
}

// Makes one request of a fetch fail and checks what the player sees, that the fetch stops there,
// and that its received flag stays clear. The flag decides whether a later call asks again, so
// setting it on failure would block the retry.
TEST(FetchFailures, EachFetchsAction) {
    using Call = std::function<engine::Task<void>(NakamaSessionManager&)>;
    // The panel a failed fetch raises; the plain error panel is expected to stay hidden in each
    // case.
    enum class Panel { None, ErrorNakama };
    struct Case {
        const char* name;
        const char* failing;
        std::optional<std::string> reply;  // none: the request fails
        Call call;
        bool overlayHidden;
        Panel panel;
        const char* notAsked;  // a later request of the same fetch that must not go out
    };
    // Two kinds of failure are covered: nullopt fails the request itself, while texts such as
    // "[1," arrive as answers that can't be parsed. A false overlayHidden means the loading
    // overlay is still up after the failure.
    const Case cases[] = {
        {"dice inventory", "list_all:DiceInv", std::nullopt, [](auto& s) { return s.GetDic(); },
         true, Panel::None, ""},
        {"chat packs, unparsable", "list_all:ChatPack", "{not json",
         [](auto& s) { return s.GetChatPack(); }, true, Panel::None, ""},
        {"vip ownership", "list_all:Vip", std::nullopt, [](auto& s) { return s.GetVip(); }, true,
         Panel::None, "getVipResource"},
        {"configuration", "config2", std::nullopt, [](auto& s) { return s.Config(); }, true,
         Panel::None, "getGoldResource"},
        {"daily mission", "getMission", std::nullopt, [](auto& s) { return s.GetMission(); }, false,
         Panel::None, ""},
        {"events, the first fails", "getEventNew", std::nullopt,
         [](auto& s) { return s.GetEvent(); }, false, Panel::None, "getEventVer2"},
        {"promotions", "getPromotion", "[1,", [](auto& s) { return s.GetPromotion(); }, false,
         Panel::None, ""},
        {"mission after a reward", "getMission", std::nullopt,
         [](auto& s) { return s.GetMissionAfterReward(); }, true, Panel::ErrorNakama, ""},
        {"next mission", "setNewMission", std::nullopt, [](auto& s) { return s.SetNewMission(); },
         true, Panel::ErrorNakama, ""},
        {"event after a game", "getEventNew", std::nullopt,
         [](auto& s) { return s.GetEventAfterGame(); }, false, Panel::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadWorld w;
        ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
        // Installed after the login, which needs the normal answers to succeed.
        w.rpcs.Answer(c.failing, c.reply);
        // A fresh scene's fetch: its flag is not set yet.
        for (bool* flag :
             {&w.session->diceReceived, &w.session->_chatPackReceived, &w.session->vipReceived,
              &w.session->_ConfigReceived, &w.session->missionRecived, &w.session->eventRecived,
              &w.session->promotionRecived})
            *flag = false;
        // Dropping the login's own requests lets the counts below start at zero. The overlay is
        // then raised by hand, so finding it hidden afterwards is the work of the fetch.
        w.rpcs.Clear();
        w.menu->ShowLoading();
        w.Await(c.call(*w.session));
        EXPECT_EQ(w.rpcs.Count(c.failing), 1);
        // An empty string marks a fetch with no follow-up request to check.
        if (*c.notAsked) {
            EXPECT_EQ(w.rpcs.Count(c.notAsked), 0);
        }
        EXPECT_EQ(!SessionWorld::Shown(w.menu->loadingInMenu), c.overlayHidden);
        EXPECT_EQ(SessionWorld::Shown(w.menu->errorNakama), c.panel == Panel::ErrorNakama);
        EXPECT_FALSE(SessionWorld::Shown(w.menu->error));
        // All seven flags were cleared above, so a single true one means that the failed fetch
        // marked something as received.
        EXPECT_FALSE(w.session->diceReceived || w.session->_chatPackReceived ||
                     w.session->vipReceived || w.session->_ConfigReceived ||
                     w.session->missionRecived || w.session->eventRecived ||
                     w.session->promotionRecived);
        // The next call asks again.
        w.Await(c.call(*w.session));
        // The count runs on from the first call: one request then, one more now.
        EXPECT_EQ(w.rpcs.Count(c.failing), 2);
    }
}

// The coin pack tag is the last request of the configuration fetch. Its failure must not undo the
// parts already handed over, so the received flag is set and the pack configuration is applied
// without a tag.
TEST(FetchConfig, ACoinPackTagFailureKeepsTheRest) {
    LoadWorld w;
    w.rpcs.Answer("list_all:last_coin_pack", std::nullopt);
    // The server clock is in seconds and nowTime in milliseconds, hence the factor: 1.5 becomes
    // 1500. Readings taken before and after the login bracket the time in the reply.
    const double before = w.server.NowUnix() * 1000.0;
    ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    EXPECT_TRUE(w.session->_ConfigReceived);
    EXPECT_GE(w.session->nowTime, before);
    EXPECT_LE(w.session->nowTime, w.server.NowUnix() * 1000.0);
    EXPECT_EQ(w.owners().Count("SetPackConfig"), 1);
    EXPECT_EQ(w.owners().Count("SetPackTag"), 0);
    EXPECT_EQ(w.session->encodeResults2, w.owners().lastArgument["SetPackConfig"]);
    // Without this, the equality above would also hold for two null values.
    EXPECT_FALSE(w.session->encodeResults2.is_null());
    w.rpcs.Clear();
    w.Await(w.session->Config());
    EXPECT_TRUE(w.rpcs.Calls().empty());  // the tag is not asked for again in this scene
}

// A fetch that finds the session lapsed logs in once more and then sends its request whatever came
// of that login.
TEST(FetchSession, ALapsedSessionLogsInAgainThenRequestsEitherWay) {
    for (bool reloginFails : {false, true}) {
        SCOPED_TRACE(reloginFails ? "the re-login fails" : "the re-login succeeds");
        LoadWorld w;
        ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
        w.rpcs.Clear();
        // Leaves out the first login's device authentication, so the single one counted below is
        // the re-login.
        w.server.ResetCounters();
        // The client's clock says the token has lapsed; the server still takes it.
        engine::Time::SetVirtualWallTime(std::chrono::system_clock::now() + std::chrono::hours(2));
        // Confirms that moving the clock really made the session count as lapsed; otherwise the
        // fetch would have no reason to log in.
        ASSERT_FALSE(w.session->IsConnected());
        if (reloginFails) w.session->_deviceId = "x";  // an id the server refuses
        w.Await(w.session->GetMissionAfterReward());
        EXPECT_EQ(w.Requests(sessiontest::kDeviceAuth), 1u);
        EXPECT_EQ(w.rpcs.Calls(), std::vector<std::string>{"getMission"});
        // Only the failed re-login's own panel.
        EXPECT_EQ(SessionWorld::Shown(w.menu->errorNakama), reloginFails);
        // Unlike the request log, the owners' record was not cleared: one hand-over comes from the
        // login's load and one from this fetch.
        EXPECT_EQ(w.owners().Count("GetMission"), 2);
    }
}

TEST(FetchWallet, AMissingMemberReadsZero) {
    LoadWorld w;
    const std::string userId = w.server.CreateDeviceAccount(sessiontest::kDevice);
    // The wallet has to be in place before the login, whose load reads it. With just gold in it,
    // coin becomes 7 and ticket 0, and the wallet still counts as received.
    w.server.SetWallet(userId, R"({"gold":7})");
    ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    EXPECT_EQ(CurancyManager::Instance()->coin, 7);
    EXPECT_EQ(CurancyManager::Instance()->ticket, 0);
    EXPECT_TRUE(w.session->WalletRecived);
}

// A null status opens the choice just as "ok" does, while "done" leaves it closed. In each case
// the first call sets the randomize flag, so the second one sends no request and can't open the
// choice again.
TEST(FetchRandomize, StatusOpensTheFirstSuitChoiceOnce) {
    struct Case {
        const char* reply;
        int opened;
    };
    for (const Case& c : {Case{R"({"status":"ok"})", 1}, Case{R"({"status":null})", 1},
                          Case{R"({"status":"done"})", 0}}) {
        SCOPED_TRACE(c.reply);
        LoadWorld w;
        ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
        w.rpcs.Answer("RandomizeCheck", c.reply);
        w.Await(w.session->GetRandomize());
        w.Await(w.session->GetRandomize());
        EXPECT_EQ(w.rpcs.Count("RandomizeCheck"), 1);
        EXPECT_TRUE(w.session->randomize);
        EXPECT_EQ(w.owners().Count("ShowSuitRandomize"), c.opened);
    }
}

// Plays the check against fetches that finish before or after it looks. A key decides whether its
// variant reads "B" or "ctrl". When the replies are reapplied, both go out: in the first case the
// VIP pack is applied again although its variant is "ctrl".
TEST(FetchABCheck, VariantsAndReappliedReplies) {
    struct Case {
        const char* name;
        bool shopKey, vipKey;
        bool flagsBefore;  // the fetches had finished 0.05 s after the start
        const char* shop;
        const char* vip;
        int reapplied;  // SetPackConfig and SetVipPack each
    };
    const Case cases[] = {
        {.name = "shop key, flags before",
         .shopKey = true,
         .vipKey = false,
         .flagsBefore = true,
         .shop = "B",
         .vip = "ctrl",
         .reapplied = 1},
        {.name = "vip key, flags after",
         .shopKey = false,
         .vipKey = true,
         .flagsBefore = false,
         .shop = "ctrl",
         .vip = "B",
         .reapplied = 0},
        {.name = "both keys, flags before",
         .shopKey = true,
         .vipKey = true,
         .flagsBefore = true,
         .shop = "B",
         .vip = "B",
         .reapplied = 1},
        {.name = "no key, flags after",
         .shopKey = false,
         .vipKey = false,
         .flagsBefore = false,
         .shop = "ctrl",
         .vip = "ctrl",
         .reapplied = 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The analytics values are static and outlive a case, so they are cleared before each one
        // and once more after the loop for the tests that follow.
        platform::Analytics::Clear();
        SessionWorld w;
        auto& owners = *LoadStandIns::Instance();
        platform::Analytics::SetABVariant("B");
        if (c.shopKey) platform::Analytics::SetRemoteConfigValue("shop", "on");
        if (c.vipKey) platform::Analytics::SetRemoteConfigValue("vip", "on");
        // No login runs here, so the kept replies are seeded by hand; the check hands these on
        // when it reapplies them.
        w.session->encodeResults2 = {{"pack", 1}};
        w.session->encodeResultsVipPack = {{"vip", 1}};
        // Started rather than awaited, because the test has to set the flags while the check is
        // still waiting.
        w.session->StartCoroutine(w.session->CheckConfigAB());
        auto setFlags = [&] { w.session->_ConfigReceived = w.session->vipReceived = true; };
        if (c.flagsBefore) setFlags();
        // Running 0.1 s goes past the check's 0.05 s wait, so flags set after this line come too
        // late to cause a reapply.
        w.h.RunFor(0.1);
        if (!c.flagsBefore) setFlags();
        w.h.RunFor(0.1);
        EXPECT_EQ(w.session->ShopABVariant, c.shop);
        EXPECT_EQ(w.session->VipABVariant, c.vip);
        EXPECT_EQ(owners.Count("SetPackConfig"), c.reapplied);
        EXPECT_EQ(owners.Count("SetVipPack"), c.reapplied);
        if (c.reapplied) {
            EXPECT_EQ(owners.lastArgument["SetVipPack"], w.session->encodeResultsVipPack);
        }
    }
    platform::Analytics::Clear();
}

// An end time counts as running only while it is later than nowTime: at 1000, an end of 1001 is
// still running and an end of exactly 1000 is over.
TEST(FetchServerTime, UnknownUntilTheConfigurationArrives) {
    SessionWorld w;
    EXPECT_FALSE(w.session->StillRunning(1.0));  // no configuration reply: nothing is running
    w.session->nowTime = 1000;
    EXPECT_TRUE(w.session->StillRunning(1001));
    EXPECT_FALSE(w.session->StillRunning(1000));
}

// An address offered while a session exists is ignored, and the same call takes effect once the
// session is reset. The address is static, so the last line empties it to keep it from reaching
// later tests.
TEST(SessionSetIp, TakenOnlyWithoutALiveSession) {
    loopback::Loopback w;
    w.Connect();
    w.session->SetIp("10.0.0.8");
    EXPECT_EQ(NakamaSessionManager::serverAdress, "");
    w.session->Session.reset();
    w.session->SetIp("10.0.0.7");
    EXPECT_EQ(NakamaSessionManager::serverAdress, "10.0.0.7");
    NakamaSessionManager::serverAdress.clear();
}

}  // namespace
}  // namespace forest
