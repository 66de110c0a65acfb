/*
 * Builds the clan screen as a tree of objects and hands its parts to the ClanPanel that drives
 * them. BuildClanScreen registers the row templates first, then makes the header pages, the two
 * body tabs, the creation form and the chat window, storing pointers to them in the panel as it
 * goes. List rows are not made here: the panel gets the template names and empty lists. Click
 * handlers reach the panel through a Ref checked at the click, so a tap after the panel is gone
 * does nothing.
 */
#include "app/scenes/ClanScreen.h"

#include "app/scenes/ChatWindow.h"
#include "app/scenes/RowClips.h"
#include "app/scenes/SceneKit.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/LayoutGroup.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Transform.h"

namespace forest::clanscene {
namespace {

using engine::Color;
using engine::GameObject;
using namespace scenekit;

// Pages 0, 1 and 4 get content below; 2 and 3 stay empty but must exist, because the creation form
// is reached by index 4.
constexpr int kPages = 5;
const Color kInk{0.96f, 0.93f, 0.84f, 1};

using scenekit::Say;

// The button is made with an empty click handler. Callers that want one add it to the returned
// button's onClick, as the search bar does; the buttons of the row templates are returned without
// one. Pass `active` as false for a button that must stay hidden until the panel shows it.
engine::Button* NamedButton(engine::Transform* parent, const char* name, const char* text,
                            engine::Vector2 pos, engine::Vector2 size, bool active = true) {
    GameObject* go = ButtonObject(
        parent, name, text, pos, [] {}, size);
    go->SetActive(active);
    return go->GetComponent<engine::Button>();
}

// An input with its own text child of the same size; the input writes what is typed into that
// label, so the label starts empty. The limit of 32 characters holds for the clan search and for a
// new clan's name alike.
engine::InputField* Field(engine::Transform* parent, const char* name, engine::Vector2 pos,
                          engine::Vector2 size) {
    GameObject* field = UiObject(name, parent, pos, size);
    field->AddComponent<engine::Image>();
    auto* input = field->AddComponent<engine::InputField>();
    input->textComponent = AddLabel(UiObject("Text", field->transform(), {0, 0}, size), "", 20,
                                    Color::Black(), engine::TextAnchor::MiddleLeft);
    input->characterLimit = 32;
    return input;
}

// A column that stacks its children from the top. With force-expand off, rows are not spread out
// to fill the list: a 48 high search row plus the spacing of 6 puts the next row 54 lower.
engine::GameObject* List(engine::Transform* parent, const char* name, engine::Vector2 pos,
                         engine::Vector2 size) {
    GameObject* go = UiObject(name, parent, pos, size);
    auto* layout = go->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 6;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    return go;
}

// Shows or hides by CanvasGroup, not by SetActive, so a hidden tab's object stays active. Alpha
// and raycasts have to change together: the two tabs cover the same area, and a transparent one
// that still blocked raycasts would take the taps meant for the other.
engine::CanvasGroup* Tab(GameObject* go, bool shown) {
    auto* group = go->AddComponent<engine::CanvasGroup>();
    group->alpha = shown ? 1.0f : 0.0f;
    group->blocksRaycasts = shown;
    return group;
}

}  // namespace

void RegisterTemplates() {
    engine::Object::RegisterTemplate(kSearchRow, [](GameObject& root) {
        root.AddComponent<engine::RectTransform>()->SetSizeDelta({420, 48});
        auto* back = root.AddComponent<engine::Image>();
        back->SetSpriteAddress("ui/panel");
        // Sliced drawing keeps the picture's borders unstretched, so the same panel picture serves
        // this 420x48 row and the 460x52 member row.
        back->type = engine::Image::Type::Sliced;
        auto* row = root.AddComponent<ClanSearchResult>();
        // The name spans x from -190 to 70 and the button from 85 to 195, inside the row's half
        // width of 210. Widening one means moving the other.
        row->_clanName = Label(root.transform(), "ClanName", "", {-60, 0}, {260, 40}, 22, kInk);
        row->_joinClanButton =
            NamedButton(root.transform(), "Open", Say("مشاهده", "Open"), {140, 0}, {110, 38});
    });
    engine::Object::RegisterTemplate(kMemberRow, [](GameObject& root) {
        root.AddComponent<engine::RectTransform>()->SetSizeDelta({460, 52});
        auto* back = root.AddComponent<engine::Image>();
        back->SetSpriteAddress("ui/panel");
        back->type = engine::Image::Type::Sliced;
        auto* row = root.AddComponent<ClanUserEntry>();
        // The root itself is a button, so the whole row can be tapped, with the animator for the
        // fold beside it on the same object.
        row->_panelButton = root.AddComponent<engine::Button>();
        row->_animator = root.AddComponent<engine::Animator>();
        row->_usernameText =
            Label(root.transform(), "Username", "", {-110, 0}, {200, 40}, 22, kInk);
        GameObject* rank = UiObject("Rank", root.transform(), {-205, 0}, {30, 30});
        row->_rankImage = rank->AddComponent<engine::Image>();
        // The row holds both rank sprites and the image starts with neither. They differ in form
        // as well as colour, a diamond against an ellipse.
        row->_adminRankSprite = engine::AssetCatalogue::MakeShape(
            "clan admin", {0.3f, 0.55f, 0.95f, 1}, 30, 30, engine::SpriteShape::Diamond);
        row->_superadminRankSprite = engine::AssetCatalogue::MakeShape(
            "clan superadmin", {0.95f, 0.75f, 0.2f, 1}, 30, 30, engine::SpriteShape::Ellipse);
        // The interaction panel: the buttons fold away behind "Close".
        GameObject* actions = UiObject("Actions", root.transform(), {0, 0}, {460, 52});
        row->_profileButton = NamedButton(actions->transform(), "Profile", Say("نمایه", "Profile"),
                                          {30, 0}, {84, 36});
        row->_promoteButton = NamedButton(actions->transform(), "Promote", Say("ارتقا", "Promote"),
                                          {125, 0}, {100, 36});
        row->_kickButton =
            NamedButton(actions->transform(), "Kick", Say("اخراج", "Kick"), {215, 0}, {70, 36});
        // The argument repeats the name of the "Actions" child made above, so renaming one means
        // renaming the other.
        row->_animator->SetController(scenes::RowFoldController("Actions"));
    });
}

ClanScreen BuildClanScreen(engine::Transform* parent) {
    // Both sets of templates come before the panel and the chat window, which know their rows by
    // name alone.
    RegisterTemplates();
    chatscene::RegisterTemplates();
    ClanScreen screen;
    GameObject* root = Panel(parent, "ClanPanel", "", {0, 0}, {980, 700}, false);
    auto* panel = root->AddComponent<ClanPanel>();
    screen.panel = panel;
    panel->searchResultTemplate = kSearchRow;
    panel->memberTemplate = kMemberRow;
    panel->_clanDisplayName =
        Label(root->transform(), "ClanDisplayName", "", {0, 314}, {600, 44}, 28);

    // The paged panel: its pages are the header strip of the screen.
    GameObject* paged = UiObject("MenuManagerUI", root->transform(), {0, 250}, {940, 70});
    auto* pages = paged->AddComponent<MenuManagerUI>();
    screen.pages = pages;
    panel->menuManagerUI = pages;
    std::vector<GameObject*> page;
    // The pages lie on top of one another and just page 0 starts visible. `currentPage` and `cg`
    // are parallel: entry i of both must describe page i, so they are filled in the same pass.
    for (int i = 0; i < kPages; ++i) {
        page.push_back(UiObject("Page" + std::to_string(i), paged->transform(), {0, 0}, {940, 70}));
        auto* group = page.back()->AddComponent<engine::CanvasGroup>();
        group->alpha = i == 0 ? 1.0f : 0.0f;
        group->blocksRaycasts = i == 0;
        pages->currentPage.emplace_back(page.back());
        pages->cg.emplace_back(group);
    }
    engine::Ref<ClanPanel> ref(panel);
    // Turns a ClanPanel method into a click handler: act(&ClanPanel::SearchClanButton) gives a
    // closure that looks the panel up and calls SearchClanButton on it.
    auto act = [ref](void (ClanPanel::*action)()) {
        return [ref, action] {
            if (auto* p = ref.TryGet()) (p->*action)();
        };
    };
    // Page 0: the search bar.
    panel->_clanSearchInput = Field(page[0]->transform(), "Search", {-200, 0}, {360, 50});
    NamedButton(page[0]->transform(), "SearchButton", Say("جستجو", "Search"), {70, 0}, {140, 50})
        ->onClick.AddListener(act(&ClanPanel::SearchClanButton));
    NamedButton(page[0]->transform(), "NewGroup", Say("قبیله‌ی تازه", "New clan"),
                {230, 0}, {160, 50})
        ->onClick.AddListener([ref] {
            auto* p = ref.TryGet();
            if (!p) return;
            p->NewGroup();
            // The form hides itself when made; opening the page shows it.
            if (auto* form = p->creationPanel.TryGet()) form->Show();
        });
    NamedButton(page[0]->transform(), "MyClan", Say("قبیله‌ی من", "My clan"), {390, 0},
                {140, 50})
        ->onClick.AddListener(act(&ClanPanel::ShowClanSDetails));
    // Page 1: the clan's header, with the way back to the search (the panel never shows the
    // search tab again by itself).
    NamedButton(page[1]->transform(), "BackToSearch", Say("جستجوی قبیله", "Find a clan"), {-330, 0},
                {200, 50})
        ->onClick.AddListener([ref] {
            auto* p = ref.TryGet();
            if (!p) return;
            // Body and header switch separately. The tabs are swapped by hand and the header then
            // goes to page 0; leaving out one of these calls would show the search bar over the
            // member list, or the reverse.
            ClanPanel::ShowTab(p->_searchTab.TryGet());
            ClanPanel::HideTab(p->_detailsTab.TryGet());
            if (auto* m = p->menuManagerUI.TryGet()) m->newShopSubPanel(0);
        });

    // The two tabs in the body.
    GameObject* search = UiObject("SearchTab", root->transform(), {0, -60}, {940, 520});
    panel->_searchTab = Tab(search, true);
    panel->_clanSearchList = List(search->transform(), "Results", {0, 0}, {460, 480})->transform();
    GameObject* details = UiObject("DetailsTab", root->transform(), {0, -60}, {940, 520});
    panel->_detailsTab = Tab(details, false);
    panel->_clanUserList =
        List(details->transform(), "Members", {-180, 20}, {480, 460})->transform();
    // Join is the one button of this column that starts visible; the other three wait for the
    // panel to show them. They stand 60 apart at y 150, 90, 30 and -30, which leaves a gap of 10
    // between buttons 50 high.
    panel->_joinClanButton =
        NamedButton(details->transform(), "Join", Say("پیوستن", "Join"), {330, 150}, {180, 50});
    panel->_leaveClanButton = NamedButton(details->transform(), "Leave", Say("ترک قبیله", "Leave"),
                                          {330, 90}, {180, 50}, false);
    panel->_chatButton = NamedButton(details->transform(), "Chat", Say("گفتگوی قبیله", "Clan chat"),
                                     {330, 30}, {180, 50}, false);
    panel->_removeClanButton =
        NamedButton(details->transform(), "Delete", Say("حذف قبیله", "Delete clan"), {330, -30},
                    {180, 50}, false);
    panel->_joinClanButton->onClick.AddListener(act(&ClanPanel::JoinClanButton));
    panel->_leaveClanButton->onClick.AddListener(act(&ClanPanel::LeaveClanButton));
    panel->_chatButton->onClick.AddListener(act(&ClanPanel::StartChatButton));
    panel->_removeClanButton->onClick.AddListener(act(&ClanPanel::DeleteClanButton));

    // Page 4: the creation form, over the body.
    GameObject* form = Panel(page[4]->transform(), "ClanCreationPanel",
                             Say("ساختن قبیله", "Found a clan"), {0, -250}, {520, 300}, true);
    // The form is a child of page 4, so it shows and hides with that page. The header strip sits
    // at y 250 and the form at -250 within it, which puts it at 0, the middle of the screen. The
    // group is added ahead of ClanCreationPanel, whose `canvasGroup` field takes it below.
    form->AddComponent<engine::CanvasGroup>();
    auto* creation = form->AddComponent<ClanCreationPanel>();
    screen.creation = creation;
    creation->canvasGroup = form->GetComponent<engine::CanvasGroup>();
    creation->menuManagerUI = pages;
    creation->_clanName = Field(form->transform(), "ClanName", {0, 30}, {400, 50});
    creation->_avatarButton =
        NamedButton(form->transform(), "Avatar", Say("نشان", "Badge"), {-110, -70}, {160, 50});
    creation->_doneButton =
        NamedButton(form->transform(), "Done", Say("ساختن", "Found"), {110, -70}, {160, 50});
    // A starting badge, so a clan founded without a tap on the badge button still has one.
    creation->_currentAvatar = "clan_badge_0";
    panel->creationPanel = creation;

    // With `true` the builder makes a ChatChannelClanUI but returns the base type, hence the cast
    // below. The window comes back active and is switched off until the chat is opened.
    auto* chat = chatscene::BuildChatWindow(root->transform(), true);
    chat->gameObject()->SetActive(false);
    panel->_chatChannelClanUI = dynamic_cast<ChatChannelClanUI*>(chat);
    // Last, when the panel's fields are already bound.
    root->SetActive(true);
    return screen;
}

}  // namespace forest::clanscene
