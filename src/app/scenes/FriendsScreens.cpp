/*
 * Builds the friends page, the tabbed friends screen, the inbox, the profile windows and the
 * report window from code, and returns pointers to them. Row templates are registered by name
 * first; the managers get only those names and the columns that will hold the rows. Each builder
 * fills its component's fields and its part of one shared result struct. Button actions that reach
 * a manager or row go through a Ref, so a click does nothing once the target is gone. Most
 * horizontal positions are multiplied by the sign from Side(), read at build time, so existing
 * objects do not move when the language changes.
 */
#include "app/scenes/FriendsScreens.h"

#include <string>

#include "app/scenes/RowClips.h"
#include "app/scenes/SceneKit.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/LayoutGroup.h"
#include "engine/Localization.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/RtlText.h"
#include "engine/Text.h"
#include "social/FriendsChatList.h"
#include "social/FriendsListUI.h"
#include "social/FriendsManager.h"
#include "social/FriendsRows.h"
#include "social/ProfilePanel.h"
#include "social/ReportManager.h"
#include "social/UsernameSearcher.h"
#include "ui/MenuManagerUI.h"
#include "ui/PlayerText.h"

namespace forest {

namespace {

using engine::GameObject;
using engine::Vector2;
using scenekit::ButtonObject;
using scenekit::Label;
using scenekit::Panel;
using scenekit::UiObject;

// Row widths match the columns in BuildFriendsPage: 400 for the two friend lists, 300 for the
// requests and blocked users beside the first one. Change a row and its column together.
constexpr Vector2 kRowSize{400, 48};
constexpr Vector2 kSideRowSize{300, 48};

using scenekit::Say;

// The reading side: right in Persian, left in English.
float Side() {
    // Used as a sign on x positions: s * 185 puts a status dot at +185 in Persian and at -185 in
    // English, so one set of numbers serves both directions.
    return engine::Localization::IsPersian() ? 1.f : -1.f;
}

// Gives a template root its rect, size and faint background. The rect is returned so that a
// template can replace the size afterwards, as FriendPanelRow does.
engine::RectTransform* RowRoot(GameObject& root, Vector2 size = kRowSize) {
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    root.AddComponent<engine::Image>()->SetColor(engine::Color{1, 1, 1, 0.12f});
    return rect;
}

// A column of rows in a page.
engine::Transform* Column(engine::Transform* parent, const std::string& name, Vector2 pos,
                          Vector2 size) {
    GameObject* go = UiObject(name, parent, pos, size);
    auto* layout = go->AddComponent<engine::VerticalLayoutGroup>();
    // With force-expand off, spare height is not shared out among the rows, so short lists stay
    // compact. Six friend rows need 6 * 48 + 5 * 6 = 318 of a 360-high column; a seventh would
    // bring it to 372.
    layout->spacing = 6;
    layout->childForceExpandHeight = false;
    layout->childForceExpandWidth = false;
    return go->transform();
}

// Makes a text box whose text area is inset by 20 in width and 6 in height: a 360 by 46 field gets
// a 340 by 40 text. The limit counts characters and comes from PlayerText, so typed text and shown
// text share the same bounds.
engine::InputField* Field(engine::Transform* parent, const std::string& name, Vector2 pos,
                          Vector2 size, int limit) {
    GameObject* field = UiObject(name, parent, pos, size);
    field->AddComponent<engine::Image>();
    auto* input = field->AddComponent<engine::InputField>();
    input->characterLimit = limit;
    input->textComponent =
        scenekit::AddLabel(UiObject("Text", field->transform(), {0, 0}, {size.x - 20, size.y - 6}),
                           "", 22, engine::Color::Black(), engine::TextAnchor::MiddleCenter);
    return input;
}

// The dot starts red and is returned so that the row can keep it in its status field.
engine::Image* Dot(engine::Transform* parent, const std::string& name, Vector2 pos) {
    auto* image = UiObject(name, parent, pos, {14, 14})->AddComponent<engine::Image>();
    image->SetColor(engine::Color::Red());
    return image;
}

// Adds a button that calls `action` with the row it belongs to. The row is held through a Ref, so
// a click after the row is destroyed is ignored. The click closure is not mutable, so `action`
// must be callable as const; the captureless lambdas below are.
template <class Row, class Fn>
GameObject* RowButton(GameObject& root, Row* row, const char* name, const char* text, Vector2 pos,
                      Fn action, Vector2 size = {90, 36}) {
    engine::Ref<Row> ref(row);
    return ButtonObject(
        root.transform(), name, text, pos,
        [ref, action] {
            if (auto* r = ref.TryGet()) action(*r);
        },
        size);
}

// Registers each row layout under a name. The managers refer to these layouts by the same strings,
// set in BuildFriendsPage and BuildTabbedScreen, so a renamed template must be renamed there too.
// The side is captured by value here, and rows made later keep it.
void RegisterRowTemplates() {
    const float s = Side();
    engine::Object::RegisterTemplate("FriendsRow", [s](GameObject& root) {
        RowRoot(root);
        auto* row = root.AddComponent<FriendsObj>();
        // In English (s = -1) the row reads from left to right: dot at -185, avatar at -155, name
        // from -130 to 20, invite from 20 to 110, chat from 115 to 195. All of it lies within the
        // half width of 200, and Persian mirrors it.
        row->status = Dot(root.transform(), "Status", {s * 185, 0});
        row->avatar = UiObject("Avatar", root.transform(), {s * 155, 0}, {36, 36})
                          ->AddComponent<engine::Image>();
        row->playerName = Label(root.transform(), "Name", "", {s * 55, 0}, {150, 40}, 20);
        row->button = RowButton(root, row, "Invite", Say("دعوت", "Invite"), {-s * 65, 0},
                                [](FriendsObj& r) { r.InviteFriendsToParty(); });
        RowButton(root, row, "Chat", Say("گفتگو", "Chat"), {-s * 155, 0},
                  [](FriendsObj& r) { r.ShowChatPlayer(); }, {80, 36});
    });
    engine::Object::RegisterTemplate("FriendsRow2", [s](GameObject& root) {
        RowRoot(root);
        auto* row = root.AddComponent<FriendsObj>();
        row->status = Dot(root.transform(), "Status", {s * 185, 0});
        row->avatar = UiObject("Avatar", root.transform(), {s * 155, 0}, {36, 36})
                          ->AddComponent<engine::Image>();
        row->playerName = Label(root.transform(), "Name", "", {s * 55, 0}, {150, 40}, 20);
        // This row offers no invitation, but it uses the same FriendsObj as FriendsRow, so its
        // button field gets an empty 1 by 1 object instead of staying null.
        row->button = UiObject("Invite", root.transform(), {0, 0}, {1, 1});
        // Removing and blocking are tasks that are started and not awaited: the click returns at
        // once and the row may be gone by the time they finish.
        RowButton(root, row, "Remove", Say("حذف", "Remove"), {-s * 65, 0},
                  [](FriendsObj& r) { engine::Forget(r.RemoveFriend()); }, {80, 36});
        RowButton(root, row, "Block", Say("مسدود", "Block"), {-s * 150, 0},
                  [](FriendsObj& r) { engine::Forget(r.BlockFriend()); }, {80, 36});
    });
    engine::Object::RegisterTemplate("FriendRequestRow", [s](GameObject& root) {
        RowRoot(root, kSideRowSize);
        auto* row = root.AddComponent<FriendsRequestObj>();
        row->playerName = Label(root.transform(), "Name", "", {s * 95, 0}, {110, 40}, 18);
        RowButton(root, row, "Accept", Say("قبول", "Accept"), {s * 5, 0},
                  [](FriendsRequestObj& r) { engine::Forget(r.AcceptFriendsRequest()); }, {64, 34});
        RowButton(root, row, "Delete", Say("رد", "Reject"), {-s * 63, 0},
                  [](FriendsRequestObj& r) { engine::Forget(r.DeleteFriendsRequest()); }, {64, 34});
        RowButton(root, row, "Block", Say("مسدود", "Block"), {-s * 117, 0},
                  [](FriendsRequestObj& r) { engine::Forget(r.BlockFriendsRequest()); }, {60, 34});
    });
    engine::Object::RegisterTemplate("FriendBlockedRow", [s](GameObject& root) {
        RowRoot(root, kSideRowSize);
        auto* row = root.AddComponent<FriendsBlockedObj>();
        row->playerName = Label(root.transform(), "Name", "", {s * 70, 0}, {150, 40}, 18);
        // Unblocking runs the blocked row's RemoveFriend. Nakama keeps a block as a state of the
        // friend relation, so deleting the relation is what lifts it.
        RowButton(root, row, "Unblock", Say("رفع مسدودی", "Unblock"), {-s * 80, 0},
                  [](FriendsBlockedObj& r) { engine::Forget(r.RemoveFriend()); }, {130, 34});
    });
    engine::Object::RegisterTemplate("SearchPlayerRow", [s](GameObject& root) {
        RowRoot(root);
        auto* row = root.AddComponent<SearchPlayerObj>();
        row->playerName = Label(root.transform(), "Name", "", {s * 80, 0}, {220, 40}, 20);
        // The send button and the "Sent" label take the same place and size. The label starts
        // hidden, so only one of them is seen; the row holds both and must show one at a time.
        row->button = RowButton(root, row, "Send", Say("درخواست", "Add"), {-s * 130, 0},
                                [](SearchPlayerObj& r) { engine::Forget(r.SendFriendsRequest()); },
                                {110, 36});
        row->requested = Label(root.transform(), "Requested", Say("ارسال شد", "Sent"),
                               {-s * 130, 0}, {110, 36}, 18)
                             ->gameObject();
        row->requested->SetActive(false);
    });
    engine::Object::RegisterTemplate("FriendPanelRow", [s](GameObject& root) {
        // The root first gets the standard size and is then enlarged to 460 by 110: a clickable
        // head centred at y 28 and a folding bottom part at y -28. The width fits the 470-wide
        // columns of the tabbed screen.
        RowRoot(root)->SetSizeDelta({460, 110});
        auto* row = root.AddComponent<FriendPanel>();
        GameObject* head = UiObject("Head", root.transform(), {0, 28}, {460, 48});
        row->_friendButton = scenekit::AddButton(head);
        row->_nicknameText = Label(head->transform(), "Name", "", {s * 60, 0}, {300, 40}, 20,
                                   engine::Color{0.2f, 0.12f, 0.02f, 1});
        GameObject* bottom = UiObject("Bottom", root.transform(), {0, -28}, {460, 56});
        row->_bottomPanel = bottom->GetComponent<engine::RectTransform>();
        // Makes one of four buttons with an empty click action: FriendPanel receives the buttons
        // through its fields, so what they do has to come from there. The centres 168, 56, -56 and
        // -168 are 112 apart, which leaves 8 between buttons 104 wide.
        auto action = [&](const char* name, const char* text, float x) {
            GameObject* b = ButtonObject(bottom->transform(), name, text, {x, 0}, [] {}, {104, 40});
            return b;
        };
        GameObject* remove = action("Remove", Say("حذف", "remove"), s * 168);
        // Remove and accept start hidden, block and chat start visible. A tab that needs the first
        // two has to turn them on for its rows.
        remove->SetActive(false);
        row->_removeFriendButton = remove->GetComponent<engine::Button>();
        row->_removeFriendButtonText = remove->GetComponentInChildren<engine::RtlText>();
        GameObject* accept = action("Accept", Say("قبول", "accept"), s * 56);
        accept->SetActive(false);
        row->_acceptInviteButton = accept->GetComponent<engine::Button>();
        GameObject* block = action("Block", Say("مسدود", "Block Friend"), -s * 56);
        row->_blockFriendButton = block->GetComponent<engine::Button>();
        row->_blockFriendButtonText = block->GetComponentInChildren<engine::RtlText>();
        GameObject* chat = action("Chat", Say("گفتگو", "chat"), -s * 168);
        row->_startChatButton = chat->GetComponent<engine::Button>();
        row->_animator = root.AddComponent<engine::Animator>();
        // The bottom part folds; unfolding also undoes a collapse made without the clip.
        engine::Ref<engine::RectTransform> bottomRect(row->_bottomPanel);
        // Read while the part still has its full 460 by 56 size and captured by value. Reading it
        // inside the callback would return the collapsed size and unfolding would restore nothing.
        const engine::Vector2 size = row->_bottomPanel->sizeDelta();
        // "Bottom" is the name of the child object created above; keep the two in step.
        row->_animator->SetController(scenes::RowFoldController("Bottom", [bottomRect, size] {
            if (auto* b = bottomRect.TryGet()) b->SetSizeDelta(size);
        }));
    });
    engine::Object::RegisterTemplate("UsernameTipRow", [](GameObject& root) {
        auto* rect = root.AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({150, 34});
        auto* tip = root.AddComponent<UsernameTip>();
        // The root itself is the button, so a click anywhere on the tip counts.
        tip->_tipButton = scenekit::AddButton(&root);
        tip->_usernameText = Label(root.transform(), "Name", "", {0, 0}, {140, 30}, 16);
    });
}

// Leaves the object active but fully transparent and open to clicks for whatever lies under it.
// The owner must raise alpha and turn blocksRaycasts on together, or the window is either
// invisible or dead to clicks.
engine::CanvasGroup* Group(GameObject* go) {
    auto* group = go->AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    return group;
}

// Builds the page with its three sub-pages (friends, management, search) and hands them to one
// FriendsManager, along with the template names, columns, search field and request badge.
void BuildFriendsPage(engine::Transform* root, FriendsScreenObjects& o) {
    const float s = Side();
    GameObject* page = Panel(root, "FriendsPage", Say("دوستان", "Friends"), {0, 0}, {760, 520});
    o.friendsPage = page;
    engine::Transform* t = page->transform();
    // The manager stays live while its page is hidden: the login's friends calls reach it.
    auto* m = UiObject("FriendsManager", root, {0, 0}, {10, 10})->AddComponent<FriendsManager>();
    o.friends = m;
    m->friendObj = "FriendsRow";
    m->friendObj2 = "FriendsRow2";
    m->requestObj = "FriendRequestRow";
    m->blockObj = "FriendBlockedRow";
    m->searchObj = "SearchPlayerRow";

    // The three sub-pages share one rectangle, so at most one may be active. Each starts hidden,
    // and the friend list is then turned on as the first view.
    auto page2 = [&](const char* name) {
        GameObject* p = UiObject(name, t, {0, -50}, {720, 400});
        p->SetActive(false);
        return p;
    };
    GameObject* list1 = page2("FriendList");
    list1->SetActive(true);
    GameObject* list2 = page2("FriendList2");
    GameObject* search = page2("SearchPage");
    m->friendList = list1;
    m->friendList2 = list2;
    m->searchPage = search;
    // The first list moves to the reading side to make room for the side columns. In English it
    // spans -350 to 50 and the side columns 55 to 355, inside a page that ends at 360. The second
    // list has no side columns and stays centred.
    m->parentFriendList = Column(list1->transform(), "Rows", {s * 150, -20}, {400, 360});
    m->parentFriendList2 = Column(list2->transform(), "Rows", {0, -20}, {400, 360});
    // The received requests and the blocked users beside the first list.
    Label(list1->transform(), "RequestsTitle", Say("درخواست‌ها", "Requests"),
          {-s * 205, 160}, {220, 30}, 18);
    m->parentRequest = Column(list1->transform(), "Requests", {-s * 205, 30}, {300, 220});
    Label(list1->transform(), "BlockedTitle", Say("مسدودها", "Blocked"), {-s * 205, -95}, {220, 30},
          18);
    m->parentBlockedList = Column(list1->transform(), "Blocked", {-s * 205, -160}, {300, 110});

    m->input = Field(search->transform(), "SearchField", {s * 80, 150}, {360, 46},
                     static_cast<int>(PlayerText::kNameLimit));
    // Shared by the search button and the tabs: they capture the Ref, not the raw pointer, because
    // the manager is a separate object from the page that holds the buttons.
    engine::Ref<FriendsManager> ref(m);
    ButtonObject(search->transform(), "Search", Say("جستجو", "Search"), {-s * 200, 150},
                 [ref] {
                     if (auto* f = ref.TryGet()) engine::Forget(f->SearchPlayer());
                 },
                 {140, 46});
    m->parentSearch = Column(search->transform(), "Results", {0, -40}, {470, 360});
    // Lies over the results column and starts hidden, so an untouched search page does not claim
    // that nobody was found.
    m->userNotFound = Label(search->transform(), "userNotFound",
                            Say("بازیکنی پیدا نشد", "No player found"), {0, 60}, {400, 40}, 20)
                          ->gameObject();
    m->userNotFound->SetActive(false);

    // The received-request badge on the page's corner.
    GameObject* badge = UiObject("alarmRequest", t, {s * 350, 230}, {34, 34});
    // The badge starts hidden with a count of 0. The manager holds the object and its text
    // separately, so it must update both.
    badge->AddComponent<engine::Image>()->SetColor(engine::Color{0.85f, 0.2f, 0.2f, 1});
    m->alarmRequestText = Label(badge->transform(), "Count", "0", {0, 0}, {34, 34}, 18);
    badge->SetActive(false);
    m->alarmRequest = badge;

    // `show` is a generic parameter because each tab passes its own lambda type. Every tab first
    // hides the two other sub-pages and then calls the manager's Show method. A fourth sub-page
    // would have to be hidden in each of these lambdas.
    auto tab = [&](const char* name, const char* text, float x, auto show) {
        ButtonObject(t, name, text, {x, 170},
                     [ref, show] {
                         if (auto* f = ref.TryGet()) show(*f);
                     },
                     {130, 40});
    };
    tab("ShowList", Say("دوستان", "Friends"), s * 200, [](FriendsManager& f) {
        f.friendList2->SetActive(false);
        f.searchPage->SetActive(false);
        f.ShowFriendList();
    });
    tab("ShowList2", Say("مدیریت", "Manage"), s * 60, [](FriendsManager& f) {
        f.friendList->SetActive(false);
        f.searchPage->SetActive(false);
        f.ShowFriendList2();
    });
    tab("ShowSearch", Say("جستجو", "Search"), -s * 80, [](FriendsManager& f) {
        f.friendList->SetActive(false);
        f.friendList2->SetActive(false);
        f.ShowSearchPage();
    });
    scenekit::HideButton(page, t, "Close", Say("بستن", "Close"), {-s * 300, 170}, {110, 40});
}

// Builds the four-tab screen. One index ties together a tab's page, canvas group, column and
// button: 0 friends, 1 sent, 2 received, 3 blocked. The two lists in MenuManagerUI are filled in
// step, and reordering one of these means reordering all.
void BuildTabbedScreen(engine::Transform* root, FriendsScreenObjects& o) {
    const float s = Side();
    GameObject* page = Panel(root, "FriendsTabs", Say("دوستان", "Friends"), {0, 0}, {760, 540});
    o.tabsPage = page;
    engine::Transform* t = page->transform();
    GameObject* pagesRoot = UiObject("Pages", t, {0, -110}, {720, 320});
    auto* pages = pagesRoot->AddComponent<MenuManagerUI>();
    engine::Transform* containers[4] = {};
    for (int i = 0; i < 4; ++i) {
        GameObject* p =
            UiObject("Tab" + std::to_string(i), pagesRoot->transform(), {0, 0}, {720, 380});
        pages->currentPage.emplace_back(p);
        auto* group = p->AddComponent<engine::CanvasGroup>();
        // Tabs are switched by transparency, not by activity: all four pages stay active, and only
        // tab 0 starts visible and clickable. Without blocksRaycasts off, the invisible pages
        // stacked in the same place would catch the clicks.
        group->alpha = i == 0 ? 1.f : 0.f;
        group->blocksRaycasts = i == 0;
        pages->cg.emplace_back(group);
        containers[i] = Column(p->transform(), "Content", {0, 0}, {470, 310});
    }
    auto* screen = page->AddComponent<FriendsListUI>();
    o.tabs = screen;
    screen->rowTemplate = "FriendPanelRow";
    screen->menuManagerUI = pages;
    // The order of the containers must match the button labels and the index checks below.
    screen->_friendsContent = containers[0];
    screen->_sentInvitesContent = containers[1];
    screen->_receivedInvitesContent = containers[2];
    screen->_bannedUsersContent = containers[3];

    GameObject* add = UiObject("AddFriend", t, {0, 118}, {720, 50});
    auto* searcher = add->AddComponent<UsernameSearcher>();
    searcher->tipTemplate = "UsernameTipRow";
    searcher->_inputField = Field(add->transform(), "Field", {s * 90, 0}, {360, 46},
                                  static_cast<int>(PlayerText::kNameLimit));
    // A strip under the field for name suggestions. Three tips of 150 with a spacing of 4 take 458
    // of its 470 width, so a fourth does not fit.
    GameObject* tips = UiObject("Tips", add->transform(), {s * 90, -40}, {470, 36});
    auto* tipsLayout = tips->AddComponent<engine::HorizontalLayoutGroup>();
    tipsLayout->spacing = 4;
    tipsLayout->childForceExpandWidth = false;
    searcher->_usernameTipsParent = tips->GetComponent<engine::RectTransform>();
    screen->_usernameSearcher = searcher;
    engine::Ref<FriendsListUI> ref(screen);
    GameObject* addButton =
        ButtonObject(add->transform(), "Add", Say("افزودن", "Add"), {-s * 200, 0},
                     [ref] {
                         if (auto* f = ref.TryGet()) engine::Forget(f->AddFriend());
                     },
                     {140, 46});
    // The click is already wired to AddFriend above. Another listener on this button that also
    // calls it would run the request twice for one click.
    screen->_addFriendButton = addButton->GetComponent<engine::Button>();

    const char* names[4][2] = {{"دوستان", "Friends"},
                               {"ارسال‌شده", "Sent"},
                               {"دریافتی", "Received"},
                               {"مسدود", "Blocked"}};
    for (int i = 0; i < 4; ++i) {
        // Centres are 255, 85, -85 and -255 times the side sign. The step of 170 leaves 10 between
        // buttons 160 wide, and the friends tab comes first in reading order in both languages.
        ButtonObject(t, "TabButton" + std::to_string(i), Say(names[i][0], names[i][1]),
                     {s * (255.f - 170.f * static_cast<float>(i)), 175},
                     [ref, i] {
                         // The screen may be destroyed before the click, so it is checked once
                         // here, and then exactly one of the four handlers runs for the captured
                         // index.
                         auto* f = ref.TryGet();
                         if (!f) return;
                         if (i == 0) f->FriendsTabButtonClicked();
                         if (i == 1) f->SentInvitesTabButtonClicked();
                         if (i == 2) f->ReceivedInvitesTabButtonClicked();
                         if (i == 3) f->BannedUsersTabButtonClicked();
                     },
                     {160, 40});
    }
    scenekit::HideButton(page, t, "Close", Say("بستن", "Close"), {0, -245}, {140, 40});
}

void BuildInbox(engine::Transform* root, FriendsScreenObjects& o) {
    GameObject* panel =
        Panel(root, "Inbox", Say("پیام‌ها", "Messages"), {0, 0}, {520, 460});
    // The list component sits beside the panel, not inside it, so hiding the panel does not
    // deactivate it. Positions in this window are not multiplied by the side sign.
    auto* inbox =
        UiObject("FriendsChatList", root, {0, 0}, {10, 10})->AddComponent<FriendsChatList>();
    o.inbox = inbox;
    inbox->chatPanel = panel;
    inbox->parentPanel = Column(panel->transform(), "Rows", {0, -20}, {470, 360});
    GameObject* loading =
        Label(panel->transform(), "loading", Say("...", "..."), {0, 0}, {100, 40}, 20)
            ->gameObject();
    loading->SetActive(false);
    inbox->loading = loading;
    // As a child of the panel, the badge can be seen only while the panel is open, even when the
    // inbox has turned it on.
    GameObject* badge = UiObject("alarmDM", panel->transform(), {230, 200}, {34, 34});
    badge->AddComponent<engine::Image>()->SetColor(engine::Color{0.85f, 0.2f, 0.2f, 1});
    inbox->alarmDMText = Label(badge->transform(), "Count", "0", {0, 0}, {34, 34}, 18);
    badge->SetActive(false);
    inbox->alarmDM = badge;
    scenekit::HideButton(panel, panel->transform(), "Close", Say("بستن", "Close"), {0, -200},
                         {140, 40});
}

}  // namespace

// Makes one player view, used by both profile windows below. It has external linkage, so the
// unnamed namespace is closed before it and opened again after it. The edit button starts hidden
// and has no action here; ProfilePanel gets it through its field.
ProfilePanel* BuildProfileView(engine::Transform* parent) {
    GameObject* go = UiObject("ProfilePanel", parent, {0, 0}, {480, 200});
    auto* view = go->AddComponent<ProfilePanel>();
    view->_usernameText = Label(go->transform(), "Username", "", {0, 20}, {440, 44}, 26);
    GameObject* edit = UiObject("Edit", go->transform(), {0, -50}, {160, 44});
    scenekit::AddButton(edit);
    Label(edit->transform(), "Text", Say("ویرایش", "Edit"), {0, 0}, {150, 40}, 20);
    edit->SetActive(false);
    view->_profileUpdateButton = edit;
    return view;
}

namespace {

// Builds the profile menu and the profile popup from the same parts. Each gets its own
// ProfilePanel, so a name set in one does not change the other. Both start invisible through
// Group, and their back buttons have empty actions, because the windows receive the buttons
// through backButton.
void BuildProfiles(engine::Transform* root, FriendsScreenObjects& o) {
    GameObject* menuPanel = UiObject("ProfileMenu", root, {0, 0}, {520, 320});
    auto* menu = menuPanel->AddComponent<ProfileMenu>();
    menu->canvasGroup = Group(menuPanel);
    menu->_profilePanel = BuildProfileView(menuPanel->transform());
    menu->backButton = ButtonObject(menuPanel->transform(), "Back", Say("بازگشت", "Back"),
                                    {0, -120}, [] {}, {140, 40})
                           ->GetComponent<engine::Button>();
    o.profileMenu = menu;
    GameObject* popupPanel = UiObject("ProfilePopup", root, {0, 0}, {520, 320});
    auto* popup = popupPanel->AddComponent<ProfilePopup>();
    popup->canvasGroup = Group(popupPanel);
    popup->_profilePanel = BuildProfileView(popupPanel->transform());
    popup->backButton = ButtonObject(popupPanel->transform(), "Back", Say("بستن", "Close"),
                                     {0, -120}, [] {}, {140, 40})
                            ->GetComponent<engine::Button>();
    o.profilePopup = popup;
}

void BuildReport(engine::Transform* root, FriendsScreenObjects& o) {
    GameObject* panel =
        Panel(root, "reportPanel", Say("گزارش بازیکن", "Report a player"), {0, 0}, {560, 400});
    // Kept outside the panel, like the inbox list, so the manager stays active while the window is
    // closed.
    auto* report = UiObject("ReportManager", root, {0, 0}, {10, 10})->AddComponent<ReportManager>();
    o.report = report;
    report->reportPanel = panel;
    engine::Transform* t = panel->transform();
    // The window has three steps in the same area: choosing a reason, writing a note, and the
    // confirmation. Only the reasons start visible; the manager holds all three objects to move
    // between them.
    GameObject* reasons = UiObject("reportSection", t, {0, -10}, {520, 280});
    const char* texts[4][2] = {{"نام نامناسب", "Bad name"},
                               {"پیام نامناسب", "Bad text message"},
                               {"صدای نامناسب", "Bad voice message"},
                               {"تقلب", "Cheating"}};
    engine::Ref<ReportManager> ref(report);
    for (int i = 0; i < 4; ++i) {
        ButtonObject(reasons->transform(), "Reason" + std::to_string(i + 1),
                     Say(texts[i][0], texts[i][1]), {0, 90.f - 60.f * static_cast<float>(i)},
                     [ref, i] {
                         // Reasons are numbered from 1, so "Bad name" passes 1 and "Cheating"
                         // passes 4. Reordering the texts changes the number that goes with a
                         // reason. The buttons stand at y 90, 30, -30 and -90, with 10 between
                         // them.
                         if (auto* r = ref.TryGet()) r->SelectReportSection(i + 1);
                     },
                     {300, 50});
    }
    report->reportSection = reasons;
    GameObject* note = UiObject("reportText", t, {0, -10}, {520, 280});
    report->input = Field(note->transform(), "Note", {0, 50}, {480, 120},
                          static_cast<int>(PlayerText::kNoteLimit));
    ButtonObject(note->transform(), "Send", Say("ارسال", "Send"), {0, -70},
                 [ref] {
                     // Sending is started and not awaited, so the button stays clickable while the
                     // report is on its way unless the manager hides the note.
                     if (auto* r = ref.TryGet()) engine::Forget(r->SendReport());
                 },
                 {200, 50});
    note->SetActive(false);
    report->reportText = note;
    GameObject* sent =
        Label(t, "reportSend", Say("گزارش ارسال شد", "The report was sent"), {0, 0}, {480, 60}, 24)
            ->gameObject();
    sent->SetActive(false);
    report->reportSend = sent;
    scenekit::HideButton(panel, t, "Close", Say("بستن", "Close"), {0, -165}, {140, 40});
}

}  // namespace

// Templates are registered before any manager that names them exists. The returned pointers do not
// own anything: the objects belong to the scene under `root`, so the struct must not be used after
// that tree is destroyed.
FriendsScreenObjects BuildFriendsScreens(engine::Transform* root) {
    RegisterRowTemplates();
    FriendsScreenObjects o;
    BuildFriendsPage(root, o);
    BuildTabbedScreen(root, o);
    // Hidden only after it is fully built, so that one of the two friends screens does not cover
    // the other at the start.
    o.tabsPage->SetActive(false);
    BuildInbox(root, o);
    BuildProfiles(root, o);
    BuildReport(root, o);
    return o;
}

}  // namespace forest
