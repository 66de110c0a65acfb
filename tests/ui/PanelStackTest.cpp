// The panel framework: panels shown and hidden by canvas group, the panel stack's open and close
// rules, the lazy panel lookup, the connecting panel against the real session manager and the
// stand-in server, and the server-address panel.
#include "ui/MenuManagerNakma.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/SessionWorld.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/EngineTestSupport.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Prefs.h"
#include "engine/Transform.h"
#include "testkit/Harness.h"
#include "ui/LoadingMenu.h"
#include "ui/Menu.h"
#include "ui/ServerIpMenu.h"
#include "ui/UiPorts.h"

namespace forest {
namespace {

using engine::GameObject;

// Adds nothing to Menu, so the tests that use it see the base behaviour alone.
class Panel : public Menu {};

// Makes a panel with its own canvas group. Alpha is set to 0 so that it starts hidden, while its
// game object stays active.
Panel* MakePanel(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    auto* panel = go->AddComponent<Panel>();
    panel->canvasGroup = go->AddComponent<engine::CanvasGroup>();
    panel->canvasGroup->alpha = 0;
    return panel;
}

// Stricter than IsShown: the panel must also be fully opaque, catch clicks and sit on an active
// object.
bool Visible(const MenuBody<engine::Behaviour>* p) {
    return p->IsShown() && p->canvasGroup->alpha == 1 && p->canvasGroup->blocksRaycasts &&
           p->gameObject()->activeSelf();
}

// Hiding must leave the game object active. Only alpha and blocksRaycasts change, so components on
// the panel are not switched off with it.
TEST(PanelBase, ShowAndHideChangeOnlyTheCanvasGroup) {
    testkit::Harness h;
    Panel* p = MakePanel("p");
    EXPECT_FALSE(p->IsShown());
    p->Show();
    EXPECT_TRUE(Visible(p));
    p->Hide();
    EXPECT_FALSE(p->IsShown());
    EXPECT_EQ(p->canvasGroup->alpha, 0);
    EXPECT_FALSE(p->canvasGroup->blocksRaycasts);
    EXPECT_TRUE(p->gameObject()->activeSelf());
}

TEST(PanelBase, BackHandlersAreOnlyAdded) {
    testkit::Harness h;
    Panel* p = MakePanel("p");
    int first = 0, second = 0;
    // This handler is dropped, not kept for later. That is why first ends at 1 and not 2 after the
    // single click below.
    p->SetBackButtonHandler([&] { ++first; });  // no back button: nothing to bind
    p->backButton = GameObject::Create("back")->AddComponent<engine::Button>();
    p->SetBackButtonHandler([&] { ++first; });
    // A second handler joins the first instead of replacing it, so a caller that sets one on every
    // show would pile them up.
    p->SetBackButtonHandler([&] { ++second; });
    p->backButton->onClick.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

// --- the stack --------------------------------------------------------------------------------

struct Op {
    int panel;  // -1: HideTopMenu
    bool hideBeneath = false;
};
constexpr int kHideTop = -1;

struct StackCase {
    const char* name;
    std::vector<Op> ops;
    std::vector<bool> shown;  // panels A, B, C, D afterwards
    // Counts hidden entries too, so it can exceed the number of panels shown: opening A and then B
    // with hideBeneath leaves only B visible at a depth of 2.
    std::size_t depth;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the struct's raw bytes.
void PrintTo(const StackCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelStackTest : public ::testing::TestWithParam<StackCase> {};

// Plays each sequence on a new stack with four hidden panels, then compares which are visible and
// how many entries remain. Only the end state is checked, so a rule about a middle step needs a
// case that stops there.
TEST_P(PanelStackTest, OpensAndClosesByTheStackRules) {
    testkit::Harness h;
    auto* stack = GameObject::Create("stack")->AddComponent<MenuManagerNakma>();
    std::vector<Panel*> panels{MakePanel("A"), MakePanel("B"), MakePanel("C"), MakePanel("D")};
    h.RunFrame();
    for (const Op& op : GetParam().ops) {
        if (op.panel == kHideTop) {
            stack->HideTopMenu();
        } else {
            // Values other than kHideTop are indexes into panels, 0 for A up to 3 for D, with no
            // range check.
            stack->ShowMenu(panels[static_cast<std::size_t>(op.panel)], op.hideBeneath);
        }
    }
    std::vector<bool> shown;
    for (Panel* p : panels) shown.push_back(p->IsShown());
    EXPECT_EQ(shown, GetParam().shown);
    EXPECT_EQ(stack->menuStack.size(), GetParam().depth);
}

// The longest case shows the closing rule. A opens, B hides A, C opens over B, and D hides B and
// C. Closing D walks down from the new top: C is shown and does not hide what is beneath, so B is
// shown as well; B does hide what is beneath, so the walk stops and A stays hidden. Three entries
// remain. Case names become part of the test names, so they must be unique and use only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PanelStackTest,
    ::testing::Values(StackCase{"BHidingBeneathHidesAAndClosingItShowsA",
                                {{0, false}, {1, true}},
                                {false, true, false, false},
                                2},
                      StackCase{"ClosingBShowsAAgain",
                                {{0, false}, {1, true}, {kHideTop}},
                                {true, false, false, false},
                                1},
                      StackCase{"AHidingBeneathThenBClosingBLeavesA",
                                {{0, true}, {1, false}, {kHideTop}},
                                {true, false, false, false},
                                1},
                      StackCase{"HidingBeneathHidesEveryShownPanel",
                                {{0, false}, {1, false}, {2, true}},
                                {false, false, true, false},
                                3},
                      StackCase{"ClosingShowsDownToTheFirstHidingEntry",
                                {{0, false}, {1, true}, {2, false}, {3, true}, {kHideTop}},
                                {false, true, true, false},
                                3},
                      StackCase{"CloseOnAnEmptyStackChangesNothing",
                                {{kHideTop}, {0, false}, {kHideTop}, {kHideTop}},
                                {false, false, false, false},
                                0}),
    [](const ::testing::TestParamInfo<StackCase>& info) { return info.param.name; });

TEST(PanelStack, OpensOnAwakeInOrderAndBindsItsButtons) {
    enginetest::LogCapture log;
    testkit::Harness h;
    GameObject* stackObject = GameObject::Create("stack");
    // The object stays inactive while its lists are filled. The stack reads them when it wakes, so
    // activating it earlier would open nothing and bind no buttons.
    stackObject->SetActive(false);
    auto* stack = stackObject->AddComponent<MenuManagerNakma>();
    Panel* a = MakePanel("A");
    Panel* b = MakePanel("B");
    Panel* c = MakePanel("C");
    GameObject* bare = GameObject::Create("NotAPanel");
    auto* openC = GameObject::Create("openC")->AddComponent<engine::Button>();
    auto* openBare = GameObject::Create("openBare")->AddComponent<engine::Button>();
    MenuModel first, second;
    first.menuObject = a->gameObject();
    second.menuObject = b->gameObject();
    // The entries open in list order, so B comes second and hides A. With the order reversed, A
    // would end up over B and both would be shown.
    second.hideBeneath = true;
    stack->openOnAwake = {first, second};
    MenuButtonModel toC, toBare;
    toC.menuObject = c->gameObject();
    toC.button = openC;
    // An entry whose object has no panel must not break the others: its button is made
    // non-interactable and a message names the object, while openC still works.
    toBare.menuObject = bare;
    toBare.button = openBare;
    stack->menuPairs = {toC, toBare};
    stackObject->SetActive(true);
    h.RunFrame();

    ASSERT_EQ(stack->menuStack.size(), 2u);
    EXPECT_EQ(stack->menuStack[0].menu.Get(), a);
    EXPECT_EQ(stack->menuStack[1].menu.Get(), b);
    EXPECT_FALSE(a->IsShown());
    EXPECT_TRUE(b->IsShown());
    EXPECT_TRUE(openC->interactable());
    EXPECT_FALSE(openBare->interactable());
    EXPECT_TRUE(log.Contains("NotAPanel carries no panel"));

    // The button opens its panel on top of the two from openOnAwake, giving a depth of 3.
    openC->onClick.Invoke();
    EXPECT_TRUE(c->IsShown());
    EXPECT_EQ(stack->menuStack.size(), 3u);
}

// A failed lookup must not be remembered, since the panel component may be added to the object
// later. The same model is therefore read before and after the component exists.
TEST(PanelStack, MissedLookupIsTriedAgainOnTheNextRead) {
    enginetest::LogCapture log;
    testkit::Harness h;
    GameObject* go = GameObject::Create("Later");
    MenuModel model;
    model.menuObject = go;
    EXPECT_EQ(model.Menu(), nullptr);
    EXPECT_TRUE(log.Contains("Later carries no panel"));
    auto* panel = go->AddComponent<Panel>();
    EXPECT_EQ(model.Menu(), panel);
    engine::Object::Destroy(panel);
    // The destruction is given a frame to complete before the handle is read.
    h.RunFrame();
    // Reads the stored handle and not Menu(), so that no new lookup can affect the result.
    EXPECT_EQ(model.menu.Get(), nullptr) << "a destroyed panel reads empty";
}

// --- the connecting panel against the stand-in server -----------------------------------------

struct Connecting {
    // The session world comes first, because its harness must exist before the constructor creates
    // any game object.
    sessiontest::SessionWorld w{false};
    MenuManagerNakma* stack = nullptr;
    LoadingMenu* loading = nullptr;
    GameObject *connecting = nullptr, *retry = nullptr, *icon = nullptr;

    Connecting() {
        stack = GameObject::Create("stack")->AddComponent<MenuManagerNakma>();
        GameObject* go = GameObject::Create("LoadingMenu");
        loading = go->AddComponent<LoadingMenu>();
        loading->canvasGroup = go->AddComponent<engine::CanvasGroup>();
        connecting = GameObject::Create("connecting", go->transform());
        retry = GameObject::Create("retry", go->transform());
        // A child of the connecting object, so the icon goes out of sight with it when the retry
        // panel takes over.
        icon = GameObject::Create("icon", connecting->transform());
        loading->connectingPanel = connecting;
        loading->retryPanel = retry;
        loading->loadingIcon = icon;
        loading->retryButton =
            GameObject::Create("retryButton", retry->transform())->AddComponent<engine::Button>();
        // The fields are all set by now; the frame lets the new components start before the panel
        // is shown.
        w.h.RunFrame();
        // Opened through the stack and not by Show, because on success the panel closes itself by
        // closing the stack's top entry.
        stack->ShowMenu(loading, false);
    }
};

TEST(ConnectingPanel, GuestLoginClosesItThroughTheStack) {
    Connecting c;
    EXPECT_TRUE(c.loading->IsShown());
    EXPECT_TRUE(c.connecting->activeSelf());
    EXPECT_FALSE(c.retry->activeSelf());
    c.w.h.RunFor(0.5);
    // Half a second at that speed gives -45 degrees; the tolerance of one degree leaves room for
    // the frame steps not adding up to exactly 0.5 s.
    EXPECT_NEAR(c.icon->transform()->localEulerAngles().z, -45, 1) << "-90 degrees a second";

    ASSERT_EQ(c.w.Login(), AuthenticationResponse::Authenticated);
    EXPECT_FALSE(c.loading->IsShown());
    EXPECT_TRUE(c.stack->menuStack.empty());
    // Unsubscribed: a later success closes nothing more.
    c.stack->ShowMenu(GameObject::Create("other")->AddComponent<Panel>(), false);
    // The loading panel is already hidden and off the stack. Hiding it again must be harmless and
    // must not bring its subscriptions back.
    c.loading->Hide();
    c.w.session->OnConnectionSuccess.Raise();
    c.w.session->OnNewAccountCreated.Raise();
    // A handler still subscribed would close the top entry, which is now the unrelated panel, and
    // leave 0.
    EXPECT_EQ(c.stack->menuStack.size(), 1u);
}

// Showing the panel a second time must not subscribe it twice. With two handlers, one success
// event would close two entries, the loading panel and then the one beneath it.
TEST(ConnectingPanel, ShownTwiceClosesOnlyOnePanelOnSuccess) {
    Connecting c;
    Panel* beneath = MakePanel("beneath");
    // The top of the stack is the back of menuStack, so inserting at the front puts this entry
    // beneath the loading panel. ShowMenu is bypassed, hence the separate Show below.
    c.stack->menuStack.insert(c.stack->menuStack.begin(), MenuStackEntry{beneath, false});
    beneath->Show();
    c.loading->Show();
    c.w.session->OnConnectionSuccess.Raise();
    EXPECT_EQ(c.stack->menuStack.size(), 1u);
    EXPECT_TRUE(beneath->IsShown());
}

// The session raises no event for a failed login, so the connecting look stays; a failure event
// shows the retry panel, and Retry only switches back.
TEST(ConnectingPanel, RefusedLoginAndTheRetryPanel) {
    Connecting c;
    // Must come before the login, which then ends in Error because the connection is refused.
    c.w.server.RefuseConnects(testkit::RefuseMode::RejectUpgrade);
    EXPECT_EQ(c.w.Login(), AuthenticationResponse::Error);
    EXPECT_TRUE(c.loading->IsShown());
    EXPECT_TRUE(c.connecting->activeSelf());

    // Raised by hand, standing in for a failure event from the session.
    c.w.session->OnConnectionFailure.Raise();
    EXPECT_FALSE(c.connecting->activeSelf());
    EXPECT_TRUE(c.retry->activeSelf());

    // The count is taken before the click, and a full second of frames then runs, so a request
    // sent late by Retry would show up in the comparison.
    const std::size_t requests = c.w.server.TotalRequestCount();
    c.loading->retryButton->onClick.Invoke();
    c.w.h.RunFor(1.0);
    EXPECT_TRUE(c.connecting->activeSelf());
    EXPECT_FALSE(c.retry->activeSelf());
    EXPECT_EQ(c.w.server.TotalRequestCount(), requests) << "Retry sends nothing";
    EXPECT_TRUE(c.loading->IsShown());
}

// --- the server-address panel -----------------------------------------------------------------

struct Address {
    sessiontest::SessionWorld w{false};
    MenuManagerNakma* stack = nullptr;
    LoadingMenu* loading = nullptr;
    ServerIpMenu* menu = nullptr;
    engine::InputField* field = nullptr;
    // Records each address passed to the setIp port, in order, so tests can check both the values
    // and the number of calls.
    std::vector<std::string> handed;

    Address() {
        stack = GameObject::Create("stack")->AddComponent<MenuManagerNakma>();
        GameObject* lo = GameObject::Create("LoadingMenu");
        loading = lo->AddComponent<LoadingMenu>();
        loading->canvasGroup = lo->AddComponent<engine::CanvasGroup>();
        GameObject* go = GameObject::Create("ServerIpMenu");
        menu = go->AddComponent<ServerIpMenu>();
        menu->canvasGroup = go->AddComponent<engine::CanvasGroup>();
        menu->backButton =
            GameObject::Create("back", go->transform())->AddComponent<engine::Button>();
        field = GameObject::Create("ip", go->transform())->AddComponent<engine::InputField>();
        menu->ip = field;
        // The port is shared by the whole process and the lambda captures this, so it must not
        // outlive the object. The destructor clears it.
        UiPorts::Current().setIp = [this](const std::string& ip) { handed.push_back(ip); };
        w.h.RunFrame();
    }
    ~Address() { UiPorts::Current().setIp = nullptr; }
};

// The button asks only for something other than blanks. "host/path" enables it here, although the
// next test shows that closing with that text hands nothing over.
TEST(ServerAddressPanel, BackButtonNeedsANonBlankAddress) {
    struct Case {
        const char* text;
        bool usable;
    } cases[] = {{"", false}, {"  ", false}, {"127.0.0.1", true}, {"host/path", true}};
    Address a;
    // Stored before the panel opens, because the field is filled from this key when the panel is
    // shown.
    engine::Prefs::SetString(ServerIpMenu::kServerIpKey, "  ");
    a.stack->ShowMenu(a.menu, false);
    EXPECT_FALSE(a.menu->backButton->interactable()) << "the stored value, checked on show";
    EXPECT_EQ(a.field->text(), "  ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Setting the text is enough to update the button; no frame runs in between.
        a.field->SetText(c.text);
        EXPECT_EQ(a.menu->backButton->interactable(), c.usable);
    }
}

TEST(ServerAddressPanel, CloseHandsTheAddressOverAndOpensTheConnectingPanel) {
    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {
        {"127.0.0.1", true}, {" game.example-host.org ", true},
        {"::1", true},       {"host/path", false},
        {"a b", false},      {"   ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        enginetest::LogCapture log;
        // A new world for each row keeps the handed list and the stack separate, so one row's
        // address cannot satisfy another row's check.
        Address a;
        // An earlier value to compare with: a refused address must leave it as it is, while an
        // accepted one replaces it.
        engine::Prefs::SetString(ServerIpMenu::kServerIpKey, "10.0.0.9");
        a.stack->ShowMenu(a.menu, false);
        a.field->SetText(c.text);
        // Invoke runs the handlers even when the button is not interactable, so the blank row also
        // goes through the closing path.
        a.menu->backButton->onClick.Invoke();
        EXPECT_FALSE(a.menu->IsShown());
        // The address panel's entry is gone and the connecting panel's entry has taken its place,
        // whether or not the address was accepted.
        ASSERT_EQ(a.stack->menuStack.size(), 1u);
        EXPECT_EQ(a.stack->menuStack.back().menu.Get(), a.loading);
        EXPECT_TRUE(a.loading->IsShown());
        if (c.accepted) {
            // Among the accepted rows only one starts with a space, so the first character is
            // enough to pick its trimmed form. The others are expected unchanged.
            const std::string trimmed(c.text[0] == ' ' ? "game.example-host.org" : c.text);
            EXPECT_EQ(a.handed, std::vector<std::string>{trimmed});
            EXPECT_EQ(engine::Prefs::GetString(ServerIpMenu::kServerIpKey), trimmed);
        } else {
            EXPECT_TRUE(a.handed.empty());
            EXPECT_EQ(engine::Prefs::GetString(ServerIpMenu::kServerIpKey), "10.0.0.9");
            EXPECT_TRUE(log.Contains("is not a host name or address"));
        }
    }
}

// An existing connection makes the address pointless: the panel leaves the stack within ShowMenu,
// and neither the port, the stored key nor the connecting panel is touched.
TEST(ServerAddressPanel, WhileConnectedItClosesAtOnceAndHandsNothingOver) {
    Address a;
    ASSERT_EQ(a.w.Login(), AuthenticationResponse::Authenticated);
    engine::Prefs::SetString(ServerIpMenu::kServerIpKey, "10.0.0.9");
    a.stack->ShowMenu(a.menu, false);
    EXPECT_FALSE(a.menu->IsShown());
    EXPECT_TRUE(a.stack->menuStack.empty());
    EXPECT_TRUE(a.handed.empty());
    EXPECT_FALSE(a.loading->IsShown());
    EXPECT_EQ(engine::Prefs::GetString(ServerIpMenu::kServerIpKey), "10.0.0.9");
}

TEST(ServerAddressPanel, ShownTwiceOneBackClickClosesOnePanel) {
    Address a;
    engine::Prefs::SetString(ServerIpMenu::kServerIpKey, "127.0.0.1");
    a.stack->ShowMenu(a.menu, false);
    // The stack now holds only the connecting panel, and the first address has been handed over.
    a.stack->HideTopMenu();  // opens the connecting panel
    a.stack->ShowMenu(a.menu, false);
    ASSERT_EQ(a.stack->menuStack.size(), 2u);
    // The stack goes from connecting and address to connecting and connecting, so its size stays
    // 2. If the second show had added another back handler, the click would also close the new
    // connecting entry and leave 1.
    a.menu->backButton->onClick.Invoke();
    EXPECT_EQ(a.stack->menuStack.size(), 2u) << "the address panel went, a connecting one came";
    // One hand-over for each of the two closings.
    EXPECT_EQ(a.handed.size(), 2u);
}

// Its Hide opens the connecting panel while the stack is hiding what lies beneath a new panel.
TEST(ServerAddressPanel, HiddenBeneathANewPanelItStillHandsOver) {
    Address a;
    engine::Prefs::SetString(ServerIpMenu::kServerIpKey, "127.0.0.1");
    a.stack->ShowMenu(a.menu, false);
    Panel* top = MakePanel("top");
    // Hiding the address panel pushes the connecting panel while ShowMenu is still going through
    // the entries beneath, so that walk must cope with menuStack growing. The result is address,
    // connecting, top: the hidden panel keeps its entry, and the new panel still ends up last.
    a.stack->ShowMenu(top, true);
    ASSERT_EQ(a.stack->menuStack.size(), 3u);
    EXPECT_EQ(a.stack->menuStack[1].menu.Get(), a.loading);
    EXPECT_EQ(a.stack->menuStack[2].menu.Get(), top);
    EXPECT_FALSE(a.menu->IsShown());
    EXPECT_EQ(a.handed, std::vector<std::string>{"127.0.0.1"});
}

TEST(ServerAddressPanel, ClearWritesEmptySessionKeys) {
    // A harness is enough here: clearing the keys needs no stack, session or canvas group.
    testkit::Harness h;
    engine::Prefs::SetString("nakama.authToken", "token");
    engine::Prefs::SetString("nakama.deviceId", "device");
    auto* menu = GameObject::Create("ip")->AddComponent<ServerIpMenu>();
    menu->ClearPlayerPrefs();
    // A removed key would read back the fallback "x", so these checks tell a key that was
    // overwritten from one that was deleted.
    EXPECT_EQ(engine::Prefs::GetString("nakama.authToken", "x"), "");
    EXPECT_EQ(engine::Prefs::GetString("nakama.deviceId", "x"), "");
}

}  // namespace
}  // namespace forest
