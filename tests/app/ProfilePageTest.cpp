// The profile page as the login scene builds it: the statistics panel's labels and dialogs
// reach the page's objects, and the match hub's wins reach the panel's counters.
#include "app/scenes/ProfilePage.h"

#include <gtest/gtest.h>

#include <string>

#include "app/scenes/GamePorts.h"
#include "app/scenes/SceneKit.h"
#include "board/GameManager.h"
#include "core/NakamaSessionManager.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Prefs.h"
#include "engine/Presentation.h"
#include "engine/RectTransform.h"
#include "engine/RtlText.h"
#include "engine/Transform.h"
#include "liveops/GetPlayerStat.h"
#include "liveops/Leadrbord.h"
#include "liveops/LevelBar.h"
#include "liveops/RandomCharacter.h"
#include "match/ModeManager.h"
#include "match/NakamaManager.h"
#include "offline/DialogManagerMenu.h"
#include "shop/PromotionManager.h"
#include "testkit/Harness.h"
#include "testkit/Screenshot.h"
#include "ui/MenuManager.h"

namespace forest {
namespace {

// Test rig: a profile page under a root object, with the session, menu and rating prompt it is
// wired to. The harness is the first member, so it exists before the constructor body makes
// objects and is destroyed last.
struct Page {
    testkit::Harness h;
    MenuManager* menu = nullptr;
    engine::GameObject* prompt = nullptr;
    ProfilePageObjects o;

    Page() {
        // The session and the menu come before the page, since BuildProfilePage takes the menu by
        // reference and the tests expect the menu to hold the page's panel afterwards.
        engine::GameObject::Create("session")->AddComponent<NakamaSessionManager>();
        menu = engine::GameObject::Create("menu")->AddComponent<MenuManager>();
        auto* root = engine::GameObject::Create("root");
        root->AddComponent<engine::RectTransform>();
        auto* profile = engine::GameObject::Create("Profile");
        profile->AddComponent<engine::RectTransform>();
        // Parenting under root gives the labels the path root/Profile/..., which Text and the
        // level bar test look up by name.
        profile->transform()->SetParent(root->transform());
        prompt = engine::GameObject::Create("RatePrompt");
        // The prompt starts hidden, so finding it active later proves that the rating port opened
        // it.
        prompt->SetActive(false);
        o = BuildProfilePage(profile->transform(), root->transform(), *menu, prompt);
        h.RunFrames(1);
    }
    // Reads a label by its path. A missing object or label yields a text naming that path, so a
    // comparison fails with a readable message instead of following a null pointer.
    std::string Text(const std::string& path) const {
        auto* go = engine::GameObject::Find(path);
        auto* label = go ? go->GetComponent<engine::RtlText>() : nullptr;
        return label ? label->text() : "<missing " + path + ">";
    }
};

TEST(ProfilePage, TheFillReachesThePagesLabels) {
    Page p;
    // The wiring is checked before the data: with a link missing, the fill's later label checks
    // would fail without telling why.
    ASSERT_EQ(p.menu->myGetPlayerStat.TryGet(), p.o.stat);
    ASSERT_TRUE(p.o.stat->links);
    EXPECT_EQ(p.o.stat->Rate.TryGet(), p.prompt);
    EXPECT_EQ(p.o.randomCharacter->stat.TryGet(), p.o.stat);
    ASSERT_NE(LeaderboardLinks::Current(), nullptr);
    EXPECT_EQ(LeaderboardLinks::Current()->GoldColor(), p.o.stat->gold) << "leaderboard gold";
    backend::User user;
    user.username = "sara77";
    user.displayName = "Sara";
    // MoneyWins is a string while the other figures are numbers, and GamesPlayed4 is left out, so
    // the fill has to cope with both.
    user.metadata = R"({"GamesPlayed2":4,"GamesPlayed6":2,"MoneyWins":"1200","GamesWin2":3,)"
                    R"("GamesWin4":2,"GamesWin6":1,"TrueAnswer":7,"FalseAnswer":5,)"
                    R"("KickPlayer":9,"DoubleDice":8})";
    ASSERT_TRUE(p.o.stat->GetData(user).Result());
    // In the order of Value0 to Value8: games played summed over the table sizes (4 + 2 = 6, the
    // absent GamesPlayed4 adding nothing), the winnings with their coin sprite tag, wins at 2, 4
    // and 6 seats, right and wrong answers, kicks and double dice.
    const char* shown[] = {"6", "1200<sprite=0>", "3", "2", "1", "7", "5", "9", "8"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(p.Text("root/Profile/ProfileStats/Value" + std::to_string(i)), shown[i]) << i;
    EXPECT_EQ(p.Text("root/Profile/ProfileStats/NameProfile"), "Sara");

    // The dialog is opened after the fill because its input is expected to start from the display
    // name the fill brought in.
    p.o.stat->ShowChangeName();
    EXPECT_TRUE(p.o.changeName->activeSelf());
    EXPECT_EQ(p.o.stat->input->text(), "Sara");
}

TEST(ProfilePage, MatchWinsRaiseTheCountersByTableAndTheRatingOpensThePrompt) {
    Page p;
    auto* hubObject = engine::GameObject::Create("NakamaManager");
    auto* hub = hubObject->AddComponent<NakamaManager>();
    auto* picker = engine::GameObject::Create("ModeManager")->AddComponent<ModeManager>();
    auto* game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    // This joins the hub to the rest of the game. The test calls the hub alone afterwards, and the
    // wins and the rating still have to arrive at the page's panel.
    WireMatchHub(*hub, *picker, *game);
    for (const char* table : {"city1", "city2", "city4", "city8", "friends", "event"}) {
        // SetWin takes no argument, so the table has to be in place before the call for the win to
        // count towards the right size.
        hub->_table = table;
        hub->SetWin();
    }
    // Six wins leave 2 + 1 + 1 = 4 on the three counters, so some of the tables in the list must
    // not count towards them.
    EXPECT_EQ(p.o.stat->Win2, 2);
    EXPECT_EQ(p.o.stat->Win4, 1);
    EXPECT_EQ(p.o.stat->Win6, 1);

    hub->ports().Rate();  // the hub's prompt after a prize place opens the panel's dialog
    EXPECT_TRUE(p.prompt->activeSelf());
}

// The level bar redraws half a second after each opening of the page; its marker rides the fill
// end and leaves an empty bar.
TEST(ProfilePage, TheLevelBarShowsHalfASecondAfterEachOpening) {
    Page p;
    ASSERT_NE(p.o.level, nullptr);
    XPManager& level = *p.o.level;
    // The marker is found as the bar's first child, so a new child placed before it would break
    // this test.
    engine::GameObject* marker = level.xpBar->transform()->GetChild(0)->gameObject();
    // The wait of 0.6 s covers the half-second delay with a little to spare.
    p.h.RunFor(0.6);
    EXPECT_EQ(level.Text_Level->text(), "1");
    EXPECT_EQ(level.Text_Xp->text(), "0/50");
    EXPECT_FLOAT_EQ(level.xpBar->fillAmount(), 0);
    EXPECT_FALSE(marker->activeSelf());

    // xp is a static member, so the new value is there for the next redraw without touching the
    // bar itself.
    XPManager::xp = 30;
    engine::GameObject* page = engine::GameObject::Find("root/Profile");
    // Hiding and showing the page counts as a new opening and starts the delay again.
    page->SetActive(false);
    page->SetActive(true);
    // At 0.4 s the old text must still stand; the further 0.2 s brings the total to 0.6 s, past
    // the redraw.
    p.h.RunFor(0.4);
    EXPECT_EQ(level.Text_Xp->text(), "0/50") << "redrawn before half a second";
    p.h.RunFor(0.2);
    EXPECT_EQ(level.Text_Xp->text(), "30/50");
    // 30 of 50 points fill 0.6 of the bar.
    EXPECT_FLOAT_EQ(level.xpBar->fillAmount(), 0.6f);
    EXPECT_TRUE(marker->activeSelf());
    const float width = level.xpBar->GetComponent<engine::RectTransform>()->rect().width;
    // The marker sits 20 units short of the fill's end: on a bar 200 wide it would be at 0.6 * 200
    // - 20 = 100.
    EXPECT_FLOAT_EQ(marker->transform()->localPosition().x, 0.6f * width - 20);
    // The static xp outlives this page, so it goes back to 0 for tests that expect an empty bar.
    XPManager::xp = 0;
}

// The fill of a guest's new account starts the lobby's name prompt and the promotions'
// starter-pack countdown; a lobby without either only logs.
TEST(ProfilePage, ANewGuestsFillStartsTheNamePromptAndTheStarterCountdown) {
    // 2026-12-31T12:00:00Z, the account made an hour before.
    constexpr double kNow = 1'798'718'400'000;
    // Both rounds build a fresh page and run the same fill. They differ in whether the hint and
    // promotion managers exist to receive it.
    for (const bool lobby : {true, false}) {
        SCOPED_TRACE(lobby ? "lobby" : "no lobby");
        Page p;
        // The clock is in milliseconds and is set before the fill, so that the account's age comes
        // out as one hour.
        NakamaSessionManager::Instance()->nowTime = kNow;
        engine::Prefs::SetInt("Tutorial", 4);
        // These stay null in the round without a lobby, which leaves the loop body before they are
        // used.
        DialogManagerMenu* hints = nullptr;
        PromotionManager* promotions = nullptr;
        if (lobby) {
            hints = engine::GameObject::Create("hints")->AddComponent<DialogManagerMenu>();
            hints->profile = engine::GameObject::Create("ProfilePointer");
            // The pointer starts hidden, so its showing up can be put down to the name prompt.
            hints->profile->SetActive(false);
            promotions = engine::GameObject::Create("promotions")->AddComponent<PromotionManager>();
        }
        backend::User user;
        user.username = "guest7";
        // The panel's own constant is used, so the test keeps to whatever name the code takes for
        // a guest's.
        user.displayName = GetPlayerStat::kGuestName;
        user.createTime = "2026-12-31T11:00:00Z";
        user.metadata = R"({"GamesWin2":1})";
        ASSERT_TRUE(p.o.stat->GetData(user).Result());
        EXPECT_TRUE(p.o.stat->newUser);
        // The round without a lobby runs the same 3.1 s, so delayed work also gets its turn with
        // nobody there to receive it.
        p.h.RunFor(3.1);
        if (!lobby) continue;
        EXPECT_TRUE(hints->profile->activeSelf()) << "the prompt points at the profile";
        EXPECT_TRUE(promotions->_timerShow);
        // The countdown ends 48 hours after the account was made, in seconds although the clock is
        // in milliseconds: 1,798,718,400 - 3,600 + 172,800 = 1,798,887,600.
        EXPECT_DOUBLE_EQ(promotions->endTime, (kNow - 3'600'000 + 172'800'000) / 1000);
    }
}

// The page on the menu's screen, filled, and the random avatar screen: a gold name in Persian,
// the guest in English.
TEST(ProfilePageScreenshot, BothLanguages) {
    constexpr int kWidth = 800, kHeight = 600;
    // One picture pair: the interface language and the user data that fills the page.
    struct Look {
        const char* language;
        const char* displayName;
        const char* metadata;
    };
    for (const Look& look :
         {Look{"Persian", "سارا",
               R"({"GamesPlayed2":12,"GamesPlayed4":5,"GamesWin2":7,"GamesWin4":2,)"
               R"("MoneyWins":"12500","TrueAnswer":31,"FalseAnswer":9,"KickPlayer":4,)"
               R"("DoubleDice":11,"goldName":9000000000000})"},
          Look{"English", "مهمان", R"({"GamesPlayed2":1,"TrueAnswer":2})"}}) {
        SCOPED_TRACE(look.language);
        testkit::Harness h;
        // The language is set before anything is built, so the page's texts and layout are made in
        // it from the start.
        engine::Localization::SetLanguage(look.language);
        engine::Application::SetScreenSize(kWidth, kHeight);
        engine::FontLibrary::SetDefault(nullptr);
        engine::Presentation::EnsureInstalled();
        engine::AssetCatalogue::Initialize();
        auto* session = engine::GameObject::Create("NakamaSessionManager")
                            ->AddComponent<NakamaSessionManager>();
        // A fixed clock keeps the picture the same from run to run. The first look's goldName
        // value of 9e12 lies beyond it, and the second look has none.
        session->nowTime = 1e12;
        // The account has to be filled in before the next line reaches into it for the avatar.
        session->Account = backend::Account{};
        session->Account->user.avatarUrl = "Girl-Blue";
        auto* menu = engine::GameObject::Create("MenuManager")->AddComponent<MenuManager>();
        engine::GameObject* canvas =
            scenekit::ScreenCanvas(scenekit::MainCamera(), kWidth, kHeight);
        engine::GameObject* page =
            scenekit::Panel(canvas->transform(), "Profile", "Profile", {0, 0}, {560, 380}, true);
        // No rating prompt is passed, as nothing in this test opens it.
        const ProfilePageObjects o =
            BuildProfilePage(page->transform(), canvas->transform(), *menu, nullptr);
        backend::User user;
        user.username = "sara77";
        user.displayName = look.displayName;
        user.metadata = look.metadata;
        ASSERT_TRUE(o.stat->GetData(user).Result());
        h.RunFor(0.6);  // the level bar draws after half a second
        testkit::ExpectFrameMatchesReference("app", std::string("profile_") + look.language, kWidth,
                                             kHeight);
        // The page is hidden first, so the second picture shows the avatar screen without the
        // profile behind it.
        page->SetActive(false);
        o.randomAvatar->SetActive(true);
        h.RunFor(0.3);
        testkit::ExpectFrameMatchesReference("app", std::string("random_avatar_") + look.language,
                                             kWidth, kHeight);
    }
    // The language is a global setting, so it is put back for the tests that follow in the same
    // process.
    engine::Localization::SetLanguage("Persian");
}

}  // namespace
}  // namespace forest
