/*
 * Builds two UI trees under a caller's transform and returns the component that holds each one's
 * parts. Both builders create objects through scenekit, add the component, then store the new
 * children in its public fields, through which other code can change the view. Nothing here
 * supplies live data: counts start at "0", the unlock labels start empty, and badges and face
 * overlays start inactive. Control comes back only through a tap on an unlock panel's item, which
 * calls the panel's TableReward.
 */
#include "app/scenes/AvatarPanel.h"

#include <string>
#include <utility>

#include "app/scenes/SceneKit.h"
#include "app/scenes/SnapStrip.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RtlText.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "items/AvatarInfo.h"
#include "items/TableReward.h"

namespace forest {

namespace {

// A non-null `count` gives the badge a "0" label and receives a reference to it; null gives a
// fixed infinity sign with nothing to update.
engine::Ref<engine::GameObject> Mark(engine::Transform* parent, const char* name,
                                     engine::Vector2 pos, engine::Color colour,
                                     engine::Ref<engine::RtlText>* count) {
    engine::GameObject* badge = scenekit::UiObject(name, parent, pos, {40, 40});
    badge->AddComponent<engine::Image>()->SetColor(colour);
    const std::string text = count ? "0" : "∞";
    auto* label = scenekit::Label(badge->transform(), "Text", text, {0, 0}, {40, 40}, 20);
    if (count) *count = label;
    badge->SetActive(false);
    return badge;
}

}  // namespace

AvatarInfo* BuildMenuAvatar(engine::Transform* parent, engine::Vector2 pos) {
    engine::GameObject* root = scenekit::UiObject("MenuAvatar", parent, pos, {260, 340});
    auto* avatar = root->AddComponent<AvatarInfo>();
    engine::GameObject* body = scenekit::UiObject("Body", root->transform(), {0, 0}, {200, 300});
    avatar->body = body->AddComponent<engine::Image>();
    avatar->body->preserveAspect = true;
    avatar->body->SetSpriteAddress("BoyJean");
    // Each name is paired with the address of an avatar field, so the loop fills the component
    // directly. "Hat" produces two objects: "Hat" with the renderer and "HatImage" with the UI
    // image.
    const std::pair<const char*, engine::Ref<engine::SpriteRenderer>*> overlays[] = {
        {"Glasses", &avatar->glassImage},
        {"Mask", &avatar->maskImage},
        {"Hat", &avatar->hatImage},
        {"Mustache", &avatar->mustacheImage}};
    for (const auto& [name, slot] : overlays) {
        engine::GameObject* renderer = engine::GameObject::Create(name, root->transform());
        *slot = renderer->AddComponent<engine::SpriteRenderer>();
        renderer->SetActive(false);
        engine::GameObject* shown =
            scenekit::UiObject(std::string(name) + "Image", root->transform(), {0, 95}, {110, 110});
        auto* image = shown->AddComponent<engine::Image>();
        image->preserveAspect = true;
        shown->SetActive(false);
        // The mirrors sit on the root, one per overlay, because the renderer object and the image
        // object both start inactive.
        auto* mirror = root->AddComponent<scenekit::OverlayImage>();
        mirror->overlay = *slot;
        mirror->image = image;
    }
    engine::GameObject* pet = scenekit::UiObject("Pet", root->transform(), {95, -110}, {90, 90});
    avatar->petImage = pet->AddComponent<engine::Image>();
    avatar->petImage->preserveAspect = true;
    avatar->canvasPet = pet->AddComponent<engine::CanvasGroup>();
    // The pet object is not deactivated here; its starting look comes from the group's alpha.
    avatar->canvasPet->alpha = AvatarInfo::kNoPetAlpha;
    const engine::Color count{0.85f, 0.2f, 0.2f, 1}, forever{0.95f, 0.7f, 0.1f, 1};
    auto* t = root->transform();
    // The count and forever marks of a pair share one position, so showing both at once would draw
    // one over the other.
    avatar->sumSuit = Mark(t, "SuitCount", {-85, -120}, count, &avatar->sumTextSuit);
    avatar->infinitySuit = Mark(t, "SuitForever", {-85, -120}, forever, nullptr);
    avatar->sumPet = Mark(t, "PetCount", {130, -70}, count, &avatar->sumTextPet);
    avatar->infinityPet = Mark(t, "PetForever", {130, -70}, forever, nullptr);
    avatar->sumDice = Mark(t, "DiceCount", {-110, 140}, count, &avatar->sumTextDice);
    avatar->infinityDice = Mark(t, "DiceForever", {-110, 140}, forever, nullptr);
    return avatar;
}

TableReward* BuildUnlockPanel(engine::Transform* parent, engine::Vector2 pos, int players) {
    engine::GameObject* panel = scenekit::Panel(parent, "UnlockPanel" + std::to_string(players), "",
                                                pos, {420, 220}, false);
    auto* reward = panel->AddComponent<TableReward>();
    // At most one flag is true. The rest of the function only asks whether `players` is 2, so 4
    // and 6 get the same layout.
    reward->city2 = players == 2;
    reward->city4 = players == 4;
    reward->city6 = players == 6;
    auto* t = panel->transform();
    // The item's picture is the panel's button: it opens the item in its shop. A dice panel
    // shows the skin's two dice, a face-skin panel its picture.
    engine::GameObject* item = scenekit::UiObject("Item", t, {-130, 0}, {110, 110});
    if (players == 2) {
        item->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});  // takes the taps
        // The dice are 50 wide and centred at -27 and 27, so their inner edges lie at -2 and 2, a
        // gap of 4. The sign of x also picks the name.
        for (auto [die, x] : {std::pair{&reward->dice1, -27.f}, std::pair{&reward->dice2, 27.f}}) {
            auto* image =
                scenekit::UiObject(x < 0 ? "Die1" : "Die2", item->transform(), {x, 0}, {50, 50})
                    ->AddComponent<engine::Image>();
            image->preserveAspect = true;
            *die = image;
        }
    } else {
        reward->itemImage = item->AddComponent<engine::Image>();
        reward->itemImage->preserveAspect = true;
    }
    // The listener captures a reference instead of the raw pointer, so a tap after the reward is
    // gone finds null and does nothing.
    engine::Ref<TableReward> target(reward);
    item->AddComponent<engine::Button>()->onClick.AddListener([target, players] {
        auto* panel = target.TryGet();
        if (panel == nullptr) return;
        if (players == 2)
            panel->ButtonFunction();
        else
            panel->ButtonFunctionSkin();
    });
    reward->diceName = scenekit::Label(t, "Name", "", {70, 70}, {260, 36}, 24);
    reward->winInfo = scenekit::Label(t, "Target", "", {60, 25}, {290, 30}, 15);
    reward->text = scenekit::Label(t, "Heading", "", {70, -25}, {260, 30}, 20);
    reward->yourWin = scenekit::Label(t, "Progress", "", {70, -65}, {260, 34}, 24);
    return reward;
}

}  // namespace forest
