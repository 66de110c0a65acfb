/*
 * Turns the sampled mouse state into UI pointer, drag and click events and into world tap
 * messages. Process runs once a frame: a press raycasts the UI, looks up the handlers above the
 * hit and may then test world colliders; holding can start and continue a drag; a release sends
 * the closing events and drops the stored targets. All of this shares one static pointer state, so
 * the steps rely on what the press recorded. The raycasts can also be called on their own.
 */
#include "engine/EventSystem.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace engine {

namespace {

// Handlers are chosen at press time and kept until release, so a drag stays with its object even
// when the pointer leaves it. They are held as Ref and read through TryGet because a handler may
// destroy objects between frames.
struct PointerState {
    bool pressed = false;
    PointerEventData data;
    Ref<GameObject> downHandler, clickHandler, dragHandler, upHandler;
    Ref<GameObject> worldTarget;
    bool eligibleForClick = false;
    Ref<GameObject> selected;
    Vector2 lastPosition;
};

PointerState& ps() {
    static PointerState p;
    return p;
}

// Draw order of a canvas tree: depth first, parents before children.
void CollectGraphics(Transform* t, std::vector<Graphic*>& out) {
    GameObject* go = t->gameObject();
    // Stopping here leaves out the whole subtree, so checking each object's own flag is enough
    // below the canvas.
    if (!go->activeSelf()) return;
    for (Graphic* g : go->GetComponents<Graphic>()) out.push_back(g);
    for (Transform* c : std::vector<Transform*>(t->children())) CollectGraphics(c, out);
}

// The point must lie inside every enabled mask on the object itself and on its ancestors, so
// nested masks act as their intersection.
bool InsideMasks(GameObject* go, Vector2 screen) {
    for (GameObject* p = go; p != nullptr; p = p->Parent()) {
        if (auto* m = p->GetComponent<RectMask2D>(); m && m->enabled()) {
            if (!m->rectTransform()->ContainsScreenPoint(screen)) return false;
        }
    }
    return true;
}

// Finds the nearest object, starting with go itself, that has a usable component implementing H.
// Inactive or disabled behaviours are passed over, so the event can reach a parent instead. A null
// go gives null.
template <class H>
GameObject* HandlerAbove(GameObject* go) {
    for (GameObject* p = go; p != nullptr; p = p->Parent()) {
        for (const auto& c : p->components()) {
            if (c->IsDestroyed()) continue;
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (b && !b->isActiveAndEnabled()) continue;
            if (dynamic_cast<H*>(c.get())) return p;
        }
    }
    return nullptr;
}

// Calls fn on each usable component of this one object that implements H, without going on to its
// parents. Exceptions are logged here so that the remaining handlers and the rest of Process still
// run.
template <class H, class Fn>
void Send(GameObject* go, Fn&& fn) {
    if (go == nullptr || go->IsDestroyed()) return;
    for (Component* c : go->GetComponents<Component>()) {
        // Tested for each component, as a handler called earlier in this loop may have destroyed
        // it.
        if (c->IsDestroyed()) continue;
        auto* b = dynamic_cast<Behaviour*>(c);
        if (b && !b->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c)) {
            try {
                fn(*h);
            } catch (const std::exception& e) {
                log().error("pointer handler on {} failed: {}", go->name(), e.what());
            } catch (...) {
                log().error("pointer handler on {} failed", go->name());
            }
        }
    }
}

}  // namespace

float EventSystem::dragThreshold = 10.0f;

std::vector<UiHit> EventSystem::RaycastAllUI(Vector2 screen) {
    std::vector<UiHit> hits;
    auto canvases = Canvas::RootCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        std::vector<Graphic*> graphics;
        CollectGraphics(canvas->transform(), graphics);
        // Walking the draw order backwards puts the graphic drawn last, which is the one on top,
        // first in the hits.
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic* gr = *g;
            if (!gr->raycastTarget || !gr->isActiveAndEnabled() || gr->IsDestroyed()) continue;
            GameObject* go = gr->gameObject();
            if (!CanvasGroup::BlocksRaycastsFor(go)) continue;
            Vector2 local;
            if (!gr->rectTransform()->ScreenPointToLocal(screen, local)) continue;
            if (!gr->RaycastLocal(local)) continue;
            if (!InsideMasks(go, screen)) continue;
            hits.push_back({gr, go, canvas->blocksWorldTaps});
        }
    }
    return hits;
}

UiHit EventSystem::RaycastUI(Vector2 screen) {
    auto all = RaycastAllUI(screen);
    return all.empty() ? UiHit{} : all.front();
}

Collider2D* EventSystem::RaycastWorld(Vector2 screen) {
    Camera* cam = Camera::main();
    if (cam == nullptr) return nullptr;
    const Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    Collider2D* best = nullptr;
    float bestZ = 0;
    for (Collider2D* c : Scene::FindObjectsOfType<Collider2D>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (!c->OverlapPoint(world)) continue;
        const float z = c->transform()->position().z;
        // The smallest z wins; with equal z the collider found first stays, because the comparison
        // is strict.
        if (best == nullptr || z < bestZ) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

bool EventSystem::IsPointerOverGameObject() {
    const Vector3 m = Input::mousePosition();
    return RaycastUI({m.x, m.y}).object != nullptr;
}

GameObject* EventSystem::currentSelected() {
    return ps().selected.TryGet();
}
void EventSystem::SetSelected(GameObject* object) {
    ps().selected = object;
}

void EventSystem::Process() {
    auto& p = ps();
    const Vector3 m3 = Input::mousePosition();
    const Vector2 pos{m3.x, m3.y};
    p.data.delta = pos - p.lastPosition;
    p.data.position = pos;
    p.lastPosition = pos;

    if (Input::GetMouseButtonDown(0)) {
        const UiHit hit = RaycastUI(pos);
        p.pressed = true;
        p.eligibleForClick = true;
        p.data.pressPosition = pos;
        p.data.dragging = false;
        // The pointer may have jumped to the press position since the last frame, and that jump is
        // not a movement of this press.
        p.data.delta = {0, 0};
        p.data.pointerCurrentRaycast = hit.object;
        p.downHandler = HandlerAbove<IPointerDownHandler>(hit.object);
        p.clickHandler = HandlerAbove<IPointerClickHandler>(hit.object);
        p.dragHandler = HandlerAbove<IDragHandler>(hit.object);
        // An object that handles only the start of a drag can still own it.
        if (!p.dragHandler) p.dragHandler = HandlerAbove<IBeginDragHandler>(hit.object);
        // Without a down handler, the click handler's object gets the pointer-up event.
        p.upHandler = p.downHandler ? p.downHandler : p.clickHandler;
        p.data.pointerPress =
            p.clickHandler.TryGet() ? p.clickHandler.TryGet() : p.downHandler.TryGet();
        // A press elsewhere takes the keyboard focus away from an input field.
        if (p.selected && (hit.object == nullptr ||
                           !hit.object->transform()->IsChildOf(p.selected->transform()))) {
            p.selected.Reset();
        }
        Send<IPointerDownHandler>(p.downHandler.TryGet(),
                                  [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
        // UI alone does not stop a world tap; the hit must also come from a canvas that blocks
        // them.
        if (!(hit.object && hit.blocksWorld)) {
            if (Collider2D* c = RaycastWorld(pos)) {
                p.worldTarget = c->gameObject();
                Send<MouseHandler>(c->gameObject(), [](MouseHandler& h) { h.OnMouseDown(); });
            }
        }
    } else if (p.pressed && Input::GetMouseButton(0)) {
        if (GameObject* drag = p.dragHandler.TryGet()) {
            // With a threshold of 10, a press at (100, 100) held at (106, 108) has moved exactly
            // 10 and becomes a drag. From then on the release no longer counts as a click.
            if (!p.data.dragging && Vector2::Distance(pos, p.data.pressPosition) >= dragThreshold) {
                p.data.dragging = true;
                p.eligibleForClick = false;
                Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
            }
            if (p.data.dragging && !(p.data.delta == Vector2{0, 0})) {
                Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p.data); });
            }
        }
    }

    // Kept apart from the chain above so that a press and release within one frame are both
    // handled. The second test ends the press when the button is no longer held but no up event
    // was seen.
    if (p.pressed && (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0))) {
        p.pressed = false;
        Send<IPointerUpHandler>(p.upHandler.TryGet(),
                                [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
        const UiHit release = RaycastUI(pos);
        GameObject* releaseClick = HandlerAbove<IPointerClickHandler>(release.object);
        // Handlers are compared, not the graphics hit, so pressing one child of a button and
        // releasing over another still clicks.
        if (p.eligibleForClick && releaseClick && releaseClick == p.clickHandler.TryGet()) {
            Send<IPointerClickHandler>(releaseClick,
                                       [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
        }
        if (p.data.dragging) {
            Send<IEndDragHandler>(p.dragHandler.TryGet(),
                                  [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
        }
        // Cleared only after the up, click and end-drag events, whose handlers can therefore still
        // see that a drag was under way.
        p.data.dragging = false;
        if (GameObject* w = p.worldTarget.TryGet()) {
            Send<MouseHandler>(w, [](MouseHandler& h) { h.OnMouseUp(); });
            Collider2D* c = RaycastWorld(pos);
            if (c && c->gameObject() == w)
                Send<MouseHandler>(w, [](MouseHandler& h) { h.OnMouseUpAsButton(); });
        }
        p.worldTarget.Reset();
        p.downHandler.Reset();
        p.clickHandler.Reset();
        p.dragHandler.Reset();
        p.upHandler.Reset();
    }
}

// Forgets any press in progress without sending its closing events, and clears the keyboard focus
// and last position too.
void EventSystem::Reset() {
    ps() = PointerState{};
}

}  // namespace engine
