/*
 * Creates the lobby's managers, then the widgets that show their state. BuildLobbyManagers must
 * run before BuildLobbyBar, which finds the wallet, the room counters and the notification router
 * through their Instance calls and hands them its labels, badges and popups. A manager that is
 * absent at that moment is skipped and gets none of them. After that the managers hold the widgets
 * directly, and the returned struct gives the caller the same pointers.
 */
#include "app/scenes/LobbyObjects.h"

#include <string>

#include "app/scenes/SceneKit.h"
#include "core/CurancyManager.h"
#include "core/FireBaseManager.h"
#include "core/LoadServices.h"
#include "core/LocalNotification.h"
#include "core/NotificationManager.h"
#include "core/StreamNakama.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Localization.h"
#include "engine/RtlText.h"
#include "engine/Transform.h"
#include "ui/NotificationPopup.h"
#include "ui/SettingManager.h"

namespace forest {

namespace {

using scenekit::Say;

// A round badge with its count.
engine::GameObject* Badge(engine::Transform* parent, const std::string& name, engine::Vector2 pos,
                          engine::RtlText** count) {
    // The badge starts hidden. Its label goes out through `count`, because the router needs the
    // badge and its number as separate fields.
    engine::GameObject* badge = scenekit::UiObject(name, parent, pos, {34, 34});
    auto* back = scenekit::UiObject("Back", badge->transform(), {0, 0}, {34, 34});
    back->AddComponent<engine::Image>()->SetColor(engine::Color{0.85f, 0.2f, 0.2f, 1});
    *count = scenekit::Label(badge->transform(), "Count", "0", {0, 0}, {34, 34}, 18);
    badge->SetActive(false);
    return badge;
}

// The reminders follow the settings page's switch.
class SceneLoadServices final : public LoadStandIns {
  public:
    bool notiStatus() const override {
        const auto* settings = SettingManager::Instance();
        // Before the settings page exists the inherited answer stands in, so the switch is not
        // needed to ask.
        return settings ? settings->notiStatus : LoadStandIns::notiStatus();
    }
};

}  // namespace

void BuildLobbyManagers() {
    engine::GameObject::Create("LoadServices")->AddComponent<SceneLoadServices>();
    engine::GameObject::Create("CurancyManager")->AddComponent<CurancyManager>();
    engine::GameObject::Create("NotificationManager")->AddComponent<NotificationManager>();
    engine::GameObject::Create("FireBaseManager")->AddComponent<FireBaseManager>();
    engine::GameObject::Create("LocalNotification")->AddComponent<LocalNotification>();
}

LobbyBar BuildLobbyBar(engine::Transform* parent) {
    LobbyBar bar;
    // The balances start at the reading side: the right in Persian, the left in English.
    const float side = engine::Localization::IsPersian() ? 1.f : -1.f;
    engine::GameObject* top = scenekit::UiObject("LobbyBar", parent, {0, 262}, {800, 60});
    engine::Transform* t = top->transform();
    // Every x of the bar is multiplied by `side`, which mirrors the whole row: the coin caption
    // sits at 340 in Persian and at -340 in English, with its number 90 further in.
    scenekit::Label(t, "CoinCaption", Say("سکه", "Coins"), {side * 340, 0}, {90, 40}, 20,
                    engine::Color{1, 0.84f, 0.3f, 1});
    bar.gold = scenekit::Label(t, "Gold", "0", {side * 250, 0}, {110, 40}, 24);
    scenekit::Label(t, "TicketCaption", Say("بلیت", "Tickets"), {side * 150, 0}, {90, 40}, 20,
                    engine::Color{0.6f, 0.85f, 1, 1});
    bar.ticket = scenekit::Label(t, "Ticket", "0", {side * 70, 0}, {70, 40}, 24);
    engine::RtlText* inboxCount = nullptr;
    engine::RtlText* friendsCount = nullptr;
    // The minus sign puts the badges on the side opposite the balances.
    bar.inbox = Badge(t, "InboxBadge", {-side * 250, 0}, &inboxCount);
    bar.friends = Badge(t, "FriendsBadge", {-side * 320, 0}, &friendsCount);

    engine::GameObject* rooms = scenekit::UiObject("RoomCounters", parent, {0, 234}, {800, 36});
    // The three counters take x = 250, 0 and -250 times `side`, so the first room is on the
    // reading side in both languages. Names count from 1 while the array counts from 0.
    for (int i = 0; i < 3; ++i) {
        bar.rooms[i] = scenekit::Label(rooms->transform(), "Room" + std::to_string(i + 1), "",
                                       {side * (250.f - 250.f * i), 0}, {250, 36}, 16);
    }
    bar.noCurrency =
        scenekit::Panel(parent, "noCurrency", Say("سکه کافی نیست", "Not enough coins"));
    scenekit::HideButton(bar.noCurrency, bar.noCurrency->transform(), "Close", Say("باشه", "OK"),
                         {0, -60});
    bar.noTicket = scenekit::Panel(parent, "noTicket", Say("بلیت کافی نیست", "Not enough tickets"));
    scenekit::HideButton(bar.noTicket, bar.noTicket->transform(), "Close", Say("باشه", "OK"),
                         {0, -60});

    // Each hand-over tests for its manager, so the bar can also be built in a scene without them
    // and then just shows its starting texts.
    if (auto* wallet = CurancyManager::Instance()) {
        wallet->goldText = bar.gold;
        wallet->ticketText = bar.ticket;
        wallet->noCurrency = bar.noCurrency;
        wallet->noTicket = bar.noTicket;
    }
    if (auto* stream = StreamNakama::Instance()) {
        stream->room1text = bar.rooms[0];
        stream->room2text = bar.rooms[1];
        stream->room3text = bar.rooms[2];
    }
    if (auto* router = NotificationManager::Instance()) {
        router->inbox = bar.inbox;
        router->friends = bar.friends;
        router->inboxSumText = inboxCount;
        router->friendsSumText = friendsCount;
    }
    return bar;
}

NotificationPopup* BuildNotificationPopup(engine::Transform* parent) {
    // Active but invisible: the panel stack's hidden state.
    engine::GameObject* go =
        scenekit::Panel(parent, "NotificationPopup", "", {0, 0}, {420, 220}, true);
    auto* popup = go->AddComponent<NotificationPopup>();
    auto* group = go->AddComponent<engine::CanvasGroup>();
    // Zero alpha hides the popup, but an active object would still take touches; blocksRaycasts
    // off lets them through to the lobby behind it.
    group->alpha = 0;
    group->blocksRaycasts = false;
    popup->canvasGroup = group;
    popup->titleText = scenekit::Label(go->transform(), "Title", "", {0, 60}, {380, 40}, 24);
    popup->descriptionText =
        scenekit::Label(go->transform(), "Description", "", {0, 0}, {380, 40}, 20);
    // The button's own action is empty. The popup receives the button itself below, through
    // dismissButton.
    engine::GameObject* dismiss =
        scenekit::ButtonObject(go->transform(), "Dismiss", Say("باشه", "OK"), {0, -70}, [] {});
    popup->dismissButton = dismiss->GetComponent<engine::Button>();
    return popup;
}

}  // namespace forest
