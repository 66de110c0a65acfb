// The paged panel on the virtual clock: the fade-out, switch and grow-in of a page switch, the
// header slide, the tab highlights, nested panels, overlapping switches and the new-account
// landing on the profile editor; and the tab switcher.
#include "ui/MenuManagerUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CanvasGroup.h"
#include "engine/Color.h"
#include "engine/EngineTestSupport.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "social/ProfileUpdatePanel.h"
#include "testkit/Harness.h"
#include "ui/LoadingMenuFunction.h"
#include "ui/TabMenuManager.h"
#include "ui/UiPorts.h"

namespace forest {
namespace {

using engine::GameObject;

// A power of two is exact in binary floating point, so the repeated fade steps add up without
// rounding. Eight steps take 0.125 s, the bound the first test checks.
constexpr double kStep = 1.0 / 64;  // frames and fixed steps: alpha 1 to 0 in exactly 8 steps
// Neither colour is white, the colour a new caption has, so a caption the switch never touched can
// be recognised.
constexpr engine::Color kOff{0.5f, 0.5f, 0.5f, 1};
constexpr engine::Color kOn{1, 0.8f, 0, 1};

// Exact comparison is enough, because the panel assigns these colours whole and does not blend
// them.
bool Same(engine::Color a, engine::Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A panel of `pages` pages laid out as a scene would: page 0 visible, the others at alpha 0.
struct Paged {
    testkit::Harness h{kStep};
    // Saved because the fixed step is global engine state; the destructor restores it for the
    // tests that follow.
    double savedFixed = engine::Time::fixedDeltaTime();
    GameObject* root = nullptr;
    MenuManagerUI* ui = nullptr;
    std::vector<GameObject*> pages;
    std::vector<engine::CanvasGroup*> groups;

    explicit Paged(int count = 4, bool startNow = true) {
        // Fixed steps are made equal to frames, so each frame brings one fade step and frame
        // counts can be turned into seconds by multiplying by kStep.
        engine::Time::SetFixedDeltaTime(kStep);
        root = GameObject::Create("paged");
        ui = root->AddComponent<MenuManagerUI>();
        for (int i = 0; i < count; ++i) {
            auto* page = GameObject::Create("page" + std::to_string(i), root->transform());
            auto* group = page->AddComponent<engine::CanvasGroup>();
            group->alpha = i == 0 ? 1.0f : 0.0f;
            group->blocksRaycasts = i == 0;
            pages.push_back(page);
            groups.push_back(group);
            // `currentPage` and `cg` are parallel lists: entry i of both must belong to the same
            // page, so they are filled together.
            ui->currentPage.emplace_back(page);
            ui->cg.emplace_back(group);
        }
        // The first frame starts the component. With `startNow` false, the caller has to run it.
        if (startNow) h.RunFrame();
    }
    ~Paged() { engine::Time::SetFixedDeltaTime(savedFixed); }

    engine::Vector3 Scale(int i) const {
        return pages[static_cast<std::size_t>(i)]->transform()->localScale();
    }
    // Runs frames until no transition runs (at most 3 s).
    void Finish() {
        // Waits on all three signs of a transition, since the fade flags and the entering page
        // need not clear in the same frame. The 3 s limit keeps a stuck switch from hanging the
        // test; the checks that follow then report it.
        h.RunUntil([&] { return ui->enteringPage() == -1 && !ui->fadingIn && !ui->fadingOut; }, 3);
    }
    // Exactly one page visible and catching input, every page still active.
    void ExpectOnlyShown(int shown) const {
        // Pages are hidden by alpha and blocked input, not by deactivation, hence the check that
        // each is still active. The alphas are compared exactly: a finished fade must land on 0 or
        // 1, not near it.
        for (std::size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE("page " + std::to_string(i));
            const bool on = static_cast<int>(i) == shown;
            EXPECT_TRUE(pages[i]->activeSelf());
            EXPECT_EQ(groups[i]->alpha, on ? 1.0f : 0.0f);
            EXPECT_EQ(groups[i]->blocksRaycasts, on);
        }
        EXPECT_EQ(ui->currentPageIndex, shown);
        EXPECT_EQ(ui->enteringPage(), -1);
        EXPECT_FALSE(ui->fadingOut);
        EXPECT_FALSE(ui->fadingIn);
    }
};

TEST(PagedPanel, SwitchFadesOutSwitchesAndGrowsIn) {
    Paged p;
    p.ui->newShopSubPanel(2);
    // The fade-out starts within the call, and the old page stops taking input at once, before any
    // frame has run.
    EXPECT_TRUE(p.ui->fadingOut);
    EXPECT_FALSE(p.groups[0]->blocksRaycasts);
    int framesToBlank = 0;
    // The index must stay on the old page for as long as that page is visible. The cap of 100
    // frames ends the loop if the fade never finishes.
    while (p.groups[0]->alpha > 0 && framesToBlank < 100) {
        EXPECT_EQ(p.ui->currentPageIndex, 0) << "after " << framesToBlank << " frames";
        p.h.RunFrame();
        ++framesToBlank;
    }
    EXPECT_LE(framesToBlank * kStep, 0.125);
    float largest = 0;
    // The counter carries on from the fade-out, so 400 limits the whole switch. The largest scale
    // is tracked because the growth beyond 1 is gone by the time the switch ends.
    while (p.ui->enteringPage() != -1 && framesToBlank < 400) {
        p.h.RunFrame();
        ++framesToBlank;
        largest = std::max(largest, p.Scale(2).x);
    }
    EXPECT_GT(largest, 1.0f);  // grown past 1 during the fade-in, snapped back at the end
    EXPECT_EQ(p.Scale(2), engine::Vector3::one());
    p.ExpectOnlyShown(2);
}

TEST(PagedPanel, SwitchToTheCurrentPageDoesNothing) {
    Paged p;
    // Header and highlights are fully wired, with the tab at 120 and the highlight at 0, so that
    // staying put is due to the ignored switch and not to missing parts. The 1.5 s run is longer
    // than a slide takes.
    p.ui->headerButton = true;
    p.ui->downButton = true;
    auto* highlight = GameObject::Create("hl")->AddComponent<engine::RectTransform>();
    p.ui->highLightRect = highlight;
    auto* tab = GameObject::Create("tab0")->AddComponent<engine::RectTransform>();
    tab->SetAnchoredPosition({120, 0});
    p.ui->buttonRect = {tab};
    GameObject* mark = GameObject::Create("mark0");
    p.ui->highLightImage = {mark};
    p.ui->newShopSubPanel(0);
    p.h.RunFor(1.5);
    EXPECT_EQ(highlight->anchoredPosition().x, 0);
    EXPECT_TRUE(mark->activeSelf());
    p.ExpectOnlyShown(0);
}

TEST(PagedPanel, PageOutsideThePanelIsLoggedAndIgnored) {
    enginetest::LogCapture log;
    Paged p;
    // The two values just outside the valid range 0 to 3. The captured log keeps growing, but each
    // message contains its page number, so one page's message cannot satisfy the other's check.
    for (int page : {-1, 4}) {
        p.ui->newShopSubPanel(page);
        p.h.RunFor(0.5);
        p.ExpectOnlyShown(0);
        EXPECT_TRUE(log.Contains("no page " + std::to_string(page) + " among 4"));
    }
}

TEST(PagedPanel, TabHighlightsFollowTheSwitch) {
    struct Case {
        const char* name;
        bool targetHasHighlight;
        bool markOld, markNew;  // highlight shown afterwards
        bool oldCaptionOff, newCaptionOn;
    } cases[] = {
        {.name = "both tabs have highlights",
         .targetHasHighlight = true,
         .markOld = false,
         .markNew = true,
         .oldCaptionOff = true,
         .newCaptionOn = true},
        {.name = "target entry empty: no tab highlighted",
         .targetHasHighlight = false,
         .markOld = false,
         .markNew = false,
         .oldCaptionOff = true,
         .newCaptionOn = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paged p(3);
        p.ui->downButton = true;
        p.ui->offColor = kOff;
        p.ui->onColor = kOn;
        GameObject* old = GameObject::Create("mark0");
        GameObject* next = GameObject::Create("mark2");
        // Hidden beforehand, so finding it active afterwards can only come from the switch. In the
        // second case it is not in the list at all and must stay hidden.
        next->SetActive(false);
        p.ui->highLightImage = {old, nullptr, c.targetHasHighlight ? next : nullptr};
        std::vector<engine::Text*> captions;
        for (int i = 0; i < 3; ++i) {
            captions.push_back(GameObject::Create("caption")->AddComponent<engine::Text>());
            p.ui->higlLighText.emplace_back(captions.back());
        }
        // No frame runs before the checks: marks and captions change inside the call, ahead of the
        // fade. With an empty target entry the old tab is still switched off, but the new caption
        // is not coloured.
        p.ui->newShopSubPanel(2);
        EXPECT_EQ(old->activeSelf(), c.markOld);
        EXPECT_EQ(next->activeSelf(), c.markNew);
        EXPECT_EQ(Same(captions[0]->color(), kOff), c.oldCaptionOff);
        EXPECT_EQ(Same(captions[2]->color(), kOn), c.newCaptionOn);
        EXPECT_TRUE(Same(captions[1]->color(), engine::Color::White()));
    }
}

TEST(PagedPanel, HeaderSlidesOntoTheTabAndAnEmptyTabMovesNothing) {
    Paged p(3);
    p.ui->headerButton = true;
    auto* highlight = GameObject::Create("hl")->AddComponent<engine::RectTransform>();
    highlight->SetAnchoredPosition({-200, 40});
    p.ui->highLightRect = highlight;
    auto* tab2 = GameObject::Create("tab2")->AddComponent<engine::RectTransform>();
    tab2->SetAnchoredPosition({180, 40});
    p.ui->buttonRect = {nullptr, nullptr, tab2};

    p.ui->newShopSubPanel(2);
    p.h.RunFor(0.25);
    // A quarter second in, the highlight must be strictly between -200 and 180, which rules out a
    // jump. After 1.25 s it must be exactly on the tab.
    const float early = highlight->anchoredPosition().x;
    EXPECT_GT(early, -200);
    EXPECT_LT(early, 180);
    p.h.RunFor(1.0);
    EXPECT_EQ(highlight->anchoredPosition().x, 180);
    EXPECT_EQ(highlight->anchoredPosition().y, 40);

    p.ui->newShopSubPanel(1);  // no tab rectangle for page 1
    p.h.RunFor(1.5);
    EXPECT_EQ(highlight->anchoredPosition().x, 180);
}

TEST(PagedPanel, NestedPanelIsEnabledOnEntryAndDisabledWhenLeft) {
    Paged p(3);
    auto* nested = p.pages[1]->AddComponent<MenuManagerUI>();
    nested->SetEnabled(false);
    p.ui->newShopSubPanel(1);
    // Two frames are 1/32 s, well inside the 0.125 s fade-out. The nested panel must not wake
    // until its page has become the current one.
    p.h.RunFrames(2);
    EXPECT_FALSE(nested->enabled()) << "still fading out";
    p.Finish();
    EXPECT_TRUE(nested->enabled());
    p.ui->newShopSubPanel(2);
    p.Finish();
    EXPECT_FALSE(nested->enabled());
    // Leaving a page disables only the nested component; its page object stays active like the
    // others.
    EXPECT_TRUE(p.pages[1]->activeSelf());
}

// Overlapping switches share the fade flags: each switch first completes the running one.
TEST(PagedPanel, SwitchDuringASwitchCompletesTheRunningOneFirst) {
    struct Case {
        const char* name;
        double secondAfter;  // seconds after the first switch
    } cases[] = {
        {"during the fade-out", 0.05},
        {"during the fade-in", 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paged p;
        auto* nested = p.pages[1]->AddComponent<MenuManagerUI>();
        nested->SetEnabled(false);
        p.ui->newShopSubPanel(1);
        p.h.RunFor(c.secondAfter);
        p.ui->newShopSubPanel(2);
        // The second call finishes the first switch before starting its own: page 1 becomes
        // current at full alpha and its nested panel is enabled, all without a frame.
        EXPECT_EQ(p.ui->currentPageIndex, 1) << "the running switch completed at once";
        EXPECT_EQ(p.groups[1]->alpha, 1.0f);
        EXPECT_TRUE(nested->enabled());
        // Were this repeated request not ignored, it would complete the switch to page 2 at once,
        // and `enteringPage` would no longer be 2.
        p.ui->newShopSubPanel(2);  // the page being entered: ignored
        EXPECT_EQ(p.ui->enteringPage(), 2);
        p.Finish();
        p.ExpectOnlyShown(2);
        EXPECT_EQ(p.Scale(1), engine::Vector3::one());
        EXPECT_EQ(p.Scale(2), engine::Vector3::one());
        EXPECT_FALSE(nested->enabled());
        // One more second gives any leftover of the interrupted switch time to act; the panel must
        // not change again.
        p.h.RunFor(1.0);
        p.ExpectOnlyShown(2);
    }
}

// Closing the screen mid-switch stops the routine; the switch completes rather than leaving the
// fade flags to blank the page once the screen is open again.
TEST(PagedPanel, ScreenClosedDuringASwitchReopensOnTheNewPage) {
    Paged p;
    p.ui->newShopSubPanel(1);
    p.h.RunFor(0.05);
    // Closes the screen about three frames into the fade-out, while page 0 is still partly
    // visible.
    p.root->SetActive(false);
    p.h.RunFor(0.1);
    p.root->SetActive(true);
    p.h.RunFor(1.0);
    p.ExpectOnlyShown(1);
    // A further switch has to work normally, which it would not if a fade flag had remained set
    // from the interrupted one.
    p.ui->newShopSubPanel(2);
    p.Finish();
    p.ExpectOnlyShown(2);
}

TEST(PagedPanel, NewAccountLandsOnceOnTheProfileEditor) {
    testkit::Harness h{kStep};
    auto* loading = GameObject::Create("loading")->AddComponent<LoadingMenuFunction>();
    auto* editor = GameObject::Create("editor")->AddComponent<ProfileUpdatePanel>();
    editor->backButton = GameObject::Create("back")->AddComponent<engine::Button>();
    // The panel reaches the editor only through this port, so the test connects it before any
    // profile panel starts.
    UiPorts::Current().showUpdatePanel = [editor](bool canTerminate) {
        editor->ShowUpdatePanel(canTerminate);
    };
    h.RunFrame();
    loading->newAcount = true;

    auto build = [](bool profil) {
        GameObject* root = GameObject::Create("profile panel");
        // Kept inactive while `profil` and the pages are filled in, so the component sees complete
        // settings when the object is activated below.
        root->SetActive(false);
        auto* ui = root->AddComponent<MenuManagerUI>();
        ui->profil = profil;
        for (int i = 0; i < 2; ++i) {
            auto* page = GameObject::Create("page", root->transform());
            ui->currentPage.emplace_back(page);
            ui->cg.emplace_back(page->AddComponent<engine::CanvasGroup>());
        }
        root->SetActive(true);
        return ui;
    };
    MenuManagerUI* other = build(false);
    h.RunFrame();
    EXPECT_TRUE(loading->newAcount) << "only the profile panel consumes the flag";
    EXPECT_EQ(other->enteringPage(), -1);

    // Both panels qualify, but the first one clears the flag as it moves to page 1, so the second
    // finds nothing to do and stays on page 0.
    MenuManagerUI* first = build(true);
    MenuManagerUI* second = build(true);
    h.RunFor(0.5);
    EXPECT_EQ(first->currentPageIndex, 1);
    EXPECT_EQ(second->currentPageIndex, 0);
    // Prepared without its back button: a new account cannot leave the editor.
    EXPECT_FALSE(editor->backButton->gameObject()->activeSelf());
    EXPECT_FALSE(loading->newAcount);
    // The port is shared and its function holds a pointer to this test's editor, so it is cleared
    // before the harness goes away.
    UiPorts::Current().showUpdatePanel = nullptr;
}

TEST(TabSwitcher, ShowsOneTabAndItsPage) {
    testkit::Harness h;
    auto* tabs = GameObject::Create("tabs")->AddComponent<TabMenuManager>();
    std::vector<GameObject*> looks, pages;
    for (int i = 0; i < 3; ++i) {
        looks.push_back(GameObject::Create("look"));
        pages.push_back(GameObject::Create("page"));
        tabs->buttonOn.emplace_back(looks.back());
        tabs->page.emplace_back(pages.back());
    }
    // A tab counts as shown only when its look and its page are both active. A false entry could
    // therefore hide one that was left on, which is why two of them are also checked singly below.
    auto shown = [&] {
        std::vector<bool> out;
        for (int i = 0; i < 3; ++i) out.push_back(looks[i]->activeSelf() && pages[i]->activeSelf());
        return out;
    };
    tabs->ShowTab(1);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(looks[0]->activeSelf());
    EXPECT_FALSE(pages[2]->activeSelf());
    // An index beyond the three tabs leaves the current tab showing instead of clearing it.
    tabs->ShowTab(7);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    tabs->DeActiveAll();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
}

}  // namespace
}  // namespace forest
