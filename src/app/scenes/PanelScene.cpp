/*
 * Assembles the menu's panels as object trees and returns plain pointers to the parts other code
 * needs. BuildPanels runs the small builders one after another, then puts a card strip into each
 * shop panel of the menu hub, so the hub must have its shop panels before the call. Panels are
 * hidden through their canvas group while their objects stay active. Handlers that reach back into
 * a component capture a Ref and test it, since a click or drag may come after the component is
 * gone. RaisePanels takes the same struct once the rest of the scene stands.
 */
#include "app/scenes/PanelScene.h"

#include <string>
#include <type_traits>

#include "app/scenes/SceneKit.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Localization.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "engine/TextLayout.h"
#include "engine/Transform.h"
#include "items/Item.h"
#include "items/PetItem.h"
#include "items/SkinItem.h"
#include "items/SuitItem.h"
#include "shop/PromotionPack.h"
#include "shop/VipPack.h"
#include "social/ProfileUpdatePanel.h"
#include "ui/LoadingMenu.h"
#include "ui/MenuManager.h"
#include "ui/MenuManagerNakma.h"
#include "ui/MenuManagerUI.h"
#include "ui/ScrollSanp.h"
#include "ui/ScrollSanpPet.h"
#include "ui/ScrollSanpPromotion.h"
#include "ui/ScrollSanpSkin.h"
#include "ui/ScrollSanpSuit.h"
#include "ui/ScrollSanpVip.h"
#include "ui/ServerIpMenu.h"

namespace forest {

namespace {

using engine::GameObject;
using namespace scenekit;

// Cards in each strip. At a spacing of 250 they stand at x = 0, 250, 500, 750 and 1000.
constexpr int kStandInCards = 5;

using scenekit::Say;

// A panel hidden as the stack expects it: invisible and without input, but active.
engine::CanvasGroup* HiddenGroup(GameObject* go) {
    auto* group = go->AddComponent<engine::CanvasGroup>();
    // Alpha alone would leave an invisible panel catching taps, so raycasts are switched off with
    // it; whoever shows the panel has to set both again.
    group->alpha = 0;
    group->blocksRaycasts = false;
    return group;
}

// Stacks all pages on one spot, with only page 0 visible and taking input. currentPage and cg run
// in parallel: the same index in both means the same page, so they must grow together.
MenuManagerUI* PagedPanel(engine::Transform* root) {
    GameObject* panel = UiObject("MenuManagerUI", root, {0, 0}, {10, 10});
    auto* ui = panel->AddComponent<MenuManagerUI>();
    for (int i = 0; i < kPagedPanelPages; ++i) {
        GameObject* page =
            UiObject("Page" + std::to_string(i), panel->transform(), {0, 0}, {10, 10});
        auto* group = page->AddComponent<engine::CanvasGroup>();
        group->alpha = i == 0 ? 1.0f : 0.0f;
        group->blocksRaycasts = i == 0;
        ui->currentPage.emplace_back(page);
        ui->cg.emplace_back(group);
    }
    return ui;
}

LoadingMenu* Connecting(engine::Transform* root) {
    // A veil over the whole screen: while shown nothing beneath takes taps.
    GameObject* go = Cover(root, "LoadingMenu", "boot/veil");
    auto* loading = go->AddComponent<LoadingMenu>();
    // The group sits on the veil itself, so this one alpha covers the connecting and the retry
    // panel beneath it. Those two share one place and size, and neither is switched off here.
    loading->canvasGroup = HiddenGroup(go);
    GameObject* connecting = UiObject("connectingPanel", go->transform(), {0, 0}, {420, 200});
    auto* frame = connecting->AddComponent<engine::Image>();
    frame->SetSpriteAddress("ui/panel-loading");
    frame->type = engine::Image::Type::Sliced;
    Label(connecting->transform(), "Text", Say("در حال اتصال...", "Connecting..."), {0, -50},
          {400, 40}, 24);
    GameObject* icon = UiObject("loadingIcon", connecting->transform(), {0, 30}, {56, 56});
    icon->AddComponent<engine::Image>()->SetSpriteAddress("ui/icon-loading");
    GameObject* retry = Panel(go->transform(), "retryPanel",
                              Say("اتصال برقرار نشد", "Could not connect"), {0, 0}, {420, 200});
    // The click handler is left empty; the button is handed to the loading menu below through
    // retryButton.
    GameObject* retryButton =
        ButtonObject(retry->transform(), "Retry", Say("تلاش دوباره", "Try again"), {0, -50}, [] {});
    loading->connectingPanel = connecting;
    loading->loadingIcon = icon;
    loading->retryPanel = retry;
    loading->retryButton = retryButton->GetComponent<engine::Button>();
    return loading;
}

// Builds the address panel hidden. The input field draws its text through a separate child label,
// 400 by 44 inside the 420 by 50 field, which leaves 10 units free at the sides and 3 above and
// below.
ServerIpMenu* ServerAddress(engine::Transform* root) {
    GameObject* go =
        Panel(root, "ServerIpMenu", Say("آدرس سرور", "Server address"), {0, 0}, {520, 260}, true);
    auto* menu = go->AddComponent<ServerIpMenu>();
    menu->canvasGroup = HiddenGroup(go);
    GameObject* field = UiObject("ip", go->transform(), {0, 20}, {420, 50});
    field->AddComponent<engine::Image>();
    auto* input = field->AddComponent<engine::InputField>();
    input->textComponent = AddLabel(UiObject("Text", field->transform(), {0, 0}, {400, 44}), "", 22,
                                    engine::Color::Black(), engine::TextAnchor::MiddleLeft);
    menu->ip = input;
    GameObject* back = ButtonObject(go->transform(), "Back", Say("اتصال", "Connect"), {120, -80},
                                    [] {}, {200, 50});
    menu->backButton = back->GetComponent<engine::Button>();
    // The handler holds a Ref, not the raw pointer, so a click after the menu is destroyed does
    // nothing.
    engine::Ref<ServerIpMenu> ref(menu);
    GameObject* clear = ButtonObject(go->transform(), "ClearPlayerPrefs",
                                     Say("پاک کردن", "Forget login"), {-120, -80},
                                     [ref] {
                                         if (ref) ref->ClearPlayerPrefs();
                                     },
                                     {200, 50});
    menu->clearPlayerPrefs = clear->GetComponent<engine::Button>();
    return menu;
}

// A strip of stand-in cards in `shop`, centred on card 0, with the drag bound to the carousel.
template <class Carousel, class Card>
SnapCarousel* Strip(GameObject* shop, const char* prefix, std::string Card::*key) {
    // `key` says which field of the card type carries its name, because the types disagree:
    // diceName, petName, itemName, sku, vipName. Card is deduced from it, so a caller spells out
    // only the carousel type.
    GameObject* view = UiObject("Strip", shop->transform(), {0, -20}, {500, 200});
    view->AddComponent<engine::RectMask2D>();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    GameObject* content = UiObject("Content", view->transform(), {0, 0}, {200, 180});
    scroll->content = content->GetComponent<engine::RectTransform>();
    // The content is one card wide (200) while the cards run on to x = 1000, so limits taken from
    // its size would hold back the later cards; hence unrestricted movement. Without inertia the
    // content stops when the drag ends, which leaves the settling to the carousel.
    scroll->vertical = false;
    scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
    scroll->inertia = false;
    for (int i = 0; i < kStandInCards; ++i) {
        const std::string cardName = prefix + std::to_string(i + 1);
        // Cards 200 wide at a spacing of 250 leave gaps of 50. With card 0 centred the 500-wide
        // view ends at x = 250, and card 1 starts at 150, so half of it shows.
        GameObject* card = UiObject(cardName, content->transform(),
                                    {kStandInCardSpacing * static_cast<float>(i), 0}, {200, 180});
        card->AddComponent<engine::Image>()->SetSpriteAddress("ui/panel");
        Label(card->transform(), "Name", cardName, {0, 0}, {180, 40}, 22);
        Card* stand = card->AddComponent<Card>();
        stand->*key = cardName;
        // Decided at compile time: the other card types need no `arrow` member for this template
        // to compile.
        if constexpr (std::is_same_v<Card, SuitItem>) {
            GameObject* arrow = UiObject("arrow", card->transform(), {0, 70}, {24, 24});
            arrow->AddComponent<engine::Image>();
            arrow->SetActive(false);
            stand->arrow = arrow;
        }
    }
    // A child of the view and not of the content, so it stays put as the fixed mark while the
    // cards are dragged past it.
    GameObject* center = UiObject("Center", view->transform(), {0, 0}, {4, 4});
    auto* carousel = view->AddComponent<Carousel>();
    carousel->ScrollPanel = content->GetComponent<engine::RectTransform>();
    carousel->_center = center;
    // Typed as the base class, so the listeners are the same for each carousel type.
    engine::Ref<SnapCarousel> ref(carousel);
    scroll->onBeginDrag.AddListener([ref](const engine::PointerEventData&) {
        if (ref) ref->startDraging();
    });
    scroll->onEndDrag.AddListener([ref](const engine::PointerEventData&) {
        if (ref) ref->endDraging();
    });
    return carousel;
}

}  // namespace

// Requires a live `menu` whose six shop panels are set: Strip uses each of them without a null
// check.
PanelSceneObjects BuildPanels(engine::Transform* root, MenuManager* menu) {
    PanelSceneObjects o;
    o.pages = PagedPanel(root);

    o.stack =
        UiObject("MenuManagerNakma", root, {0, 0}, {10, 10})->AddComponent<MenuManagerNakma>();
    o.loading = Connecting(root);
    // The profile editor the paged panels prepare for a new account (a stand-in that records).
    UiObject("ProfileUpdatePanel", root, {0, 0}, {10, 10})->AddComponent<ProfileUpdatePanel>();
    // With any other value serverIp and serverIpButton stay null, so users of the struct must test
    // them, as RaisePanels does.
    if (engine::Settings::Current().Get(ServerIpMenu::kDeveloperPanelsSetting) == 1) {
        o.serverIp = ServerAddress(root);
        o.serverIpButton = ButtonObject(root, "ServerIpButton", "IP", {-360, 270}, [] {}, {70, 40});
        // The button's own handler is empty; this pair is what ties it to its panel in the stack.
        MenuButtonModel pair;
        pair.menuObject = o.serverIp->gameObject();
        pair.button = o.serverIpButton->GetComponent<engine::Button>();
        o.stack->menuPairs.push_back(pair);
    }

    o.strips = {
        Strip<ScrollSanp>(menu->diceShop.Get(), "Dice", &Item::diceName),
        Strip<ScrollSanpPet>(menu->petShop.Get(), "Pet", &PetItem::petName),
        Strip<ScrollSanpSkin>(menu->skinShop.Get(), "Skin", &SkinItem::itemName),
        Strip<ScrollSanpSuit>(menu->suitShop.Get(), "Suit", &SuitItem::itemName),
        Strip<ScrollSanpPromotion>(menu->shop.Get(), "Promotion", &PromotionPack::sku),
        Strip<ScrollSanpVip>(menu->vipShop.Get(), "Vip", &VipPack::vipName),
    };
    return o;
}

// The order matters: each call puts its object last among its siblings, so the final one ends on
// top. The developer button thus lies above the address panel, and that above the connecting veil,
// which would otherwise cover both. Null entries are skipped, and a repeated call gives the same
// order.
void RaisePanels(const PanelSceneObjects& panels) {
    if (panels.loading) panels.loading->transform()->SetAsLastSibling();
    if (panels.serverIp) panels.serverIp->transform()->SetAsLastSibling();
    if (panels.serverIpButton) panels.serverIpButton->transform()->SetAsLastSibling();
}

}  // namespace forest
