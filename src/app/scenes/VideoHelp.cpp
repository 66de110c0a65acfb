/*
 * Builds the video help as one panel in which three caption pages share a single projector surface
 * and player. The panel carries the VideoToturialManager, which receives the panel, projector,
 * player and pages here; the buttons keep no paging state of their own. A tap goes from the button
 * through a Ref to a manager method, except on Close, which stops the player and hides the panel
 * itself.
 */
#include "app/scenes/VideoHelp.h"

#include <string>

#include "app/scenes/SceneKit.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Localization.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Transform.h"
#include "offline/VideoToturialManager.h"
#include "platform/VideoPlayer.h"

namespace forest {

namespace {

using engine::GameObject;
using scenekit::ButtonObject;
using scenekit::Label;
using scenekit::Panel;
using scenekit::Say;
using scenekit::UiObject;

constexpr engine::Color kScreen{0.05f, 0.08f, 0.06f, 1};
constexpr engine::Color kFrameText{0.75f, 0.85f, 0.78f, 1};

struct Caption {
    const char* persian;
    const char* english;
};
// Sized by kVideoHelpPages: an extra entry fails to compile, while a missing one leaves null text
// pointers for the page loop to pass to Say.
constexpr Caption kCaptions[kVideoHelpPages] = {
    {"تاس بریز و در جنگل جلو برو", "Roll the dice and move through the forest"},
    {"روی خانه کلید، درخت گنج را حدس بزن", "On a key tile, guess the tree that hides the picture"},
    {"سه کارت ببر تا بازی را ببری", "Win three cards to win the game"},
};

}  // namespace

VideoHelpObjects BuildVideoHelp(engine::Transform* parent, engine::Transform* entryParent) {
    VideoHelpObjects o;
    o.panel = Panel(parent, "VideoHelp", Say("راهنمای ویدیویی", "Video help"), {0, 0}, {640, 440});
    engine::Transform* p = o.panel->transform();
    auto* manager = o.panel->AddComponent<VideoToturialManager>();
    o.manager = manager;
    manager->tutorialPanel = o.panel;

    // No decoder here: the surface shows a frame naming the clip that plays.
    o.projector = UiObject("VideoProjector", p, {0, 40}, {440, 248});
    o.projector->AddComponent<engine::Image>()->SetSprite(engine::AssetCatalogue::MakeShape(
        "", kScreen, 440, 248, engine::SpriteShape::RoundedRectangle));
    engine::RtlText* frame =
        Label(o.projector->transform(), "Frame", "", {0, 0}, {420, 40}, 20, kFrameText);
    frame->farsi = false;  // a file name
    o.projector->SetActive(false);
    o.player = o.panel->AddComponent<platform::VideoPlayer>();
    o.player->frameLabel = frame;
    manager->videoProjector = o.projector;
    manager->player = o.player;

    // The pages all occupy the same spot, so they start hidden and two active ones would overlap.
    // Index i names the object and is also its position in o.pages and manager->step, for example
    // Step0 with the dice caption.
    for (int i = 0; i < kVideoHelpPages; ++i) {
        GameObject* page = UiObject("Step" + std::to_string(i), p, {0, -120}, {600, 44});
        Label(page->transform(), "Caption", Say(kCaptions[i].persian, kCaptions[i].english), {0, 0},
              {600, 44}, 22);
        page->SetActive(false);
        o.pages.push_back(page);
        manager->step.emplace_back(page);
    }

    engine::Ref<VideoToturialManager> ref(manager);
    engine::Ref<platform::VideoPlayer> player(o.player);
    // Pages read right to left in Persian: the next one lies to the left.
    const float forward = engine::Localization::IsPersian() ? -1.f : 1.f;
    // Next sits at x = -230 in Persian and 230 in English, Previous on the opposite side; the sign
    // changes the place, not the method called.
    o.next = ButtonObject(p, "Next", Say("بعدی", "Next"), {forward * 230, -176},
                          [ref] {
                              if (auto* m = ref.TryGet()) m->NextPack();
                          },
                          {120, 48});
    o.previous = ButtonObject(p, "Previous", Say("قبلی", "Back"), {-forward * 230, -176},
                              [ref] {
                                  if (auto* m = ref.TryGet()) m->PreviousPack();
                              },
                              {120, 48});
    engine::Ref<GameObject> panel(o.panel);
    o.close = ButtonObject(p, "Close", "X", {290, 190},
                           [panel, player] {
                               // The player stops before the panel that carries it goes inactive.
                               if (auto* v = player.TryGet()) v->Stop();
                               if (auto* go = panel.TryGet()) go->SetActive(false);
                           },
                           {44, 44});

    // A null entryParent builds no opening button; the caller can then open the help through
    // o.manager.
    if (entryParent) {
        ButtonObject(entryParent, "VideoHelpButton", Say("راهنمای ویدیویی", "Video help"), {0, -60},
                     [ref] {
                         if (auto* m = ref.TryGet()) m->ShowTutorial();
                     },
                     {240, 56});
    }
    return o;
}

}  // namespace forest
