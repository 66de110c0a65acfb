/*
 * Builds two separate leaderboard views: the rank screen with its five tabbed pages, and the
 * global board panel with paging buttons. Both register a row template first and hand its name to
 * their component, so rows can be made from it later. On the rank screen, BuildPage makes each
 * list with its pinned own rank, and the tab callbacks switch pages and markers before asking the
 * component for a board. The widgets are stored in the fields of leadrbord and LeaderboardPanel,
 * which do the loading. Side mirrors the rows and tabs for the language when they are built.
 */
#include "app/scenes/RankScreen.h"

#include <functional>
#include <string>
#include <vector>

#include "app/scenes/LeaderboardPanel.h"
#include "app/scenes/SceneKit.h"
#include "engine/Behaviour.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/Localization.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/RtlText.h"
#include "engine/ScrollRect.h"
#include "engine/Task.h"
#include "engine/Transform.h"
#include "liveops/Leadrbord.h"

namespace forest {
namespace {

using engine::GameObject;
using scenekit::ButtonObject;
using scenekit::Label;
using scenekit::Panel;
using scenekit::UiObject;

using scenekit::Say;

// Reading side: +1 puts a thing on the right in Persian and on the left in English.
float Side() {
    return engine::Localization::IsPersian() ? 1.f : -1.f;
}

const engine::Color kRowInk{0.93f, 0.93f, 0.88f, 1};

// The three labels of a row, the rank on the reading side.
leadrbordObj* Row(GameObject& go) {
    // Row serves both the list's template and the pinned own rank. The latter already has a
    // RectTransform from UiObject, so one is added only where it is missing.
    if (!go.GetComponent<engine::RectTransform>()) go.AddComponent<engine::RectTransform>();
    if (auto* rect = go.GetComponent<engine::RectTransform>()) rect->SetSizeDelta({640, 84});
    auto* back = UiObject("Back", go.transform(), {0, 0}, {640, 84});
    back->AddComponent<engine::Image>()->SetColor(engine::Color{0.1f, 0.16f, 0.12f, 0.85f});
    auto* row = go.AddComponent<leadrbordObj>();
    // In Persian the rank is centred at 270 on the right and the score at -240 on the left; in
    // English both signs flip. The name's centre is 40 towards the rank, as the score's label is
    // the wider of the two.
    const float s = Side();
    row->position = Label(go.transform(), "Rank", "", {s * 270, 0}, {80, 60}, 24, kRowInk);
    row->playerName = Label(go.transform(), "Name", "", {s * 40, 0}, {360, 60}, 22, kRowInk);
    row->record = Label(go.transform(), "Score", "", {-s * 240, 0}, {140, 60}, 24,
                        engine::Color{1, 0.84f, 0.3f, 1});
    return row;
}

// The board a screen opens on: the all-time wins, as if its tab were tapped.
class RankScreenOpener : public engine::Behaviour {
  public:
    engine::Ref<leadrbord> screen;

  protected:
    // Runs whenever the screen becomes active, so reopening it returns to the all-time board and
    // not to the tab left last. While the ref is unset it does nothing, which covers an enable
    // before BuildRankScreen has filled it in.
    void OnEnable() override {
        if (auto* s = screen.TryGet()) s->ShowAll();
    }
};

// What BuildPage hands back for wiring into leadrbord. countdown stays null on the pages built
// without a time limit.
struct Page {
    GameObject* page = nullptr;
    engine::Transform* rows = nullptr;
    leadrbordObj* own = nullptr;
    ScrollSanpLeadrbord* snap = nullptr;
    engine::RtlText* countdown = nullptr;
};

// The list's first row rests where the scroller snaps it back to (world height
// `ScrollSanpLeadrbord::kSnapHeight`, canvas y 120 at this layout); the own rank is pinned under
// the list.
Page BuildPage(engine::Transform* parent, const char* name, bool timed) {
    Page p;
    p.page = UiObject(name, parent, {0, 0}, {700, 560});
    engine::Transform* t = p.page->transform();
    GameObject* own = UiObject("OwnRank", t, {0, -248}, {640, 64});
    p.own = Row(*own);
    GameObject* view = UiObject("List", t, {0, -25}, {660, 372});
    view->AddComponent<engine::RectMask2D>();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    // Unrestricted movement without inertia keeps the scroll view from pulling or gliding the
    // content by itself, so after a drag the return is left to the snap component.
    scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
    scroll->inertia = false;
    // The list is centred at y -25 and the content at 145 inside it, which gives the resting
    // height of 120 on the canvas. Moving either one breaks the match with the snap height.
    GameObject* content = UiObject("Content", view->transform(), {0, 145}, {640, 80});
    scroll->content = content->GetComponent<engine::RectTransform>();
    p.rows = content->transform();
    p.snap = view->AddComponent<ScrollSanpLeadrbord>();
    p.snap->ScrollPanel = content->GetComponent<engine::RectTransform>();
    // The drag listeners hold a ref, so a drag that ends after the scroller is destroyed is
    // ignored. Both ends are needed: the snap component learns of a drag through these two calls.
    engine::Ref<ScrollSanpLeadrbord> ref(p.snap);
    scroll->onBeginDrag.AddListener([ref](const engine::PointerEventData&) {
        if (ref) ref->startDraging();
    });
    scroll->onEndDrag.AddListener([ref](const engine::PointerEventData&) {
        if (ref) ref->endDraging();
    });
    if (timed) {
        p.countdown = Label(t, "EndTime", "", {0, 184}, {400, 30}, 20);
        p.countdown->preserveNumbers = true;
    }
    // Pages start hidden, so nothing shows until a tab or the screen's opening picks one.
    p.page->SetActive(false);
    return p;
}

}  // namespace

// Builds the screen hidden and returns it with its component. The order of the five pages, All,
// True, Kick, Weekly, Daily, is shared by the pages, markers, tab names and actions below and has
// to be changed in all of them together.
RankScreen BuildRankScreen(engine::Transform* parent) {
    engine::Object::RegisterTemplate(kRankRowTemplate, [](GameObject& root) { Row(root); });
    RankScreen o;
    o.root =
        Panel(parent, "Rank", Say("رتبه‌ها", "Leaderboards"), {0, 0}, {780, 600}, true);
    engine::Transform* t = o.root->transform();
    auto* screen = o.root->AddComponent<leadrbord>();
    o.screen = screen;
    screen->rowTemplate = kRankRowTemplate;

    const Page all = BuildPage(t, "AllPage", false);
    const Page right = BuildPage(t, "TruePage", false);
    const Page kick = BuildPage(t, "KickPage", false);
    const Page weekly = BuildPage(t, "WeeklyPage", true);
    const Page daily = BuildPage(t, "DailyPage", true);
    screen->allPage = all.page;
    screen->truePage = right.page;
    screen->kickPage = kick.page;
    screen->weeklyPage = weekly.page;
    screen->dailyPage = daily.page;
    screen->parent = all.rows;
    screen->parentTrue = right.rows;
    screen->ParentKick = kick.rows;
    screen->parentWeekly = weekly.rows;
    screen->parentDaily = daily.rows;
    screen->myRankAll = all.own;
    screen->myRankTrue = right.own;
    screen->myRankKick = kick.own;
    screen->myRankWeekly = weekly.own;
    screen->myRankDaily = daily.own;
    screen->snapAll = all.snap;
    screen->snapTrue = right.snap;
    screen->snapKick = kick.snap;
    screen->snapWeekly = weekly.snap;
    screen->snapDaily = daily.snap;
    screen->weeklyEndTime = weekly.countdown;
    screen->dailyEndTime = daily.countdown;

    // The tab row, first tab on the reading side; each tab's marker sits under it.
    GameObject* tabs = UiObject("Tabs", t, {0, 222}, {720, 50});
    engine::Ref<leadrbord> ref(screen);
    struct Tab {
        const char* name;
        const char* persian;
        const char* english;
    };
    const Tab row[] = {{"AllTab", "همه", "All time"},
                       {"TrueTab", "جواب درست", "Right"},
                       {"KickTab", "زدن", "Captures"},
                       {"WeeklyTab", "هفتگی", "Weekly"},
                       {"DailyTab", "روزانه", "Daily"}};
    std::vector<GameObject*> markers;
    for (int i = 0; i < 5; ++i) {
        // The five centres are 288, 144, 0, -144 and -288 in Persian and the reverse in English.
        // Buttons are 136 wide at a step of 144, which leaves gaps of 8. The button loop below
        // repeats the formula, so a marker stays under its tab only while the two agree.
        const float x = Side() * (288.f - 144.f * static_cast<float>(i));
        GameObject* marker =
            UiObject(std::string(row[i].name) + "On", tabs->transform(), {x, -26}, {120, 6});
        marker->AddComponent<engine::Image>()->SetColor(engine::Color{1, 0.84f, 0.3f, 1});
        marker->SetActive(false);
        markers.push_back(marker);
    }
    // The component gets the markers of the three boards it switches itself; those at 1 and 2 are
    // handled by the callbacks below.
    screen->allOn = markers[0];
    screen->weeklyOn = markers[3];
    screen->dailyOn = markers[4];
    // The right-guess and capture tabs are switched here, as their buttons are configured: their
    // page and marker shown, every other page and marker hidden, then the board's own rank.
    const std::vector<GameObject*> pages = {all.page, right.page, kick.page, weekly.page,
                                            daily.page};
    // Shows the page and marker at one index and hides the rest; -1 matches no index and so hides
    // them all. The lists are captured by value because the callbacks run long after this function
    // has returned.
    auto only = [pages, markers](int shown) {
        for (std::size_t k = 0; k < pages.size(); ++k) {
            pages[k]->SetActive(int(k) == shown);
            markers[k]->SetActive(int(k) == shown);
        }
    };
    // The page changes first and the request follows, so for the right-guess and capture boards
    // the page is already visible while its rows load. For the other three everything is hidden
    // and the component then shows its own page and marker.
    const std::function<void()> actions[] = {
        [ref, only] {
            only(-1);  // the true and kick pages too: ShowAll switches only its three
            if (ref) ref->ShowAll();
        },
        [ref, only] {
            only(1);
            if (ref) engine::Forget(ref->GetLeaderBoardTrue());
        },
        [ref, only] {
            only(2);
            if (ref) engine::Forget(ref->GetLeaderBoardKick());
        },
        [ref, only] {
            only(-1);
            if (ref) ref->ShowWeekly();
        },
        [ref, only] {
            only(-1);
            if (ref) ref->ShowDaily();
        },
    };
    for (int i = 0; i < 5; ++i) {
        const float x = Side() * (288.f - 144.f * static_cast<float>(i));
        ButtonObject(tabs->transform(), row[i].name, Say(row[i].persian, row[i].english), {x, 0},
                     actions[i], {136, 44});
    }

    // The spinner starts hidden and is handed to the component, so showing it during a load is up
    // to leadrbord.
    GameObject* loading = UiObject("loading", t, {0, -50}, {48, 48});
    loading->AddComponent<engine::Image>()->SetSpriteAddress("boot/spinner");
    loading->SetActive(false);
    screen->loading = loading;
    scenekit::HideButton(o.root, t, "Close", "X", {360, 268}, {44, 44});
    // Its callback here is empty; the button is returned in the result so that the caller can
    // reach it.
    o.globalButton =
        ButtonObject(t, "GlobalButton", Say("جهانی", "Global"), {-330, 268}, [] {}, {110, 40});

    o.root->AddComponent<RankScreenOpener>()->screen = screen;
    // Deactivated last, after the opener has its screen, so the next activation runs OnEnable with
    // everything wired.
    o.root->SetActive(false);
    return o;
}

// Builds the panel and stores its buttons in LeaderboardPanel's fields. Their callbacks are empty
// here, so what a tap does is decided by the code that holds those fields.
LeaderboardPanel* BuildGlobalBoardPanel(engine::Transform* parent) {
    engine::Object::RegisterTemplate(kGlobalRowTemplate, [](GameObject& root) {
        if (!root.GetComponent<engine::RectTransform>()) root.AddComponent<engine::RectTransform>();
        root.GetComponent<engine::RectTransform>()->SetSizeDelta({600, 44});
        auto* entry = root.AddComponent<LeaderboardEntry>();
        // The whole row opens its player's profile.
        // The backing takes the tap for the row's button (which tints only its own graphic).
        UiObject("Back", root.transform(), {0, 0}, {600, 44})
            ->AddComponent<engine::Image>()
            ->SetColor(engine::Color{0.1f, 0.16f, 0.12f, 0.85f});
        entry->_profile = root.AddComponent<engine::Button>();
        const float s = Side();
        entry->_rank = Label(root.transform(), "Rank", "", {s * 250, 0}, {80, 40}, 20, kRowInk);
        entry->_username = Label(root.transform(), "Name", "", {s * 20, 0}, {340, 40}, 20, kRowInk);
        entry->_score = Label(root.transform(), "Score", "", {-s * 230, 0}, {120, 40}, 20,
                              engine::Color{1, 0.84f, 0.3f, 1});
    });
    GameObject* go = Panel(parent, "GlobalLeaderboard", Say("جدول جهانی", "Global leaderboard"),
                           {0, 0}, {720, 580}, true);
    engine::Transform* t = go->transform();
    auto* panel = go->AddComponent<LeaderboardPanel>();
    auto* group = go->AddComponent<engine::CanvasGroup>();
    // The group hides the panel, not the object's active flag: alpha 0 makes it invisible, and
    // with raycasts off the taps go through to what lies behind. Showing it therefore takes both
    // settings.
    group->alpha = 0;
    group->blocksRaycasts = false;
    panel->canvasGroup = group;
    panel->rowTemplate = kGlobalRowTemplate;

    const struct {
        const char* name;
        const char* persian;
        const char* english;
        // A pointer to a member names the field each tab's button goes into, so one loop can fill
        // three different fields.
        engine::Ref<engine::Button> LeaderboardPanel::*slot;
    } tabs[] = {{"GlobalTab", "همه", "Everybody", &LeaderboardPanel::_showGlobal},
                {"ClanTab", "قبیله", "Clan", &LeaderboardPanel::_showClan},
                {"FriendsTab", "دوستان", "Friends", &LeaderboardPanel::_showFriends}};
    for (int i = 0; i < 3; ++i) {
        // Gives 200, 0 and -200 in Persian and the mirror image in English, so the first tab is
        // where reading starts. Buttons are 180 wide, with 20 between them.
        const float x = Side() * (200.f - 200.f * static_cast<float>(i));
        GameObject* tab = ButtonObject(t, tabs[i].name, Say(tabs[i].persian, tabs[i].english),
                                       {x, 210}, [] {}, {180, 44});
        panel->*tabs[i].slot = tab->GetComponent<engine::Button>();
    }

    GameObject* view = UiObject("List", t, {0, -10}, {620, 360});
    view->AddComponent<engine::RectMask2D>();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    GameObject* content = UiObject("Content", view->transform(), {0, 0}, {600, 360});
    auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 4;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    // Without forced expansion the rows keep their own 600 by 44; with it, a short list would be
    // spread over the whole content. With the spacing of 4 each row takes 48, so the 360 high view
    // shows seven rows and a half.
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    scroll->content = content->GetComponent<engine::RectTransform>();
    panel->_userList = content->transform();

    // Older pages on the reading side's start.
    panel->_prevPageButton =
        ButtonObject(t, "PrevPage", Say("قبلی", "Previous"), {Side() * 200, -225}, [] {}, {160, 44})
            ->GetComponent<engine::Button>();
    // Placed opposite the previous button: in Persian next is on the left at -200, in English on
    // the right, so paging follows the reading direction.
    panel->_nextPageButton =
        ButtonObject(t, "NextPage", Say("بعدی", "Next"), {-Side() * 200, -225}, [] {}, {160, 44})
            ->GetComponent<engine::Button>();
    panel->backButton =
        ButtonObject(t, "Back", "X", {330, 260}, [] {}, {44, 44})->GetComponent<engine::Button>();
    return panel;
}

}  // namespace forest
