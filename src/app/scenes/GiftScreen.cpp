/*
 * Builds the gift screens by hand: objects, labels and buttons are created in code, and their
 * references are stored in the fields of Gift, SpinWheel, GiftCode, DailyGiftManager and
 * DailyGiftObj. The small helpers in the unnamed namespace make one shape, badge, wheel or claim
 * button each, and the three Build functions place them. Control comes back through the button
 * lambdas, which capture plain pointers and call the component that owns the action. Texts and the
 * left or right placement of tabs, claim buttons and days are chosen from the language at build
 * time, so a later language change needs a rebuild or separate handling.
 */
#include "app/scenes/GiftScreen.h"

#include <cmath>
#include <memory>
#include <string>

#include "app/scenes/SceneKit.h"
#include "engine/Animation.h"
#include "engine/AssetCatalogue.h"
#include "engine/AudioSource.h"
#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Localization.h"
#include "engine/RtlText.h"
#include "engine/Transform.h"
#include "items/DailyGiftManager.h"
#include "items/Gift.h"
#include "items/GiftCode.h"
#include "items/ItemPorts.h"
#include "items/SpinWheel.h"
#include "ui/ActivateOnEnable.h"
#include "ui/TabMenuManager.h"

namespace forest {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using scenekit::ButtonObject;
using scenekit::HideButton;
using scenekit::Label;
using scenekit::Panel;
using scenekit::UiObject;

using scenekit::Say;

constexpr Color kGold{0.98f, 0.78f, 0.2f, 1};
constexpr Color kBadge{0.86f, 0.16f, 0.16f, 1};
constexpr Color kShade{0, 0, 0, 0.45f};
constexpr Color kInk{0.3f, 0.17f, 0.04f, 1};

// The sprite is generated at the object's own size, so a shape is drawn without stretching. The
// object is returned so that callers can hide it, turn it or hang children on it.
GameObject* Shape(Transform* parent, const std::string& name, Color fill, Vector2 pos, Vector2 size,
                  engine::SpriteShape shape = engine::SpriteShape::RoundedRectangle) {
    GameObject* go = UiObject(name, parent, pos, size);
    go->AddComponent<engine::Image>()->SetSprite(
        engine::AssetCatalogue::MakeShape("", fill, size.x, size.y, shape));
    return go;
}

// A red count badge at `pos`, hidden until there is something to claim.
GameObject* Badge(Transform* parent, const std::string& name, Vector2 pos,
                  engine::Ref<engine::RtlText>& count) {
    // The count label is a child of the badge, so switching the badge switches both. The label
    // goes out through `count` because its owner rewrites the number later; "0" is just the
    // starting text.
    GameObject* badge = Shape(parent, name, kBadge, pos, {30, 30}, engine::SpriteShape::Ellipse);
    count = Label(badge->transform(), "Count", "0", {0, 0}, {30, 30}, 16);
    badge->SetActive(false);
    return badge;
}

// The clip gets a name and a nominal length here, and no sound data.
engine::AudioClipPtr Clip(const char* name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->length = 5;
    return clip;
}

// A wheel of eight prize segments in its own object: the disc turns, label i sits where the
// pointer is once the disc has turned -45 i degrees.
SpinWheel* BuildWheel(Transform* parent, const std::string& name, Vector2 pos, bool paid) {
    GameObject* root = UiObject(name, parent, pos, {320, 380});
    // The root goes inactive before the SpinWheel is added, and every field below is filled while
    // it is still hidden. Whoever shows the wheel has to activate the root.
    root->SetActive(false);
    auto* wheel = root->AddComponent<SpinWheel>();
    wheel->specialSpin = paid;
    // The eight texts belong to the eight 45-degree segments laid out below. Changing their number
    // means changing the loop bound, the angle step and the indices in `chance` too.
    wheel->prizeSum = {"50", "100", "150", "200", "250", "300", "400", "500"};
    // Each entry is an index into the eight prizes, 0 to 7. Of the twelve entries, 0 appears three
    // times, 1 and 2 twice, and 3 to 7 once.
    wheel->chance = {0, 0, 0, 1, 1, 2, 2, 3, 4, 5, 6, 7};
    // A single curve that starts fast and settles slowly: halfway through, at t = 0.5, it is
    // already at 1 - 0.5^4 = 0.9375.
    wheel->animationCurves = {[](float t) { return engine::Evaluate(engine::Ease::OutQuart, t); }};
    for (const char* sound : {"wheel-run", "wheel-stop"}) {
        auto* source = root->AddComponent<engine::AudioSource>();
        source->clip = Clip(sound);
        // Building a std::string makes this compare the text and not two char pointers. The
        // running sound loops, the stopping sound plays through once.
        source->loop = sound == std::string("wheel-run");
    }
    // Only a wheel built with `paid` gets an Animation, so `anim` is left unassigned here on the
    // others. Automatic play is off, so showing the wheel does not start a clip.
    if (paid) {
        auto* anim = root->AddComponent<engine::Animation>();
        anim->playAutomatically = false;
        for (const char* clipName : {"spineGo", "stopSpine"}) {
            auto clip = std::make_shared<engine::AnimationClip>();
            clip->name = clipName;
            clip->length = 0.3f;
            anim->AddClip(clip);
        }
        wheel->anim = anim;
    }
    GameObject* disc = Shape(root->transform(), "Disc",
                             paid ? Color{0.55f, 0.3f, 0.75f, 1} : Color{0.2f, 0.55f, 0.35f, 1},
                             {0, 30}, {280, 280}, engine::SpriteShape::Ellipse);
    // Only the disc is handed over for turning. The prize labels are its children and turn with
    // it, while the pointer and buttons hang on the root and stay still.
    wheel->spin = disc->transform();
    for (int i = 0; i < 8; ++i) {
        // Positive angles run counter-clockwise from the top, hence the minus before the sine. For
        // i = 2 the angle is 90 degrees and the label sits at (-100, 0); a disc turn of -90
        // degrees brings it to (0, 100), under the pointer.
        const float angle = 45.0f * static_cast<float>(i) * 3.14159265f / 180.0f;
        auto* label =
            Label(disc->transform(), "Prize" + std::to_string(i),
                  wheel->prizeSum[static_cast<std::size_t>(i)],
                  {-std::sin(angle) * 100.0f, std::cos(angle) * 100.0f}, {90, 34}, 20, kGold);
        // The label is tilted by its segment's angle, so the disc turn that brings it to the top
        // also sets it upright.
        label->transform()->SetLocalEulerAngles({0, 0, 45.0f * static_cast<float>(i)});
        wheel->prizeText.emplace_back(label);
    }
    // The disc's top edge is at 30 + 140 = 170 and the pointer spans 165 to 191, so it overlaps
    // the rim slightly.
    Shape(root->transform(), "Pointer", Color::White(), {0, 178}, {28, 26},
          engine::SpriteShape::Triangle)
        ->transform()
        ->SetLocalEulerAngles({0, 0, 180});
    ButtonObject(root->transform(), "Spin",
                 paid ? Say("خرید چرخش", "Buy a spin") : Say("بچرخون", "Spin"), {0, -160},
                 [wheel, paid] { paid ? wheel->SpecialSpin() : wheel->Spin(); }, {200, 52});
    // The shade has the root's full size, so it spans the disc and the Spin button alike.
    GameObject* lock = Shape(root->transform(), "LockPage", kShade, {0, 0}, {320, 380});
    lock->SetActive(false);
    wheel->lockPage = lock;
    GameObject* popUp =
        Panel(root->transform(), "RewardedPopUp", Say("جایزه", "Prize"), {0, 20}, {300, 200});
    auto* prize = Label(popUp->transform(), "Prize", "", {0, 10}, {260, 50}, 24, kGold);
    wheel->rewardSumText = prize;
    ButtonObject(popUp->transform(), "Ok", Say("باشه", "OK"), {0, -60},
                 [wheel, popUp] {
                     popUp->SetActive(false);
                     // A paid wheel just closes the pop-up and stays on screen. Wheels built with
                     // `paid` false, the mission and event wheels included, go on to OkRewarded
                     // and then hide.
                     if (wheel->specialSpin) return;
                     wheel->OkRewarded();
                     // This scene's closing animation of the free wheel is its going away.
                     wheel->gameObject()->SetActive(false);
                 },
                 {140, 48});
    wheel->rewardedPopUp = popUp;
    return wheel;
}

// A claim button: its face shows whether the claim is open; the amount above, the time below.
engine::Image* ClaimButton(Transform* parent, const std::string& name, Vector2 pos,
                           const char* title, engine::Ref<engine::RtlText>& amount,
                           engine::Ref<engine::RtlText>& time, std::function<void()> onClick) {
    // The button gets no text of its own because the face covers its middle; the title is a label
    // added after the face. The face's Image is returned, not the button's, so a sprite set
    // through it leaves the button's own sprite alone.
    GameObject* button = ButtonObject(parent, name, "", pos, std::move(onClick), {250, 150});
    Transform* t = button->transform();
    // The face that tells an open claim from a counting one, over the button's own sprite.
    GameObject* face = Shape(t, "Face", kGold, {0, 0}, {236, 136});
    Label(t, "Title", title, {0, 48}, {230, 34}, 20, kInk);
    amount = Label(t, "Amount", "", {0, 8}, {230, 40}, 26, kInk);
    time = Label(t, "Time", "", {0, -42}, {230, 34}, 22, kInk);
    return face->GetComponent<engine::Image>();
}

}  // namespace

GiftScreenObjects BuildGiftScreen(Transform* parent, Gift* gift) {
    GiftScreenObjects o;
    // A null `gift` is replaced by a new Gift on an object without a parent; one passed in has its
    // fields overwritten in place.
    if (!gift) gift = GameObject::Create("Gift")->AddComponent<Gift>();
    o.gift = gift;
    GameObject* page =
        Panel(parent, "GiftScreen", Say("هدیه‌ها", "Gifts"), {0, 0}, {720, 540});
    o.page = page;
    Transform* p = page->transform();
    HideButton(page, p, "Close", "X", {320, 230}, {44, 44});

    // Tab 0 the coins, tab 1 the wheels; the first tab stands on the reading side.
    auto* tabs = GameObject::Create("Tabs", p)->AddComponent<TabMenuManager>();
    gift->tabMenu = tabs;
    // The sign mirrors the layout. In Persian tab 0 is at x = 130 and tab 1 at -130, otherwise the
    // reverse; the two claim buttons swap sides the same way.
    const float side = engine::Localization::IsPersian() ? 1.0f : -1.0f;
    const char* titles[][2] = {{"سکه روزانه", "Daily coins"}, {"گردونه", "Wheel"}};
    for (int i = 0; i < 2; ++i) {
        const Vector2 at{side * (i == 0 ? 130.0f : -130.0f), 170};
        // The highlight is larger than the tab button, 236 by 58 against 220 by 46, which leaves a
        // gold rim of 8 units at the sides and 6 above and below.
        GameObject* selected = Shape(p, "TabOn", kGold, at, {236, 58});
        selected->SetActive(i == 0);
        tabs->buttonOn.emplace_back(selected);
        ButtonObject(p, "Tab" + std::to_string(i), Say(titles[i][0], titles[i][1]), at,
                     [tabs, i] { tabs->ShowTab(i); }, {220, 46});
        GameObject* tabPage = UiObject("Page" + std::to_string(i), p, {0, -40}, {700, 380});
        tabPage->SetActive(i == 0);
        // `buttonOn` and `page` are filled in the same pass, so one index names a tab's highlight
        // and its page. The start state, tab 0 on, is set by hand in both.
        tabs->page.emplace_back(tabPage);
    }
    Transform* coins = tabs->page[0]->transform();
    Transform* wheels = tabs->page[1]->transform();

    // Both state sprites have the 236 by 136 size of the face made in ClaimButton, so swapping
    // them keeps the button's shape.
    gift->buttonOn = engine::AssetCatalogue::MakeShape("", kGold, 236, 136);
    gift->buttonOff = engine::AssetCatalogue::MakeShape("", Color{0.55f, 0.55f, 0.5f, 1}, 236, 136);
    Gift* g = gift;
    gift->buttonDailyCoin =
        ClaimButton(coins, "DailyCoin", {side * 150, 60}, Say("سکه روزانه", "Daily coins"),
                    gift->dailyCoin, gift->timeDailyCoin, [g] { g->GetDailyCoin(); });
    gift->buttonVideoCoin =
        ClaimButton(coins, "VideoCoin", {-side * 150, 60}, Say("سکه ویدیویی", "Video coins"),
                    gift->videoCoin, gift->timeReset, [] {
                        // A rewarded video of ad slot 0 pays the video coins.
                        if (auto& showAd = ItemPorts::Current().showAd) showAd(0);
                    });
    // The badge hangs on the face that ClaimButton returned, near its upper right corner.
    gift->alertCoin =
        Badge(gift->buttonDailyCoin->transform(), "AlertCoin", {110, 60}, gift->alertTextCoin);
    // The video's reward, in one of its pictures.
    const Color pictures[] = {
        {0.95f, 0.6f, 0.2f, 1}, {0.3f, 0.6f, 0.95f, 1}, {0.85f, 0.35f, 0.6f, 1}};
    // The pictures share one spot, so at most one should be active at a time; the first is shown
    // to begin with.
    for (std::size_t i = 0; i < std::size(pictures); ++i) {
        GameObject* picture = Shape(coins, "VideoReward" + std::to_string(i), pictures[i],
                                    {-side * 150, -80}, {120, 80}, engine::SpriteShape::Diamond);
        picture->SetActive(i == 0);
        gift->videoReward.emplace_back(picture);
    }

    // The free and paid wheels occupy the same place and both start hidden, so one has to be
    // hidden before the other is shown.
    o.free = BuildWheel(wheels, "FreeWheel", {0, -10}, false);
    o.free->gameObject()->AddComponent<ActivateOnEnable>();
    o.paid = BuildWheel(wheels, "PaidWheel", {0, -10}, true);
    gift->spineFree = o.free;
    gift->specialSpine = o.paid;
    gift->alertSpine = Badge(p, "AlertSpine", {side * -30, 190}, gift->alertTextSpine);
    gift->alertPopUp = Badge(p, "AlertPopUp", {side * -90, 232}, gift->alertText);
    // Both fields name the same badge, so hiding it through one hides it for the other.
    gift->alert = gift->alertPopUp;

    // The mission and event wheels open from their own screens.
    SpinWheel* mission = BuildWheel(parent, "MissionWheel", {0, 0}, false);
    SpinWheel* event = BuildWheel(parent, "EventWheel", {0, 0}, false);
    // These two wheels hang on `parent` and not on the gift page, so they can be open while the
    // page is closed. Each lambda copies its own `w`, so a button closes just its own wheel.
    for (SpinWheel* w : {mission, event})
        ButtonObject(w->transform(), "Close", "X", {150, 180},
                     [w] { w->gameObject()->SetActive(false); }, {40, 40});
    ButtonObject(mission->transform(), "Spin", Say("بچرخون", "Spin"), {0, -160},
                 [mission] { mission->SpinMission(); }, {200, 52});
    ButtonObject(event->transform(), "Spin", Say("بچرخون", "Spin"), {0, -160},
                 [event] { event->SpinEvent(); }, {200, 52});
    gift->spineMission = mission;
    gift->spineEvent = event;
    return o;
}

GiftCode* BuildGiftCodePanel(Transform* parent) {
    GameObject* page =
        Panel(parent, "GiftCodePanel", Say("کد هدیه", "Gift code"), {0, 0}, {520, 320});
    auto* code = page->AddComponent<GiftCode>();
    Transform* p = page->transform();
    HideButton(page, p, "Close", "X", {230, 130}, {44, 44});
    GameObject* field = Shape(p, "Input", Color::White(), {0, 30}, {360, 56});
    code->input = field->AddComponent<engine::InputField>();
    ButtonObject(p, "Redeem", Say("دریافت", "Redeem"), {0, -60}, [code] { code->GetGift(); });
    // The member pointer lets one loop build the four outcome panels and store each in its own
    // GiftCode field. A further outcome needs a field and a row here.
    struct Result {
        engine::Ref<engine::GameObject> GiftCode::*slot;
        const char* name;
        const char* persian;
        const char* english;
    } results[] = {
        {&GiftCode::rewarded, "Rewarded", "تبریک!", "Congratulations!"},
        {&GiftCode::used, "Used", "این کد قبلا استفاده شده", "This code was used already"},
        {&GiftCode::noCode, "NoCode", "این کد وجود ندارد", "There is no such code"},
        {&GiftCode::noTime, "NoTime", "زمان این کد تمام شده", "This code has expired"}};
    for (const auto& r : results) {
        GameObject* panel = Panel(p, r.name, Say(r.persian, r.english), {0, 0}, {440, 220});
        // OK is tied to the outcome panel, so the code panel behind it stays open for another try.
        HideButton(panel, panel->transform(), "Ok", Say("باشه", "OK"), {0, -60}, {140, 48});
        code->*r.slot = panel;
    }
    // This has to follow the loop, which is where `rewarded` gets its panel.
    code->coinText = Label(code->rewarded->transform(), "Coins", "", {0, 10}, {400, 44}, 22, kGold);
    return code;
}

DailyGiftManager* BuildCalendarPage(Transform* parent) {
    // The manager lives on an object of its own, so hiding the calendar page does not deactivate
    // it.
    auto* manager = GameObject::Create("DailyGiftManager")->AddComponent<DailyGiftManager>();
    GameObject* page =
        Panel(parent, "DailyPage", Say("هدیه هفت روزه", "Seven-day gifts"), {0, 0}, {740, 360});
    manager->dailyPage = page;
    Transform* p = page->transform();
    HideButton(page, p, "Close", "X", {340, 150}, {44, 44});
    // These names are display text; a claim passes on the day number alone. The loop below reads
    // exactly seven rows.
    const char* gifts[][2] = {
        {"۲۰۰ سکه", "200 coins"},  {"دو لباس", "Two suits"},   {"پت", "A pet"},
        {"۵۰۰ سکه", "500 coins"},  {"۱۰۰۰ سکه", "1000 coins"}, {"پت", "A pet"},
        {"۵۰۰۰ سکه", "5000 coins"}};
    // The sign is the opposite of the gift screen's: day 1 is at x = -285 and day 7 at 285,
    // mirrored in Persian. Cards 88 wide at steps of 95 leave gaps of 7.
    const float side = engine::Localization::IsPersian() ? -1.0f : 1.0f;
    for (int i = 0; i < 7; ++i) {
        const Vector2 at{side * (-285.0f + 95.0f * static_cast<float>(i)), 0};
        GameObject* day =
            Shape(p, "Day" + std::to_string(i + 1), {0.25f, 0.4f, 0.3f, 1}, at, {88, 200});
        auto* obj = day->AddComponent<DailyGiftObj>();
        Transform* t = day->transform();
        Label(t, "Title", std::string(Say("روز ", "Day ")) + std::to_string(i + 1), {0, 75},
              {86, 30}, 16);
        Label(t, "Gift", Say(gifts[i][0], gifts[i][1]), {0, 20}, {86, 50}, 15, kGold);
        // Days count from 1 for Claim while `dailyObject` counts from 0, so day 1 is entry 0.
        const int n = i + 1;
        obj->button = ButtonObject(t, "Claim", Say("دریافت", "Claim"), {0, -60},
                                   [obj, n] { obj->Claim(n); }, {80, 40});
        // The claim button and the received mark both start hidden, so a new card shows its title
        // and gift alone.
        obj->button->SetActive(false);
        GameObject* mark = Shape(t, "Received", kShade, {0, 0}, {88, 200});
        Label(mark->transform(), "Tick", Say("گرفتی", "Taken"), {0, 0}, {86, 30}, 16);
        mark->SetActive(false);
        obj->recived = mark;
        manager->dailyObject.emplace_back(obj);
    }
    // The confirmation hangs on `parent`, so closing the calendar page does not take it away.
    GameObject* received =
        Panel(parent, "DailyRewarded", Say("هدیه امروز را گرفتی", "Today's gift is yours"), {0, 0},
              {420, 200});
    HideButton(received, received->transform(), "Ok", Say("باشه", "OK"), {0, -50}, {140, 48});
    manager->dailyRewarded = received;
    return manager;
}

}  // namespace forest
