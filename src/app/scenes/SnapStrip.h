#pragma once
// Scene pieces the shop screens share: a horizontal snapping strip and a UI mirror of a world
// sprite.
#include "app/scenes/SceneKit.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "ui/SnapCarousel.h"

namespace forest::scenekit {

// A horizontal strip of `size` at `pos` under `parent`: `content` (of `contentSize`) is where the
// cards go; drags start and end the carousel's snapping.
template <class Carousel>
Carousel* SnapStrip(engine::Transform* parent, engine::Vector2 pos, engine::Vector2 size,
                    engine::Vector2 contentSize, engine::GameObject*& content) {
    engine::GameObject* view = UiObject("Strip", parent, pos, size);
    view->AddComponent<engine::RectMask2D>();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    content = UiObject("Content", view->transform(), {0, 0}, contentSize);
    scroll->content = content->GetComponent<engine::RectTransform>();
    scroll->vertical = false;
    scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
    scroll->inertia = false;
    engine::GameObject* center = UiObject("Center", view->transform(), {0, 0}, {4, 4});
    auto* carousel = view->AddComponent<Carousel>();
    carousel->ScrollPanel = content->GetComponent<engine::RectTransform>();
    carousel->_center = center;
    engine::Ref<SnapCarousel> ref(carousel);
    scroll->onBeginDrag.AddListener([ref](const engine::PointerEventData&) {
        if (ref) ref->startDraging();
    });
    scroll->onEndDrag.AddListener([ref](const engine::PointerEventData&) {
        if (ref) ref->endDraging();
    });
    return carousel;
}

// World sprites under a canvas are not drawn: a UI image shows the overlay renderer's sprite
// while the renderer is shown.
class OverlayImage : public engine::Behaviour {
  public:
    engine::Ref<engine::SpriteRenderer> overlay;
    engine::Ref<engine::Image> image;
    void Update() override {
        auto* o = overlay.TryGet();
        auto* i = image.TryGet();
        if (o == nullptr || i == nullptr) return;
        const bool shown = o->gameObject()->activeSelf() && o->sprite() != nullptr;
        if (i->gameObject()->activeSelf() != shown) i->gameObject()->SetActive(shown);
        if (shown && i->sprite() != o->sprite()) i->SetSprite(o->sprite());
    }
};

}  // namespace forest::scenekit
