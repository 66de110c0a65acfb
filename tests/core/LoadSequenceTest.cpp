// The load after login over loopback: request order and waits, the hand-over, later passes,
// stored progress, the tutorial check's table, and a load that stops at the wallet.
#include "core/NakamaSessionManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "LoadWorld.h"
#include "core/CurancyManager.h"
#include "engine/Localization.h"
#include "engine/Prefs.h"

namespace forest {
namespace {

using loadtest::LoadWorld;

// The requests of the awaited steps, in step order: each is sent only after the one before it
// was answered.
const std::vector<std::string> kAwaited = {
    "TutorialCheck",    "config2",         "getGoldResource",  "list_all:last_coin_pack",
    "getMission",       "get7DailyGift",   "list_all:Vip",     "getVipResource",
    "list_all:DiceInv", "list_all:PetInv", "list_all:SuitInv", "list_all:SkinInv",
    "getEventNew",      "getEventVer2"};

std::vector<std::string> Only(const std::vector<std::string>& calls,
                              const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const auto& c : calls) {
        if (std::find(names.begin(), names.end(), c) != names.end()) out.push_back(c);
    }
    return out;
}

std::size_t Position(const std::vector<std::string>& calls, const std::string& name) {
    return static_cast<std::size_t>(std::find(calls.begin(), calls.end(), name) - calls.begin());
}

TEST(LoadSequence, FreshLoginInOrderThenTheMenu) {
    const std::string language = engine::Localization::CurrentLanguage();
    for (const char* shown : {"English", "Persian"}) {
        SCOPED_TRACE(shown);
        engine::Localization::SetLanguage(shown);
        LoadWorld w;
        const double before = w.server.NowUnix() * 1000.0;
        ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
        const double after = w.server.NowUnix() * 1000.0;
        const auto calls = w.rpcs.Calls();
        EXPECT_EQ(Only(calls, kAwaited), kAwaited);
        // Steps not waited for go out after the awaited step before them was answered (they may
        // overlap what follows).
        const struct {
            const char* call;
            const char* after;
        } started[] = {{"configeVideoAds", "TutorialCheck"},
                       {"getDailyGift", "list_all:last_coin_pack"},
                       {"list_all:ChatPack", "getMission"},
                       {"CountStream", "list_all:SkinInv"},
                       {"getPromotion", "getEventVer2"}};
        for (const auto& s : started) {
            SCOPED_TRACE(s.call);
            const auto at = Position(calls, s.call);
            ASSERT_LT(at, calls.size());
            EXPECT_GT(at, Position(calls, s.after));
        }
        EXPECT_EQ(calls.size(), kAwaited.size() + 5);
        w.Hand();
        EXPECT_TRUE(w.session->loadMenu);
        EXPECT_TRUE(w.MenuShown());
        EXPECT_FALSE(w.TutorialShown());
        EXPECT_EQ(w.successes, 1);
        EXPECT_FALSE(sessiontest::SessionWorld::Shown(w.menu->error));
        EXPECT_FALSE(sessiontest::SessionWorld::Shown(w.menu->errorNakama));
        // The status line shows each fetch as it starts, in the current language.
        const bool persian = std::string(shown) == "Persian";
        const auto& texts = w.info->texts;
        for (const char* english :
             {"Receiving game settings", "Receiving wallet", "Getting Skins", "Receiving Event"}) {
            EXPECT_EQ(std::count(texts.begin(), texts.end(), english), persian ? 0 : 1) << english;
        }
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "در حال دریافت کیف پول بازی ..."),
                  persian ? 1 : 0);
        // The owners got their replies, and the table fees are in place for matchmaking.
        EXPECT_EQ(w.owners().coinFee[0], 50);
        EXPECT_EQ(w.owners().coinFee[3], 400);
        // The data set's "$now": the server's clock when it answered.
        EXPECT_GE(w.session->nowTime, before);
        EXPECT_LE(w.session->nowTime, after);
        EXPECT_EQ(w.owners().Count("StartMenu"), 0);  // "finished" gives no lobby hint
        EXPECT_EQ(engine::Prefs::GetInt("Tutorial", 0), 5);
    }
    engine::Localization::SetLanguage(language);
}

TEST(LoadSequence, ASecondConnectRepeatsOnlyTheLifecycleSteps) {
    LoadWorld w;
    ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    w.Hand();
    const auto owners = w.owners().calls.size();
    w.rpcs.Clear();
    w.server.ResetCounters();
    ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    w.Hand();
    EXPECT_EQ(w.rpcs.Calls(), std::vector<std::string>{"CountStream"});
    EXPECT_EQ(w.server.RequestCount("/v2/notification"), 1u);  // the listing again
    EXPECT_EQ(w.successes, 2);
    EXPECT_TRUE(w.MenuShown());
    // Only the once-flagged owners' own calls, the kept shop and VIP replies applied again by the
    // A/B check, and the friends listing show up again.
    std::vector<std::string> again(w.owners().calls.begin() + static_cast<long>(owners),
                                   w.owners().calls.end());
    for (const auto& call : again) {
        EXPECT_TRUE(call == "GetAdsConfig" || call == "GiftGetDataDailyGift" ||
                    call == "DailyGiftGetDataDailyGift" || call == "FriendsGet" ||
                    call == "SetPackConfig" || call == "SetVipPack")
            << call;
    }
}

TEST(LoadSequence, StoredProgressSkipsItsRequest) {
    struct Case {
        const char* name;
        const char* key;
        int value;
        const char* skipped;
    };
    const Case cases[] = {{"tutorial lobby hints done", "Tutorial", 4, "TutorialCheck"},
                          {"seven-day calendar complete", "allDaillyGet", 1, "get7DailyGift"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadWorld w;
        engine::Prefs::SetInt(c.key, c.value);
        ASSERT_EQ(w.Login(), AuthenticationResponse::Authenticated);
        w.Hand();
        EXPECT_EQ(w.rpcs.Count(c.skipped), 0);
        EXPECT_TRUE(w.session->loadMenu);
        EXPECT_TRUE(w.MenuShown());
    }
}

TEST(LoadSequence, TutorialCheckByStatusAndStoredProgress) {
    enum class Way { Menu, Tutorial, None };
    struct Case {
        const char* name;
        std::optional<std::string> reply;  // none: the request fails
        int stored;
        int storedAfter;
        bool loadMenu;
        int hints;
        Way way;
    };
    const Case cases[] = {
        {"step1, new player", R"({"status":"step1"})", 0, 0, false, 0, Way::Tutorial},
        {"step1 after the tutorial match", R"({"status":"step1"})", 2, 2, true, 1, Way::Menu},
        {"step2, new player", R"({"status":"step2"})", 0, 2, true, 1, Way::Menu},
        {"step2 keeps a stored 3", R"({"status":"step2"})", 3, 3, true, 1, Way::Menu},
        {"step3, new player", R"({"status":"step3"})", 0, 3, true, 1, Way::Menu},
        {"finished", R"({"status":"finished"})", 1, 5, true, 0, Way::Menu},
        {"unknown status", R"({"status":"step9"})", 0, 0, true, 0, Way::Menu},
        {"no status", R"({})", 0, 0, true, 0, Way::Menu},
        {"check fails", std::nullopt, 0, 0, false, 0, Way::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadWorld w;
        engine::Prefs::SetInt("Tutorial", c.stored);
        w.rpcs.Answer("TutorialCheck", c.reply);
        if (c.way == Way::None) {
            EXPECT_ANY_THROW(w.Login());
        } else {
            EXPECT_EQ(w.Login(), AuthenticationResponse::Authenticated);
        }
        w.Hand();
        EXPECT_EQ(engine::Prefs::GetInt("Tutorial", -1), c.storedAfter);
        EXPECT_EQ(w.session->loadMenu, c.loadMenu);
        EXPECT_EQ(w.session->tutorialRecived, c.reply.has_value());
        EXPECT_EQ(w.owners().Count("StartMenu"), c.hints);
        EXPECT_EQ(w.MenuShown(), c.way == Way::Menu);
        EXPECT_EQ(w.TutorialShown(), c.way == Way::Tutorial);
        // Whatever the check said, the rest of the data is loaded.
        EXPECT_EQ(w.rpcs.Count("getPromotion"), 1);
        EXPECT_EQ(sessiontest::SessionWorld::Shown(w.menu->error), c.way == Way::None);
        EXPECT_EQ(sessiontest::SessionWorld::Shown(w.menu->errorNakama), c.way == Way::None);
        EXPECT_EQ(w.successes, c.way == Way::None ? 0 : 1);
    }
}

TEST(LoadSequence, AnUnparsableWalletStopsTheLoadUntilRepaired) {
    LoadWorld w;
    const std::string userId = w.server.CreateDeviceAccount(sessiontest::kDevice);
    w.server.SetWallet(userId, "not a wallet");
    engine::Prefs::SetString("MatchmakerMatched", "match-7");
    EXPECT_ANY_THROW(w.Login());
    const auto calls = w.rpcs.Calls();
    EXPECT_EQ(calls.back(), "list_all:last_coin_pack");  // step 6 was the last to ask
    EXPECT_EQ(w.rpcs.Count("getMission"), 0);
    EXPECT_EQ(w.successes, 0);
    EXPECT_EQ(w.hub->conectedAginCalls, 0);
    EXPECT_TRUE(sessiontest::SessionWorld::Shown(w.menu->errorNakama));
    EXPECT_FALSE(w.session->WalletRecived);

    // The reconnect panel's retry runs what was not done; what was done is not asked again.
    w.server.SetWallet(userId, R"({"gold":1200,"ticket":3})");
    w.rpcs.Clear();
    EXPECT_EQ(w.Login(), AuthenticationResponse::Authenticated);
    w.Hand();
    EXPECT_EQ(CurancyManager::Instance()->coin, 1200);
    EXPECT_EQ(w.rpcs.Count("config2"), 0);
    EXPECT_EQ(w.rpcs.Count("getMission"), 1);
    EXPECT_EQ(w.rpcs.Count("getPromotion"), 1);
    EXPECT_EQ(w.successes, 1);
    EXPECT_EQ(w.hub->conectedAginCalls, 1);
    EXPECT_TRUE(w.MenuShown());
}

}  // namespace
}  // namespace forest
