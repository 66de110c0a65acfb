#include "engine/Presentation.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/AnimationSystem.h"
#include "engine/Application.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/ComponentRegistry.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/LayoutGroup.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/RenderContext.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"
#include "engine/WorldRenderable.h"

namespace engine {

namespace {

// Lives inside the registered stage callbacks: when the frame loop drops them, it expires.
std::weak_ptr<int>& sentinel() {
    static std::weak_ptr<int> s;
    return s;
}

// A buffer kept between frames so the steady frame allocates nothing; a nested use (a hook that
// runs a pass inside a pass) takes a fresh one instead of clearing the outer one's.
template <class T>
class Scratch {
  public:
    explicit Scratch(std::vector<T>& spare) : spare_(spare), items(std::move(spare)) {
        items.clear();
    }
    ~Scratch() { spare_ = std::move(items); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

  private:
    std::vector<T>& spare_;

  public:
    std::vector<T> items;
};

// Camera::WorldToScreenPoint with the camera's position, scale and the screen read once per
// pass instead of once per vertex (nothing moves the camera while a frame draws). Without a
// camera, world and screen coincide.
ScreenMapping ScreenMap(const Camera* cam) {
    ScreenMapping m;
    if (cam == nullptr) return m;
    m.identity = false;
    m.center = cam->transform()->position();
    m.unitsPerPixel = cam->unitsPerPixel();
    m.half = {static_cast<float>(Application::screenWidth()) / 2.0f,
              static_cast<float>(Application::screenHeight()) / 2.0f};
    return m;
}

// Children of the nodes on the draw walk, copied here in stack order (no allocation once warm),
// so a draw hook that changes the hierarchy cannot disturb the walk.
std::vector<Transform*>& DrawStack() {
    static std::vector<Transform*> stack;
    return stack;
}

void DrawCanvasNode(Transform* t, RenderContext& ctx, Renderer& r, float alpha) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf() || go->IsDestroyed()) return;
    // By index: a hook may add components (they are not drawn this time).
    const auto& components = go->components();
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto* g = detail::ComponentCast<CanvasGroup>(components[i].get());
        if (g == nullptr || !g->enabled()) continue;
        alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    }
    // A fully transparent node draws nothing; a group below may still restore its alpha.
    if (alpha > 0.0f) {
        for (std::size_t i = 0; i < count; ++i) {
            auto* g = detail::ComponentCast<Graphic>(components[i].get());
            if (g != nullptr && g->isActiveAndEnabled() && !g->IsDestroyed()) g->Render(ctx, alpha);
        }
    }
    auto* mask = go->GetComponent<RectMask2D>();
    const bool clip = mask && mask->enabled();
    if (clip) {
        Vector3 c[4];
        mask->rectTransform()->GetWorldCorners(c);
        const Vector2 a = ctx.ToScreen(c[0]), b = ctx.ToScreen(c[2]);
        r.PushClip(Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                std::max(a.y, b.y)));
    }
    auto& stack = DrawStack();
    const std::size_t base = stack.size();
    stack.insert(stack.end(), t->children().begin(), t->children().end());
    const std::size_t end = stack.size();
    for (std::size_t i = base; i < end; ++i) DrawCanvasNode(stack[i], ctx, r, alpha);
    stack.resize(base);
    if (clip) r.PopClip();
}

}  // namespace

void Presentation::Install() {
    auto token = std::make_shared<int>(0);
    sentinel() = token;
    Application::AddStage(FrameStage::Input, [token] {
        Input::Sample();
        // Raycasts need rectangles laid out; frames without pointer activity skip the pass.
        if (Input::GetMouseButton(0) || Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0))
            LayoutPass();
        EventSystem::Process();
    });
    Application::AddStage(FrameStage::Tweens, [token] { TweenManager::Update(); });
    Application::AddStage(FrameStage::Animations, [token] { AnimationSystem::Update(); });
    Application::AddStage(FrameStage::Render, [token] {
        LayoutPass();
        RenderFrame(Renderer::Current());
    });
    TweenManager::Clear();
    AudioSource::ClearLog();
    Input::Reset();
    EventSystem::Reset();
}

bool Presentation::IsInstalled() {
    return !sentinel().expired();
}

void Presentation::EnsureInstalled() {
    if (!IsInstalled()) Install();
}

void Presentation::LayoutPass() {
    LayoutRebuilder::CheckSettings();
    static std::vector<Canvas*> spare;
    Scratch<Canvas*> canvases(spare);
    Canvas::RootCanvases(canvases.items);
    for (Canvas* c : canvases.items) {
        c->UpdatePlacement();
        if (auto* rt = c->GetComponent<RectTransform>()) LayoutRebuilder::RebuildChanged(rt);
    }
}

void Presentation::RenderFrame(Renderer& r) {
    Camera* cam = Camera::main();
    const int w = Application::screenWidth(), h = Application::screenHeight();
    r.BeginFrame(w, h, cam ? cam->backgroundColor : Color::Black());

    if (cam != nullptr) {
        const Vector3 cp = cam->transform()->position();
        struct Item {
            WorldRenderable* item;
            int order;
            float distance;
        };
        static std::vector<Item> spareItems;
        Scratch<Item> scratch(spareItems);
        std::vector<Item>& items = scratch.items;
        ComponentRegistry<WorldRenderable>::ForEach([&](WorldRenderable* wr) {
            auto* comp = dynamic_cast<Component*>(wr);
            if (comp == nullptr || comp->IsDestroyed() || comp->gameObject() == nullptr) return;
            if (!comp->isActiveAndEnabled()) return;
            // Labels under a canvas are drawn with their canvas.
            if (comp->gameObject()->GetComponentInParent<Canvas>(true) != nullptr) return;
            items.push_back(
                {wr, wr->worldSortingOrder(), std::fabs(comp->transform()->position().z - cp.z)});
        });
        // Creation order breaks every tie, so a plain sort (no scratch memory) is stable here.
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.distance != b.distance) return a.distance > b.distance;
            return a.item->creationOrder() < b.item->creationOrder();
        });
        RenderContext ctx(r, ScreenMap(cam), 1.0f / cam->unitsPerPixel());
        for (const Item& i : items) i.item->RenderWorld(ctx);
    }

    static std::vector<Canvas*> spareCanvases;
    Scratch<Canvas*> canvases(spareCanvases);
    Canvas::RootCanvases(canvases.items);
    for (Canvas* canvas : canvases.items) {
        // The camera is looked up once per canvas, not once per vertex.
        Camera* cc = canvas->camera();
        RenderContext ctx(r, ScreenMap(cc), cc ? 1.0f / cc->unitsPerPixel() : 1.0f);
        DrawCanvasNode(canvas->transform(), ctx, r, 1.0f);
    }
    r.EndFrame();
}

}  // namespace engine
