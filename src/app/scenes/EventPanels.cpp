/*
 * Builds the pages of the win ladder, the item collection and the daily mission, and connects
 * their managers to the rest of the game. The managers sit on objects apart from the pages; they
 * receive pointers to the labels, pictures and buttons, which start blank or hidden until a
 * manager fills them. Common and BuildSlot make the parts the two event screens share.
 * WireEventPorts sets callbacks that look up the objects they need at the call, so they may be
 * installed before those exist.
 */
#include "app/scenes/EventPanels.h"

#include "app/scenes/SceneKit.h"
#include "core/LoadServices.h"
#include "core/RewardBurst.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/RtlText.h"
#include "engine/Transform.h"
#include "items/DiceManager.h"
#include "items/Gift.h"
#include "items/Item.h"
#include "items/ItemPorts.h"
#include "items/PetItem.h"
#include "items/PetManager.h"
#include "items/SpinWheel.h"
#include "items/SuitItem.h"
#include "items/SuitManager.h"
#include "liveops/EventManager.h"
#include "liveops/EventManagerPorts.h"
#include "liveops/LevelBar.h"
#include "liveops/MissionManager.h"
#include "match/NakamaManager.h"
#include "ui/MenuManager.h"

namespace forest {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using scenekit::ButtonObject;
using scenekit::Label;
using scenekit::Panel;
using scenekit::UiObject;

using scenekit::Say;

constexpr Color kBarBack{0.2f, 0.12f, 0.04f, 0.8f};
constexpr Color kBarFill{0.98f, 0.78f, 0.2f, 1};
constexpr Color kLoss{0.86f, 0.16f, 0.16f, 1};
constexpr Color kTick{0.2f, 0.7f, 0.25f, 1};
constexpr Color kBadge{0.2f, 0.35f, 0.8f, 1};
constexpr Color kInk{0.3f, 0.17f, 0.04f, 1};
constexpr Color kBack{0.93f, 0.86f, 0.7f, 1};
constexpr Color kWaiting{0.8f, 0.72f, 0.55f, 1};

// The sprite is generated at the object's own size, so its corners are not distorted by scaling.
// Position and size are relative to `parent`, as for the other helpers here.
engine::Image* Shape(Transform* parent, const std::string& name, Color fill, Vector2 pos,
                     Vector2 size,
                     engine::SpriteShape shape = engine::SpriteShape::RoundedRectangle) {
    GameObject* go = UiObject(name, parent, pos, size);
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(engine::AssetCatalogue::MakeShape("", fill, size.x, size.y, shape));
    return image;
}

// A horizontally filled bar, empty, with the marker riding its fill end (its first child). The
// pivot sits on the left edge, where the fill starts: the marker's x is the fill's length.
engine::Image* FilledBar(Transform* parent, Vector2 pos, Vector2 size) {
    auto* bar = Shape(parent, "Bar", kBarFill, pos, size);
    auto* rect = bar->GetComponent<engine::RectTransform>();
    rect->SetPivot({0, 0.5f});
    // Moving the pivot to the left edge would shift the bar, so its x goes left by half the width:
    // a bar 420 wide centred on 0 gets -210 and still covers its backing.
    rect->SetAnchoredPosition({pos.x - size.x / 2, pos.y});
    Shape(bar->transform(), "Edge", Color::White(), {0, 0}, {8, size.y + 8});
    bar->type = engine::Image::Type::Filled;
    bar->SetFillAmount(0);
    bar->gameObject()->AddComponent<SetCorner>();
    return bar;
}

// A picture the server's reply names, on a plain shape until (and unless) it loads.
engine::Image* Picture(Transform* parent, const std::string& name, Vector2 pos, Vector2 size,
                       Color waiting = kWaiting) {
    auto* image = UiObject(name, parent, pos, size)->AddComponent<engine::Image>();
    image->SetSprite(engine::AssetCatalogue::MakeShape("", waiting, size.x, size.y,
                                                       engine::SpriteShape::RoundedRectangle));
    // A loaded picture of other proportions is fitted into the box and not stretched to it.
    image->preserveAspect = true;
    return image;
}

engine::RtlText* Ink(Transform* parent, const std::string& name, const std::string& text,
                     Vector2 pos, Vector2 size, int fontSize) {
    return Label(parent, name, text, pos, size, fontSize, kInk);
}

// A state panel: an empty object holding its own parts, hidden until a reply shows it.
GameObject* State(Transform* parent, const std::string& name, Vector2 pos, Vector2 size) {
    GameObject* go = UiObject(name, parent, pos, size);
    go->SetActive(false);
    return go;
}

// The parts both screens share: pictures, countdown, bar, current reward, entry button.
template <class Screen>
void Common(Screen* screen, GameObject* page, Transform* lobby, Vector2 entry, MenuManager* menu,
            void (MenuManager::*open)(), const char* name) {
    // A template and not a base class: it relies on both screens naming these fields alike, so
    // renaming one in a single screen breaks the build. Siblings made later are drawn on top, so
    // the background must come first, and the bar's backing, fill and text must keep this order.
    Transform* p = page->transform();
    screen->backImage = Picture(p, "Back", {0, -30}, {660, 380}, kBack);
    screen->eventImage = Picture(p, "EventPicture", {-230, 120}, {180, 120});
    screen->iconImage = Picture(p, "EventIcon", {230, 150}, {64, 64});
    screen->timer = Ink(p, "Timer", "", {0, 160}, {440, 36}, 20);
    Shape(p, "BarBack", kBarBack, {0, 40}, {420, 26});
    screen->bar = FilledBar(p, {0, 40}, {420, 26});
    screen->textBar = Label(p, "BarText", "", {0, 40}, {420, 26}, 16, Color::Black());
    screen->rewardImage = Picture(p, "CurrentRewardPicture", {230, 70}, {80, 80});
    screen->rewardText = Ink(p, "CurrentReward", "", {230, 20}, {160, 30}, 16);
    // "Not started" and "ended" share one spot with each other, so the screen should show one at a
    // time; both start hidden.
    screen->noStarted = State(p, "NotStarted", {0, 90}, {300, 40});
    Ink(screen->noStarted->transform(), "Text",
        Say("به زودی شروع می‌شود", "Starting soon"), {0, 0}, {300, 40}, 20);
    screen->ended = State(p, "Ended", {0, 90}, {300, 40});
    Ink(screen->ended->transform(), "Text", Say("پایان رویداد", "Event over"), {0, 0}, {300, 40},
        20);
    // The entry button lives in the lobby, not on the page. A tap first lets the screen prepare
    // through ShowEvent and then has the menu open the page. The screen is looked up at the tap,
    // but `menu` is a plain pointer checked for null alone, so it must live as long as the button.
    GameObject* button =
        ButtonObject(lobby, std::string(name) + "Button", Say("رویداد", "Event"), entry,
                     [menu, open, screen = engine::Ref<Screen>(screen)] {
                         if (auto* s = screen.TryGet()) s->ShowEvent();
                         if (menu) (menu->*open)();
                     },
                     {200, 48});
    // Hidden until the screen, which gets the button as `liveEvent`, finds there is an event to
    // enter.
    button->SetActive(false);
    button->transform()->SetAsFirstSibling();  // under the pages it opens
    screen->liveEvent = button;
    // The screen is told before its page goes dark. If the screen is gone the page still closes;
    // `page` itself can be captured plainly because this button is its child.
    scenekit::ButtonObject(p, "Close", "X", {320, 200},
                           [page, screen = engine::Ref<Screen>(screen)] {
                               if (auto* s = screen.TryGet()) s->HideEvent();
                               page->SetActive(false);
                           },
                           {48, 48});
}

// Serves EventReward and EventRewardVer2, which name these fields alike. `k` counts from 1 and
// goes into the object's name alone; the slot's place in the screen's list is the caller's matter.
template <class Slot>
Slot* BuildSlot(Transform* parent, int k, Vector2 pos) {
    GameObject* go = UiObject("Reward" + std::to_string(k), parent, pos, {100, 130});
    auto* slot = go->AddComponent<Slot>();
    Transform* t = go->transform();
    Shape(t, "Frame", kBarBack, {0, 0}, {100, 130});
    slot->reward1Image = Picture(t, "Picture", {0, 25}, {64, 64});
    slot->reward1 = Label(t, "Label", "", {0, -20}, {100, 26}, 14);
    // Claim and tick are both built hidden and handed to the slot, which switches them as the
    // reward's state changes.
    GameObject* claim = ButtonObject(t, "Claim", Say("دریافت", "Claim"), {0, -50},
                                     [s = engine::Ref<Slot>(slot)] {
                                         if (auto* x = s.TryGet()) x->getReward1();
                                     },
                                     {90, 30});
    claim->SetActive(false);
    slot->rewardButton1 = claim;
    // The tick reaches 46 across and 64 up, just inside the frame's 50 and 65.
    auto* tick = Shape(t, "Tick", kTick, {34, 52}, {24, 24}, engine::SpriteShape::Ellipse);
    tick->gameObject()->SetActive(false);
    slot->tik1 = tick->gameObject();
    return slot;
}

// The event screens share the lobby's event wheel; the mission has its own.
SpinWheel* EventWheel(EventScreenId screen) {
    // Gives null when there is no Gift object or its wheel is gone, so callers must check.
    auto* gift = Gift::Instance();
    if (gift == nullptr) return nullptr;
    return screen == EventScreenId::Mission ? gift->spineMission.TryGet()
                                            : gift->spineEvent.TryGet();
}

}  // namespace

EventPanelObjects BuildEventPanels(Transform* parent, GameObject* wheel, MenuManager* menu) {
    EventPanelObjects o;
    // The sign is the reverse of the text direction's usual minus: positions below are written for
    // Persian, with the first item at the right, and `side` mirrors them for English.
    const float side = engine::Localization::IsPersian() ? 1.f : -1.f;
    // Always on while the lobby is: the countdowns step with the pages closed.
    GameObject* managers = UiObject("Events", parent, {0, 0}, {1, 1});

    // Win ladder.
    GameObject* page =
        Panel(parent, "LiveEvent", Say("چالش بردها", "Win ladder"), {0, 0}, {720, 480});
    Transform* p = page->transform();
    auto* ladder = managers->AddComponent<EventManager>();
    // The two entries flank the offline button, clear of the lobby's rows of buttons.
    Common(ladder, page, parent, {side * -240.f, 100}, menu, &MenuManager::ShowLiveEvent,
           "LiveEvent");
    ladder->winText = Ink(p, "Wins", "", {0, 75}, {300, 30}, 18);
    // Play and retry occupy the same line, so the ladder is expected to show one or the other.
    // Both start hidden.
    ladder->playGame = State(p, "LadderPlay", {0, 110}, {300, 50});
    ButtonObject(ladder->playGame->transform(), "LadderPlayButton", Say("بازی", "Play"), {0, 0},
                 [l = engine::Ref<EventManager>(ladder)] {
                     if (auto* x = l.TryGet()) x->PlayGame();
                 },
                 {200, 48});
    ladder->playAgain = State(p, "LadderRetry", {0, 110}, {440, 50});
    Transform* again = ladder->playAgain->transform();
    // The button's own caption is blank, because the ladder writes the text into the separate
    // label added below. Trying again comes first in reading order and continuing second, with 20
    // between them.
    GameObject* first = ButtonObject(again, "LadderTryAgain", "", {side * 110, 0},
                                     [l = engine::Ref<EventManager>(ladder)] {
                                         if (auto* x = l.TryGet()) x->TryAgain();
                                     },
                                     {200, 48});
    ladder->tryAgainFirst = Label(first->transform(), "Price", "", {0, 0}, {200, 48}, 16);
    GameObject* resume = ButtonObject(again, "LadderTryAgainContinue", "", {side * -110, 0},
                                      [l = engine::Ref<EventManager>(ladder)] {
                                          if (auto* x = l.TryGet()) x->TryAgainContinue();
                                      },
                                      {200, 48});
    ladder->tryAgainContinue = Label(resume->transform(), "Price", "", {0, 0}, {200, 48}, 16);
    // The marks go in steps of 40 from -40, so i = 0 lands at -40 and i = 1 at 0 before mirroring.
    // Entry i of `loses` is mark i + 1, and they start hidden.
    for (int i = 0; i < EventManager::kLossMarks; ++i) {
        auto* mark = Shape(p, "Lose" + std::to_string(i + 1), kLoss,
                           {side * (-40.f + 40.f * static_cast<float>(i)), 5}, {26, 26},
                           engine::SpriteShape::Ellipse);
        mark->gameObject()->SetActive(false);
        ladder->loses.emplace_back(mark->gameObject());
    }
    // Centres run 275, 165, 55, -55, -165, -275: slots 100 wide with 10 between them, reaching 325
    // on a page whose half width is 360. Names start at Reward1 while the list starts at index 0.
    for (int k = 0; k < 6; ++k)
        ladder->reward.emplace_back(BuildSlot<EventReward>(
            p, k + 1, {side * (275.f - 110.f * static_cast<float>(k)), -120}));
    ladder->spin = wheel;
    // Stored now, because `page` and `p` are reused for the item collection below.
    o.ladderPage = page;
    o.ladder = ladder;

    // Item collection.
    page =
        Panel(parent, "LiveEventVer2", Say("جمع آوری آیتم", "Item collection"), {0, 0}, {720, 480});
    p = page->transform();
    // Shares the holder with the ladder, so the two managers are active or inactive together.
    auto* items = managers->AddComponent<EventManagerVer2>();
    Common(items, page, parent, {side * 240.f, 100}, menu, &MenuManager::ShowLiveEventVer2,
           "LiveEventVer2");
    items->itemImage = Picture(p, "ItemPicture", {side * -60, 90}, {48, 48});
    items->itemText = Ink(p, "ItemCount", "", {side * 20, 90}, {120, 30}, 18);
    items->textGame = State(p, "ItemsRunning", {0, 5}, {440, 30});
    Ink(items->textGame->transform(), "Text",
        Say("در بازی‌های آنلاین آیتم جمع کنید",
            "Pick up items in online matches"),
        {0, 0}, {440, 30}, 16);
    items->rewardClime = State(p, "ItemsClaimNotice", {0, -205}, {440, 26});
    Ink(items->rewardClime->transform(), "Text", Say("جایزه آماده دریافت است", "A reward is ready"),
        {0, 0}, {440, 26}, 16);
    // Five slots at 240, 120, 0, -120 and -240. They leave 20 between them where the ladder's six
    // leave 10.
    for (int k = 0; k < 5; ++k) {
        auto* slot = BuildSlot<EventRewardVer2>(
            p, k + 1, {side * (240.f - 120.f * static_cast<float>(k)), -120});
        Transform* t = slot->transform();
        // The count and the unlimited badge sit on the same corner, opposite the tick, so the slot
        // should show at most one of them. The text is a child of the count and hides with it.
        auto* count = Shape(t, "Count", kBadge, {-34, 52}, {28, 28}, engine::SpriteShape::Ellipse);
        count->gameObject()->SetActive(false);
        slot->suitSum = count->gameObject();
        slot->suitSumText = Label(count->transform(), "Text", "", {0, 0}, {28, 28}, 14);
        auto* unlimited =
            Shape(t, "Unlimited", kBadge, {-34, 52}, {28, 28}, engine::SpriteShape::Diamond);
        unlimited->gameObject()->SetActive(false);
        slot->suitInfinity = unlimited->gameObject();
        items->reward.emplace_back(slot);
    }
    // On the managers' object and not on the page, so closing the page does not switch the burst
    // off.
    auto* burst = managers->AddComponent<StandInBurst>();
    burst->gold = false;
    items->itemParticle = burst;
    // The ladder was given this same wheel object, in keeping with EventWheel, which answers with
    // one wheel for both event screens.
    items->spin = wheel;
    o.itemsPage = page;
    o.items = items;
    return o;
}

MissionPanelObjects BuildMissionPanel(Transform* parent, GameObject* missionButton,
                                      GameObject* wheel) {
    MissionPanelObjects o;
    const float side = engine::Localization::IsPersian() ? 1.f : -1.f;
    // The manager gets an object of its own beside the page, so its timer can go on while the page
    // is closed.
    GameObject* holder = UiObject("MissionManager", parent, {0, 0}, {1, 1});
    auto* mission = holder->AddComponent<MissionManager>();
    GameObject* page =
        Panel(parent, "Mission", Say("ماموریت روزانه", "Daily mission"), {0, 0}, {620, 420});
    Transform* p = page->transform();
    Picture(p, "Back", {0, -25}, {580, 330}, kBack);
    mission->title = Ink(p, "Title", "", {0, 110}, {540, 36}, 20);
    mission->timer = Ink(p, "Timer", "", {0, 70}, {200, 30}, 18);
    Shape(p, "BarBack", kBarBack, {0, 25}, {420, 26});
    mission->bar = FilledBar(p, {0, 25}, {420, 26});
    mission->textBar = Label(p, "BarText", "", {0, 25}, {420, 26}, 16, Color::Black());
    // Slots stand at 150, 0 and -150 before mirroring. The manager's picture, label, button and
    // tick arrays share the index k, so slot "Reward1" is entry 0 in each.
    for (std::size_t k = 0; k < 3; ++k) {
        const float x = side * (150.f - 150.f * static_cast<float>(k));
        GameObject* go = UiObject("Reward" + std::to_string(k + 1), p, {x, -95}, {120, 140});
        Transform* t = go->transform();
        Shape(t, "Frame", kBarBack, {0, 0}, {120, 140});
        mission->rewardImage[k] = Picture(t, "Picture", {0, 30}, {64, 64});
        mission->reward[k] = Label(t, "Label", "", {0, -18}, {120, 26}, 14);
        GameObject* claim = ButtonObject(t, "Claim", Say("دریافت", "Claim"), {0, -50},
                                         [m = engine::Ref<MissionManager>(mission), k] {
                                             // The manager has a separate method per reward, so
                                             // the index picks one: k = 1 calls getReward2. `k` is
                                             // captured by value, which lets each button keep its
                                             // own number after the loop has moved on.
                                             if (auto* x = m.TryGet()) {
                                                 if (k == 0) x->getReward1();
                                                 if (k == 1) x->getReward2();
                                                 if (k == 2) x->getReward3();
                                             }
                                         },
                                         {100, 30});
        claim->SetActive(false);
        mission->rewardButton[k] = claim;
        auto* tick = Shape(t, "Tick", kTick, {40, 56}, {24, 24}, engine::SpriteShape::Ellipse);
        tick->gameObject()->SetActive(false);
        mission->tik[k] = tick->gameObject();
    }
    // This close just hides the page; the manager is not told, unlike on the event screens, where
    // HideEvent runs first.
    scenekit::HideButton(page, p, "Close", "X", {280, 180}, {48, 48});

    // The pop-up is a bubble laid over the lobby's mission button: it shows and hides with the
    // button, covers none of its neighbours, and lets a tap through to the button (only its close
    // takes taps); every screen opened over the lobby covers it.
    Transform* button = missionButton ? missionButton->transform() : parent;
    // Given no mission button, the bubble, the small timer and the badge hang on the lobby's own
    // root instead. The size is kept in one place because the object and its generated sprite must
    // match.
    const Vector2 size{196, 46};
    GameObject* popUp = UiObject("MissionReward", button, {0, 0}, size);
    auto* bubble = popUp->AddComponent<engine::Image>();
    bubble->SetSprite(engine::AssetCatalogue::MakeShape("", kBack, size.x, size.y,
                                                        engine::SpriteShape::RoundedRectangle));
    bubble->raycastTarget = false;
    Ink(popUp->transform(), "Text",
        Say("جایزه ماموریت آماده دریافت است", "A mission reward is ready"), {side * -14, 0},
        {156, 40}, 13)
        ->raycastTarget = false;
    // Before mirroring the cross covers 65 to 95 and the text ends at 64, inside the bubble's half
    // width of 98, so a wider text would run under the cross.
    ButtonObject(popUp->transform(), "Close", "X", {side * 80, 0},  // clear of the badge
                 [m = engine::Ref<MissionManager>(mission)] {
                     if (auto* x = m.TryGet()) x->CloseRewarded();
                 },
                 {30, 30});
    popUp->SetActive(false);
    // The manager shows the bubble, and its CloseRewarded is what the cross calls, so hiding it
    // stays the manager's decision.
    mission->popUpReward = popUp;

    // A second timer label besides the page's own: this one is a child of the lobby button and can
    // be read with the page closed.
    mission->menuTimer = Label(button, "MissionTimer", "", {0, -40}, {200, 24}, 14);
    auto* badge = Shape(button, "MissionAlert", kLoss, {side * -95, 24}, {30, 30},
                        engine::SpriteShape::Ellipse);
    badge->gameObject()->SetActive(false);
    // The count's label is a child of the badge, so switching the badge switches both.
    mission->alert = badge->gameObject();
    mission->alertText = Label(badge->transform(), "Count", "0", {0, 0}, {30, 30}, 16);
    mission->spin = wheel;
    o.page = page;
    o.mission = mission;
    return o;
}

// Fills three sets of callbacks: what the event screens ask of the items side, what a wheel
// reports back to a screen, and where the loader finds the screens. The lambdas capture nothing
// and look their target up when called, so no order of building is required, and a repeated call
// just sets them again.
void WireEventPorts() {
    auto& ports = EventPorts::Current();
    // Gives the picture's name for a reward card, which each kind keeps in a different field. A
    // shop that does not exist, an unknown card and a reward of another kind all end in nullopt,
    // so the caller can tell that there is no card picture.
    ports.cardPicture = [](RewardKind kind, const std::string& name) -> std::optional<std::string> {
        switch (kind) {
            case RewardKind::Pet:
                if (auto* shop = PetManager::Instance())
                    if (auto* card = shop->Find(name)) return card->pet.petFront;
                break;
            case RewardKind::Dice:
                if (auto* shop = DiceManager::Instance())
                    if (auto* card = shop->Find(name)) return card->diceName;
                break;
            case RewardKind::Suit:
                if (auto* shop = SuitManager::Instance())
                    if (auto* card = shop->Find(name)) return card->itemName;
                break;
            default:
                break;
        }
        return std::nullopt;
    };
    // The comma form runs the inventory call and then returns true. True therefore means that the
    // card was found and the call made; false means nothing was granted. A suit card's setter is
    // called SetPetInventory too.
    ports.grantCard = [](RewardKind kind, const std::string& name, int sum) {
        switch (kind) {
            case RewardKind::Pet:
                if (auto* shop = PetManager::Instance())
                    if (auto* card = shop->Find(name)) return card->SetPetInventory(sum), true;
                break;
            case RewardKind::Dice:
                if (auto* shop = DiceManager::Instance())
                    if (auto* card = shop->Find(name)) return card->SetDiceInventory(sum), true;
                break;
            case RewardKind::Suit:
                if (auto* shop = SuitManager::Instance())
                    if (auto* card = shop->Find(name)) return card->SetPetInventory(sum), true;
                break;
            default:
                break;
        }
        return false;
    };
    ports.wheelTurn = [](EventScreenId screen, int rewarded) {
        if (auto* wheel = EventWheel(screen)) {
            // The result has to be on the wheel before the callback, which takes no argument and
            // so cannot be given it.
            wheel->rewarded = rewarded;
            wheel->CallBackSpine();
        }
    };
    ports.wheelFailed = [](EventScreenId screen) {
        // Tells the wheel its request is over without a result; with no wheel there is nothing to
        // end.
        if (auto* wheel = EventWheel(screen)) wheel->EndFailedRequest();
    };
    // Without a hub the request is dropped and leaves a warning with the table's name, the one
    // trace that no match was asked for.
    ports.matchMakerEvent = [](const std::string& table) {
        if (auto* hub = NakamaManager::Inst.TryGet())
            hub->MatchMakerEvent(table);
        else
            engine::log().warn("no match hub for event table {}", table);
    };

    auto& itemPorts = ItemPorts::Current();
    // The way back from the wheel: the segment it stopped on goes to the screen it was turned for.
    // A screen that is gone by then is passed over silently.
    itemPorts.eventGetDailySpin = [](int segment) {
        if (auto* screen = EventManager::Instance()) screen->GetDailySpin(segment);
    };
    itemPorts.missionGetDailySpin = [](int segment) {
        if (auto* mission = MissionManager::Instance()) mission->GetDailySpin(segment);
    };
    itemPorts.eventVer2GetDailySpin = [](int segment) {
        if (auto* screen = EventManagerVer2::Instance()) screen->GetDailySpin(segment);
    };

    auto& load = EventLoadSlots::Current();
    // The slots hold functions and not pointers, so the loader gets the screen that exists when it
    // asks, or null. The written return types hand each screen over as its loader interface.
    load.winLadder = []() -> WinLadderLoadOwner* { return EventManager::Instance(); };
    load.itemEvent = []() -> ItemEventLoadOwner* { return EventManagerVer2::Instance(); };
    load.mission = []() -> MissionLoadOwner* { return MissionManager::Instance(); };
}

}  // namespace forest
