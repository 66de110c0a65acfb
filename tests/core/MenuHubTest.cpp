// The menu hub: overlay flag, openers and their design events, table unlocks, the held back key,
// leaving a match, and the overlay companion's notice.
#include "ui/MenuManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Loopback.h"
#include "core/NakamaSessionManager.h"
#include "core/StreamNakama.h"
#include "engine/Animator.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Presentation.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "items/DiceManager.h"
#include "items/Gift.h"
#include "items/PetManager.h"
#include "items/SkinManager.h"
#include "items/SuitManager.h"
#include "items/VideoConfig.h"
#include "liveops/GetPlayerStat.h"
#include "match/NakamaManager.h"
#include "platform/Analytics.h"
#include "testkit/Harness.h"
#include "ui/ExitMenu.h"
#include "ui/LoadingMenuFunction.h"
#include "ui/MenuManagerUI.h"

namespace forest {
namespace {

using Obj = MenuManager::Obj;

// Builds a menu hub with its panels, player stats, stream and video state in a bare scene, without
// a server. Tests call an opener on the menu and then read three things: which panels are active,
// whether the avatars are shown, and which design events were recorded. A test that needs the
// network declares a loopback Wire before the Hub, so that the server is destroyed after the
// scene.
struct Hub {
    testkit::Harness h{0.02};
    MenuManager* menu = nullptr;
    GetPlayerStat* stat = nullptr;
    StreamNakama* stream = nullptr;
    VideoConfig* video = nullptr;

    // Panels start inactive unless asked otherwise, so a panel found active later was switched on
    // by the call under test.
    static engine::GameObject* Panel(const char* name, bool active = false) {
        auto* go = engine::GameObject::Create(name);
        go->SetActive(active);
        return go;
    }
    Hub() {
        // The event list is static and would carry over from an earlier test or table row;
        // clearing it lets tests compare the whole list.
        platform::Analytics::Clear();
        auto* go = engine::GameObject::Create("menu");
        menu = go->AddComponent<MenuManager>();
        stat = go->AddComponent<GetPlayerStat>();
        menu->myGetPlayerStat = stat;
        stream = engine::GameObject::Create("stream")->AddComponent<StreamNakama>();
        video = engine::GameObject::Create("video")->AddComponent<VideoConfig>();
        // The panels share a name but are separate objects, so switching one on cannot make a
        // check on another pass.
        for (Obj* o : {&menu->loadingInMenu,   &menu->mode,           &menu->win2Rule,
                       &menu->win4Rule,        &menu->exit,           &menu->exitInGame,
                       &menu->exitInGameNoDie, &menu->shop,           &menu->diceShop,
                       &menu->suitShop,        &menu->suitBackButton, &menu->randomText,
                       &menu->playButtons,     &menu->missionButton,  &menu->settingButton,
                       &menu->petShop,         &menu->vipShop,        &menu->skinShop,
                       &menu->skinPart,        &menu->stickerPart,    &menu->gift})
            *o = Panel("panel");
        // Starts on, as the avatars below do, so that a screen which hides it makes a visible
        // change.
        menu->suitBackButton->SetActive(true);
        for (int i = 0; i < 2; ++i) menu->skin.push_back(Obj(Panel("avatar", true)));
        h.RunFrames(1);
    }
    // An unset reference counts as not shown, so a false result does not prove that the panel
    // exists.
    static bool Shown(const Obj& o) { return o && o->activeSelf(); }
    // True only when all avatars are active. A false result means at least one is hidden, not that
    // all of them are.
    bool SkinsShown() const {
        for (const auto& s : menu->skin)
            if (!Shown(s)) return false;
        return true;
    }
};

// Shows twice and hides once. A counter would stand at 1 and keep the overlay up; a flag goes off
// at the first hide.
TEST(MenuOverlay, OneUncountedFlag) {
    Hub w;
    w.menu->ShowLoading();
    w.menu->ShowLoading();
    EXPECT_TRUE(Hub::Shown(w.menu->loadingInMenu));
    w.menu->HideLoading();
    EXPECT_FALSE(Hub::Shown(w.menu->loadingInMenu));
    // A hide with nothing shown is harmless; any hide ends the rewarded-video state.
    w.video->videoPlay = true;
    w.menu->HideLoading();
    EXPECT_FALSE(Hub::Shown(w.menu->loadingInMenu));
    EXPECT_FALSE(w.video->videoPlay);
}

// The four-player table opens after a two-player win and the six-player table after a four-player
// win. A locked table shows its rule notice and sends no join, yet the click event is recorded
// either way.
TEST(MenuTables, UnlockByWins) {
    struct Case {
        const char* name;
        bool sixPlayer;
        int win2, win4;
        bool win2Rule, win4Rule;
        std::vector<std::string> joinPayloads;  // what the server's "joinStream" received
        const char* event;
    };
    // The locked rows give the player wins of the wrong kind: 5 four-player wins do not open the
    // four-player table, and 9 two-player wins do not open the six-player one. The open rows have
    // exactly one win of the right kind and none of the other.
    const Case cases[] = {
        {"four, no two-player win", false, 0, 5, true, false, {}, "uiClick:1v3"},
        {"four, one two-player win",
         false,
         1,
         0,
         false,
         false,
         {R"({"room":"room_four_player"})"},
         "uiClick:1v3"},
        {"six, no four-player win", true, 9, 0, false, true, {}, "uiClick:1v5"},
        {"six, one four-player win",
         true,
         0,
         1,
         false,
         false,
         {R"({"room":"room_six_player"})"},
         "uiClick:1v5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own server, record and scene, so the payloads and events compared
        // below belong to that row alone.
        loopback::Wire wire;
        loopback::RpcRecord joins(wire.server, "joinStream");
        Hub w;
        // Set again because the harness inside Hub restarts the virtual clock after Wire has set
        // it.
        engine::Time::SetVirtualWallTime(std::chrono::system_clock::now());
        auto* session = engine::GameObject::Create("session")->AddComponent<NakamaSessionManager>();
        w.h.RunFrames(1);
        wire.Connect(*session, w.h);
        w.stat->Win2 = c.win2;
        w.stat->Win4 = c.win4;
        // A notice the other table left open is not touched by this one.
        if (c.sixPlayer) w.menu->win2Rule->SetActive(true);
        c.sixPlayer ? w.menu->ShowTable3() : w.menu->ShowTable2();
        // In the six-player rows the two-player notice was switched on by hand above, so it must
        // still be on whatever the row expects of ShowTable3.
        EXPECT_EQ(Hub::Shown(w.menu->win2Rule), c.sixPlayer || c.win2Rule);
        EXPECT_EQ(Hub::Shown(w.menu->win4Rule), c.win4Rule);
        // The openers return before the join request is answered, so pending tasks are run down
        // first. This matters for the locked rows too: a join sent by mistake would have arrived
        // by the time the payloads are compared.
        w.h.RunUntil([] { return engine::detail::PendingTaskCount().load() == 0; }, 5);
        EXPECT_EQ(joins.Payloads(), c.joinPayloads);
        EXPECT_EQ(platform::Analytics::Events(), std::vector<std::string>{c.event});
    }
}

// Walks one hub through a chain of screens, so each step starts from the state the last one left.
// Moving a step changes what the later checks prove.
TEST(MenuScreens, PickerShopsAndBackToTable) {
    Hub w;
    // Left open on purpose: opening the mode picker must also clear a rule notice from an earlier
    // try.
    w.menu->win2Rule->SetActive(true);
    w.menu->ShowMode();
    EXPECT_TRUE(Hub::Shown(w.menu->mode));
    EXPECT_FALSE(Hub::Shown(w.menu->win2Rule));
    EXPECT_FALSE(w.SkinsShown());
    w.menu->HideMode();
    EXPECT_FALSE(Hub::Shown(w.menu->mode));

    w.menu->BackToTable();
    // The avatars come back after a delay that ends between 0.4 and 0.6 seconds: still hidden at
    // the first check, all shown at the second.
    w.h.RunFor(0.4);
    EXPECT_FALSE(Hub::Shown(w.menu->skin[0]));
    w.h.RunFor(0.2);
    EXPECT_TRUE(w.SkinsShown());

    w.menu->ShowDiceShop();
    EXPECT_TRUE(Hub::Shown(w.menu->diceShop));
    EXPECT_FALSE(w.SkinsShown());
    w.menu->ShowShop();
    EXPECT_TRUE(Hub::Shown(w.menu->shop));

    // The first-time suit choice has no way back until a suit is chosen.
    w.menu->ShowSuitRandomize();
    EXPECT_TRUE(Hub::Shown(w.menu->suitShop));
    EXPECT_FALSE(Hub::Shown(w.menu->suitBackButton));
    EXPECT_TRUE(Hub::Shown(w.menu->randomText));
    w.menu->ShowBackSuit();
    EXPECT_FALSE(Hub::Shown(w.menu->suitShop));
    EXPECT_TRUE(Hub::Shown(w.menu->suitBackButton));
    EXPECT_FALSE(Hub::Shown(w.menu->randomText));
    EXPECT_TRUE(w.SkinsShown());

    w.menu->ShowPlayButtons();
    EXPECT_TRUE(Hub::Shown(w.menu->playButtons));
    EXPECT_FALSE(Hub::Shown(w.menu->missionButton));
    w.menu->HidePlayButtons();
    EXPECT_FALSE(Hub::Shown(w.menu->playButtons));
    EXPECT_TRUE(Hub::Shown(w.menu->settingButton));

    // The full list in order. Hiding the picker, going back to the table, the first suit choice
    // and the play buttons add nothing to it.
    EXPECT_EQ(platform::Analytics::Events(),
              (std::vector<std::string>{"uiClick:mode", "uiClick:Shop:DiceShop", "uiClick:Shop"}));
}

// Stands in for the item managers: each call noted with what the player saw at that moment.
class ItemsTrace : public ItemsLink {
  public:
    // Installs itself as the items port for its lifetime. The port's lambda holds this object's
    // address and the hub is held by reference, so the trace must stay in place and be declared
    // after the hub.
    ItemsTrace(const Hub& hub, const Obj& screen) : hub_(hub), screen_(screen) {
        saved_ = GamePorts::Current().items;
        GamePorts::Current().items = [this]() -> ItemsLink* { return this; };
    }
    // Without this the port would go on handing out a pointer to a destroyed object in the next
    // row.
    ~ItemsTrace() { GamePorts::Current().items = saved_; }

    std::vector<std::string> calls;
    void SetOrderDice() override { Note("SetOrderDice"); }
    void SetOrderPet() override { Note("SetOrderPet"); }
    void SetOrderSuit() override { Note("SetOrderSuit"); }
    void SetOrderSkin() override { Note("SetOrderSkin"); }
    void ShowDailyReward() override { Note("ShowDailyReward"); }

  private:
    // Records the moment of the call as text. "SetOrderDice: screen off, avatars on, events 1"
    // means the dice were sorted after the click was recorded, but before the shop appeared and
    // before the avatars were hidden.
    void Note(const char* call) {
        calls.push_back(std::string(call) + ": screen " + (Hub::Shown(screen_) ? "on" : "off") +
                        ", avatars " + (hub_.SkinsShown() ? "on" : "off") + ", events " +
                        std::to_string(platform::Analytics::Events().size()));
    }
    const Hub& hub_;
    Obj screen_;
    std::function<ItemsLink*()> saved_;
};

// Pins the order of steps inside each opener. Shops sort their items while the screen is still
// off, whereas the gift screen is already on when the daily reward is asked for.
TEST(MenuScreens, ShopsResortBeforeTheyOpenAndTheGiftsPickTheRewardAfter) {
    struct Case {
        const char* name;
        void (MenuManager::*open)();
        Obj MenuManager::*screen;
        std::vector<std::string> calls;
    };
    // The first suit choice has 0 events because it records no click before sorting, unlike the
    // ordinary suit shop. The last two rows expect an empty list: those screens call no item
    // manager.
    const Case cases[] = {
        {"dice shop",
         &MenuManager::ShowDiceShop,
         &MenuManager::diceShop,
         {"SetOrderDice: screen off, avatars on, events 1"}},
        {"pet shop",
         &MenuManager::ShowPetShop,
         &MenuManager::petShop,
         {"SetOrderPet: screen off, avatars on, events 1"}},
        {"suit shop",
         &MenuManager::ShowSuitShop,
         &MenuManager::suitShop,
         {"SetOrderSuit: screen off, avatars on, events 1"}},
        {"first suit choice",
         &MenuManager::ShowSuitRandomize,
         &MenuManager::suitShop,
         {"SetOrderSuit: screen off, avatars on, events 0"}},
        {"skin shop",
         &MenuManager::ShowSkinShop,
         &MenuManager::skinShop,
         {"SetOrderSkin: screen off, avatars on, events 1"}},
        {"skin half",
         &MenuManager::ShowSkinPart,
         &MenuManager::skinPart,
         {"SetOrderSkin: screen off, avatars on, events 1"}},
        {"gifts",
         &MenuManager::ShowGift,
         &MenuManager::gift,
         {"ShowDailyReward: screen on, avatars on, events 1"}},
        {"vip shop", &MenuManager::ShowVipShop, &MenuManager::vipShop, {}},
        {"shop", &MenuManager::ShowShop, &MenuManager::shop, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Hub w;
        // The member pointer picks the panel this row watches. The trace is destroyed before the
        // hub it refers to.
        ItemsTrace items(w, w.menu->*c.screen);
        (w.menu->*c.open)();
        EXPECT_EQ(items.calls, c.calls);
        EXPECT_TRUE(Hub::Shown(w.menu->*c.screen));
    }
}

// Uses the real port instead of a trace, first with no item managers in the scene and then with
// all five.
TEST(MenuScreens, OpenersReachTheItemManagersOfTheScene) {
    Hub w;
    // None in the scene: the screens open all the same.
    w.menu->ShowDiceShop();
    w.menu->ShowGift();
    EXPECT_TRUE(Hub::Shown(w.menu->gift));

    auto* go = engine::GameObject::Create("items");
    auto* dice = go->AddComponent<DiceManager>();
    auto* pet = go->AddComponent<PetManager>();
    auto* suit = go->AddComponent<SuitManager>();
    auto* skin = go->AddComponent<SkinManager>();
    auto* gift = go->AddComponent<Gift>();
    w.h.RunFrames(1);
    for (auto open :
         {&MenuManager::ShowDiceShop, &MenuManager::ShowPetShop, &MenuManager::ShowSuitShop,
          &MenuManager::ShowSuitRandomize, &MenuManager::ShowSkinShop, &MenuManager::ShowSkinPart,
          &MenuManager::ShowGift, &MenuManager::ShowVipShop}) {
        (w.menu->*open)();
    }
    // ShowDiceShop has run twice by now, but the first call came before the manager existed, so
    // the count is 1.
    EXPECT_EQ(dice->setOrderDiceCalls, 1);
    EXPECT_EQ(pet->setOrderPetCalls, 1);
    // Two openers lead to each of these managers: the suit shop and the first suit choice here,
    // the skin shop and the skin half below.
    EXPECT_EQ(suit->setOrderSuitCalls, 2);
    EXPECT_EQ(skin->setOrderSkinCalls, 2);
    EXPECT_EQ(gift->showDailyRewardCalls, 1);
}

// Holds Escape across many steps to show that the prompt is raised again at each step while the
// page switch happens once.
TEST(MenuBackKey, HeldKeyKeepsThePromptUp) {
    Hub w;
    engine::Presentation::EnsureInstalled();  // the input stage samples the key
    auto* pages = Hub::Panel("pages", true)->AddComponent<MenuManagerUI>();
    // The bound is inclusive so that kExitPage is a valid index. Pages and canvas groups are
    // filled in step, as both lists are read by the same index.
    for (int i = 0; i <= ExitMenu::kExitPage; ++i) {
        auto* page = engine::GameObject::Create("page", pages->transform());
        pages->currentPage.emplace_back(page);
        pages->cg.emplace_back(page->AddComponent<engine::CanvasGroup>());
    }
    pages->gameObject()->AddComponent<ExitMenu>()->managerUI = pages;
    engine::Input::SetKey(engine::KeyCode::Escape, true);
    // One second is 50 steps of 0.02 seconds, enough for the page fade checked below to finish
    // with the key still down.
    w.h.RunFor(1.0);
    EXPECT_TRUE(Hub::Shown(w.menu->exit));
    // Switches to the page being entered or already shown are ignored: holding switches once.
    EXPECT_EQ(pages->currentPageIndex, ExitMenu::kExitPage);
    EXPECT_EQ(pages->enteringPage(), -1);
    EXPECT_EQ(pages->cg[0]->alpha, 0);
    EXPECT_EQ(pages->cg[ExitMenu::kExitPage]->alpha, 1);
    // Closed by its own button while the key is still held: the next step shows it again.
    w.menu->exit->SetActive(false);
    w.h.RunFor(0.1);
    EXPECT_TRUE(Hub::Shown(w.menu->exit));
    // Letting go does not close the prompt. Once the key is up, closing the prompt lasts, as the
    // final check shows.
    engine::Input::SetKey(engine::KeyCode::Escape, false);
    w.h.RunFor(0.5);
    EXPECT_TRUE(Hub::Shown(w.menu->exit));
    w.menu->exit->SetActive(false);
    w.h.RunFor(0.5);
    EXPECT_FALSE(Hub::Shown(w.menu->exit));
}

// A finished match, won or lost, brings up the exitInGameNoDie prompt. Without a result, or
// without a match hub at all, the plain one appears, and never both together.
TEST(MenuExitInGame, PromptFollowsTheMatchResult) {
    struct Case {
        const char* name;
        bool hub, winner, loser;
        bool noDie;
    };
    const Case cases[] = {
        {"no match hub", false, false, false, false},
        {"result not in", true, false, false, false},
        {"won", true, true, false, true},
        {"lost", true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Hub w;
        if (c.hub) {
            auto* hub = engine::GameObject::Create("hub")->AddComponent<NakamaManager>();
            w.h.RunFrames(1);
            // Set after the hub's first frame, so nothing done in that frame can overwrite the
            // row's result.
            hub->winnerMan = c.winner;
            hub->loserMan = c.loser;
        }
        w.menu->ExitInGame();
        EXPECT_EQ(Hub::Shown(w.menu->exitInGameNoDie), c.noDie);
        EXPECT_EQ(Hub::Shown(w.menu->exitInGame), !c.noDie);
        EXPECT_EQ(platform::Analytics::Events(), std::vector<std::string>{"uiClick:quitInGame"});
    }
}

// Counts the overlay's retries.
class CountingLoading : public LoadingMenuFunction {
  public:
    int retries = 0;
    engine::Task<void> Retry() override {
        // Counted before the base call, so the count is right as soon as Retry is called, even if
        // the returned task is still running.
        ++retries;
        return LoadingMenuFunction::Retry();
    }
};

// Follows the overlay through a failed connection, an ordinary notice and a new account. The
// canvas group's blocksRaycasts serves as the sign that the overlay is up.
TEST(LoadingMenuFunctionTest, NoticeRetriesOnlyAfterAFailedConnection) {
    testkit::Harness h;
    auto* go = engine::GameObject::Create("loading");
    auto* loading = go->AddComponent<CountingLoading>();
    auto* text = go->AddComponent<engine::Text>();
    loading->m_Text = text;
    loading->canvas = go->AddComponent<engine::CanvasGroup>();
    h.RunFrames(1);
    // By the first frame the component must have made itself the shared instance, which is held as
    // the base type.
    EXPECT_EQ(LoadingMenuFunction::instance.TryGet(), static_cast<LoadingMenuFunction*>(loading));

    loading->ConnectionFailed();
    EXPECT_EQ(text->text(), "conection fiald");
    EXPECT_TRUE(loading->canvas->blocksRaycasts);
    loading->HideNotification();
    EXPECT_FALSE(loading->canvas->blocksRaycasts);
    EXPECT_EQ(loading->retries, 1);

    // An ordinary notice after a failed one: the count stays at 1, so the earlier failure was used
    // up by the first hide and does not cause a second retry.
    loading->ShowNotification("User is already a member of a clan. Leave current clan first");
    loading->HideNotification();
    EXPECT_EQ(loading->retries, 1);

    loading->ShowHideLoading(true);
    EXPECT_TRUE(loading->canvas->blocksRaycasts);
    loading->NewAccountCreated();
    EXPECT_FALSE(loading->canvas->blocksRaycasts);
    EXPECT_TRUE(loading->newAcount);
}

}  // namespace
}  // namespace forest
