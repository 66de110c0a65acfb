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

void DrawCanvasNode(Transform* t, RenderContext& ctx, Renderer& r, float alpha) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf() || go->IsDestroyed()) return;
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    }
    for (Graphic* g : go->GetComponents<Graphic>()) {
        if (g->isActiveAndEnabled() && !g->IsDestroyed()) g->Render(ctx, alpha);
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
    for (Transform* c : std::vector<Transform*>(t->children())) DrawCanvasNode(c, ctx, r, alpha);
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
    for (Canvas* c : Canvas::RootCanvases()) {
        c->UpdatePlacement();
        if (auto* rt = c->GetComponent<RectTransform>())
            LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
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
        std::vector<Item> items;
        for (WorldRenderable* wr : ComponentRegistry<WorldRenderable>::Snapshot()) {
            auto* comp = dynamic_cast<Component*>(wr);
            if (comp == nullptr || comp->IsDestroyed() || comp->gameObject() == nullptr) continue;
            if (!comp->isActiveAndEnabled()) continue;
            // Labels under a canvas are drawn with their canvas.
            if (comp->gameObject()->GetComponentInParent<Canvas>(true) != nullptr) continue;
            items.push_back(
                {wr, wr->worldSortingOrder(), std::fabs(comp->transform()->position().z - cp.z)});
        }
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.distance != b.distance) return a.distance > b.distance;
            return a.item->creationOrder() < b.item->creationOrder();
        });
        RenderContext ctx(
            r,
            [cam](const Vector3& p) {
                const Vector3 s = cam->WorldToScreenPoint(p);
                return Vector2{s.x, s.y};
            },
            1.0f / cam->unitsPerPixel());
        for (const Item& i : items) i.item->RenderWorld(ctx);
    }

    for (Canvas* canvas : Canvas::RootCanvases()) {
        // The camera is looked up once per canvas, not once per vertex.
        Camera* cc = canvas->camera();
        RenderContext ctx(
            r,
            [cc](const Vector3& p) {
                if (cc == nullptr) return Vector2{p.x, p.y};
                const Vector3 s = cc->WorldToScreenPoint(p);
                return Vector2{s.x, s.y};
            },
            cc ? 1.0f / cc->unitsPerPixel() : 1.0f);
        DrawCanvasNode(canvas->transform(), ctx, r, 1.0f);
    }
    r.EndFrame();
}

}  // namespace engine
