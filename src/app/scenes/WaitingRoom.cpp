/*
 * Dresses waiting room views that already hold their name labels: it lays the seats out in one
 * row, builds the avatars, lights, dice and coin bursts around them, and stores what the view has
 * to drive in the view's own fields. Positions travel through the labels, which are moved first
 * and then read back as the anchor for the pieces of each seat. The clips are only registered
 * here, under the names MatchMakerHandler declares, with automatic play off. The hub's wait text
 * is handled last and gets a right-to-left copy that follows it every frame.
 */
#include "app/scenes/WaitingRoom.h"

#include <memory>
#include <string>

#include "app/scenes/SceneKit.h"
#include "engine/AnimationClip.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "engine/RtlText.h"
#include "engine/Text.h"
#include "items/AvatarSet.h"
#include "ui/DiceLoading.h"
#include "ui/MoveSampleMatchMake.h"

namespace forest::scenes {

namespace {

using engine::AnimationClip;
using engine::AnimProperty;
using engine::GameObject;
using engine::Vector2;

constexpr int kCoinsPerSeat = 3;
constexpr float kCoinRate = 0.15f;
constexpr float kAvatarSize = 96;
constexpr float kAvatarRise = 66;  // an avatar's centre above its name
constexpr float kSeatsY = 0;       // the names' row in the view

// Makes a clip without tracks; callers add them through Track before handing the clip to an
// Animation.
std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->loop = loop;
    return clip;
}

// `path` names a child of the object that holds the Animation, and an empty path means that object
// itself. The paths must match the names given to UiObject and Picture, so renaming a child means
// renaming its tracks too. Each key is a time in seconds and a value.
void Track(AnimationClip& clip, const std::string& path, AnimProperty property,
           std::vector<engine::Keyframe> keys) {
    clip.tracks.push_back({path, property, std::move(keys)});
}

// A null `sprite` leaves the image without an address, for pictures that get their sprite later,
// such as the avatars and the lights.
engine::Image* Picture(engine::Transform* parent, const std::string& name, Vector2 pos,
                       Vector2 size, const char* sprite) {
    auto* image = scenekit::UiObject(name, parent, pos, size)->AddComponent<engine::Image>();
    if (sprite) image->SetSpriteAddress(sprite);
    return image;
}

// A missing label, or one without a RectTransform, counts as standing at {0, 0}, so a seat is
// still built, only at the origin.
Vector2 PlaceOf(const engine::Ref<engine::RtlText>& label) {
    const auto* rt = label ? label->GetComponent<engine::RectTransform>() : nullptr;
    return rt ? rt->anchoredPosition() : Vector2{0, 0};
}

// Sets the width but keeps the label's height. A missing label is skipped.
void MoveTo(const engine::Ref<engine::RtlText>& label, Vector2 at, float width) {
    if (auto* rt = label ? label->GetComponent<engine::RectTransform>() : nullptr) {
        rt->SetAnchoredPosition(at);
        rt->SetSizeDelta({width, rt->sizeDelta().y});
    }
}

// The hub writes its wait and found texts to a plain label, which cannot join Persian letters:
// the text is shown through a right-to-left label on the same object, the plain one made clear.
class WaitTextMirror : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> source;
    engine::Ref<engine::RtlText> shown;
    void Update() override {
        engine::Text* from = source.TryGet();
        engine::RtlText* to = shown.TryGet();
        // Comparing first means the label is set only when the hub's text has changed, not on
        // every frame.
        if (from && to && from->text() != to->text()) to->SetText(from->text());
    }
};

// A spinning die face under `parent`, changing face every half second.
GameObject* Spinner(engine::Transform* parent, const std::string& name, Vector2 pos, float size) {
    engine::Image* face = Picture(parent, name, pos, {size, size}, "Dice0");
    auto* loader = face->gameObject()->AddComponent<DiceLoading>();
    // The loader gets the very image it sits on, so the face changes in place; "Dice0" is what
    // shows before the first change.
    loader->diceImage1 = face;
    // Whole addresses: the shipped-art check reads a literal handed to LoadSprite as one.
    static constexpr const char* kFaces[] = {"Dice0", "Dice1", "Dice2", "Dice3", "Dice4", "Dice5"};
    for (const char* address : kFaces)
        loader->diceSprite1.push_back(engine::AssetCatalogue::LoadSprite(address));
    return face->gameObject();
}

// An opponent slot: the searching spinner until the slot is taken, then the avatar pops up.
void DressSlot(MatchMakerHandler& view, std::size_t i) {
    const Vector2 at = PlaceOf(view.playerRomeName[i]);
    GameObject* slot = scenekit::UiObject("Seat" + std::to_string(i), view.transform(),
                                          {at.x, at.y + kAvatarRise}, {kAvatarSize, kAvatarSize});
    Picture(slot->transform(), "Frame", {0, 0}, {kAvatarSize, kAvatarSize}, "ui/avatar-frame");
    Spinner(slot->transform(), "Spinner", {0, 0}, 48);
    // The avatar is 84 wide inside the 96 frame, which leaves a border of 6 on each side.
    engine::Image* body =
        Picture(slot->transform(), "Avatar", {0, 0}, {kAvatarSize - 12, kAvatarSize - 12}, nullptr);
    auto* avatar = body->gameObject()->AddComponent<AvatarSet>();
    avatar->body = body;
    view.playerRomeImage[i] = avatar;

    auto* anim = slot->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    // Both clips set the same four properties, so either one fully replaces the state the other
    // left: searching also puts back the scale and hides the avatar again.
    auto searching = Clip(MatchMakerHandler::kSearching, 1.0f, true);
    Track(*searching, "Spinner", AnimProperty::Active, {{0, 1}});
    Track(*searching, "Avatar", AnimProperty::Active, {{0, 0}});
    Track(*searching, "", AnimProperty::LocalScaleX, {{0, 1}});
    Track(*searching, "", AnimProperty::LocalScaleY, {{0, 1}});
    auto found = Clip(MatchMakerHandler::kFindOpponent, 0.3f, false);
    Track(*found, "Spinner", AnimProperty::Active, {{0, 0}});
    Track(*found, "Avatar", AnimProperty::Active, {{0, 1}});
    // The pop starts at 0.6 of the size, overshoots to 1.1 at 0.2 s and settles at 1 when the clip
    // ends at 0.3 s.
    Track(*found, "", AnimProperty::LocalScaleX, {{0, 0.6f}, {0.2f, 1.1f}, {0.3f, 1}});
    Track(*found, "", AnimProperty::LocalScaleY, {{0, 0.6f}, {0.2f, 1.1f}, {0.3f, 1}});
    anim->AddClip(searching);
    anim->AddClip(found);
    view.playerRomeAnimation[i] = anim;
}

// A seat's coins, stacked at `at`, flying through the pot to the dice.
MoveSampleMatchMake* SeatCoins(engine::Transform* parent, const std::string& name, Vector2 at,
                               engine::Transform* pot, engine::Transform* end) {
    GameObject* burst = scenekit::UiObject(name, parent, at, {40, 40});
    for (int c = 0; c < kCoinsPerSeat; ++c) {
        // Each coin is shifted by 6 and 4 from the one before, so the third sits at {12, 8} and
        // the stack reads as a pile.
        engine::Image* coin =
            Picture(burst->transform(), "Coin" + std::to_string(c),
                    {static_cast<float>(c) * 6, static_cast<float>(c) * 4}, {32, 32}, "ui/coin");
        // Coins start both transparent and inactive, so nothing of the burst shows while the room
        // is still searching.
        coin->SetAlpha(0);
        coin->gameObject()->SetActive(false);
        auto* flyer = coin->gameObject()->AddComponent<PathsMatchMake>();
        flyer->target = pot;
        // The landing point is taken from `end` at build time, so `end` must already stand in its
        // final place.
        flyer->waypoints[2] = end->position();
    }
    auto* spawner = burst->AddComponent<MoveSampleMatchMake>();
    spawner->rate = kCoinRate;
    return spawner;
}

}  // namespace

void BuildWaitingRoom(MatchMakerHandler& view, int sum) {
    engine::Transform* t = view.transform();
    view.sum = sum;
    // The number of name labels decides the number of opponents. The other per-slot lists are
    // brought to that size here, before DressSlot writes into them by index.
    const std::size_t slots = view.playerRomeName.size();
    view.playerRomeImage.resize(slots);
    view.playerRomeAnimation.resize(slots);
    view.UserName.resize(slots);

    // Every seat in one row, the own first at the reading side (the right in Persian).
    const float side = engine::Localization::IsPersian() ? 1.f : -1.f;
    // Six seats are set closer together so that the row stays narrower: 750 between the outer
    // centres instead of 850.
    const float spacing = slots >= 5 ? 150.f : 170.f;
    const auto seatX = [&](std::size_t seat) {
        // Centres the row of slots + 1 seats on x = 0. With three opponents in Persian, seat 0 is
        // at 1.5 * 170 = 255 and seat 3 at -255; in other languages the signs swap.
        return side * (static_cast<float>(slots) / 2 - static_cast<float>(seat)) * spacing;
    };
    // The labels must move before anything below calls PlaceOf. The width leaves a gap of 10
    // between neighbouring names.
    MoveTo(view.myRomeName, {seatX(0), kSeatsY}, spacing - 10);
    for (std::size_t i = 0; i < slots; ++i)
        MoveTo(view.playerRomeName[i], {seatX(i + 1), kSeatsY}, spacing - 10);
    const Vector2 me = PlaceOf(view.myRomeName);
    Picture(t, "MyFrame", {me.x, me.y + kAvatarRise}, {kAvatarSize, kAvatarSize},
            "ui/avatar-frame");
    engine::Image* myBody = Picture(t, "MyAvatar", {me.x, me.y + kAvatarRise},
                                    {kAvatarSize - 12, kAvatarSize - 12}, nullptr);
    auto* myAvatar = myBody->gameObject()->AddComponent<AvatarSet>();
    myAvatar->body = myBody;
    view.myRomeImage = myAvatar;
    for (std::size_t i = 0; i < slots; ++i) DressSlot(view, i);

    // The lights beside the dice: the second and third show by `sum`.
    const engine::Color glow{1, 0.9f, 0.5f, 0.45f};
    const auto light = [&](const char* name, float x) {
        auto* image = Picture(t, name, {x, -80}, {44, 44}, nullptr);
        // The shape is white so that the colour set next gives the glow its tint and its
        // transparency.
        image->SetSprite(engine::AssetCatalogue::MakeShape("", engine::Color::White(), 44, 44,
                                                           engine::SpriteShape::Ellipse));
        image->SetColor(glow);
        return image->gameObject();
    };
    view.light2 = light("light2", -70);
    view.light3 = light("light3", 70);

    // The dice: a spinning face while searching; the match-found clip swaps it for the pot.
    GameObject* dice = scenekit::UiObject("Dice", t, {0, -80}, {64, 64});
    GameObject* die = Spinner(dice->transform(), "Die", {0, 0}, 56);
    engine::Image* pot = Picture(dice->transform(), "Pot", {0, 0}, {56, 56}, "ui/coin");
    // The pot lies exactly over the die and stays off until the match-found clip turns it on.
    pot->gameObject()->SetActive(false);
    view.dicObject = die;
    view.coinObject = pot->gameObject();
    auto* diceAnim = dice->AddComponent<engine::Animation>();
    diceAnim->playAutomatically = false;
    auto matchFound = Clip(MatchMakerHandler::kMatchFound, 1.0f, false);
    // The swap comes at 0.9 s, after the swell has peaked at 0.5 s, when the dice are almost back
    // to normal size.
    Track(*matchFound, "Die", AnimProperty::Active, {{0, 1}, {0.9f, 0}});
    Track(*matchFound, "Pot", AnimProperty::Active, {{0, 0}, {0.9f, 1}});
    Track(*matchFound, "", AnimProperty::LocalScaleX, {{0, 1}, {0.5f, 1.3f}, {1, 1}});
    Track(*matchFound, "", AnimProperty::LocalScaleY, {{0, 1}, {0.5f, 1.3f}, {1, 1}});
    diceAnim->AddClip(matchFound);
    view.dice = diceAnim;

    // One fee burst per seat, the own first, then the opponents in slot order: the coins rise
    // over the table and drop into the pot.
    engine::Transform* over = scenekit::UiObject("OverThePot", t, {0, 20}, {10, 10})->transform();
    engine::Transform* potAt = pot->transform();
    // The order is what ties a burst to its seat: entry 0 is the own one and entry i + 1 belongs
    // to opponent slot i.
    view.coin.clear();
    view.coin.emplace_back(SeatCoins(t, "MyCoins", {me.x, me.y - 30}, over, potAt));
    for (std::size_t i = 0; i < slots; ++i) {
        const Vector2 at = PlaceOf(view.playerRomeName[i]);
        view.coin.emplace_back(
            SeatCoins(t, "Coins" + std::to_string(i), {at.x, at.y - 30}, over, potAt));
    }
}

void BuildWaitingRooms(NakamaManager& hub) {
    for (std::size_t i = 0; i < hub.room.size(); ++i) {
        // The index in the list is also the view's `sum`, so the order of hub.room matters. An
        // empty entry is skipped without shifting the index of those after it.
        if (auto* view = hub.room[i].TryGet()) BuildWaitingRoom(*view, static_cast<int>(i));
    }
    engine::Text* plain = hub.timerMatchMake.TryGet();
    // The rooms are already dressed at this point; without a timer label only the mirrored text is
    // left out.
    if (!plain) return;
    const auto* rt = plain->GetComponent<engine::RectTransform>();
    const Vector2 size = rt ? rt->sizeDelta() : Vector2{600, 40};
    // Made transparent rather than inactive: the mirror runs on this object and the visible label
    // is its child, so switching it off would stop both.
    plain->SetColor(plain->color().WithAlpha(0));
    auto* mirror = plain->gameObject()->AddComponent<WaitTextMirror>();
    mirror->source = plain;
    mirror->shown = scenekit::Label(plain->transform(), "Shown", plain->text(), {0, 0}, size,
                                    plain->fontSize());
}

}  // namespace forest::scenes
