#include "engine/Presentation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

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
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/LayoutGroup.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/RenderContext.h"
#include "engine/Renderer.h"
#include "engine/RtlText.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Text.h"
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

void PushMaskClip(RectMask2D* mask, RenderContext& ctx, Renderer& r);

// The tree walk: what the cached draw list replays, and what finishes a walk whose structure a
// draw hook changed.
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
    if (clip) PushMaskClip(mask, ctx, r);
    auto& stack = DrawStack();
    const std::size_t base = stack.size();
    stack.insert(stack.end(), t->children().begin(), t->children().end());
    const std::size_t end = stack.size();
    for (std::size_t i = base; i < end; ++i) DrawCanvasNode(stack[i], ctx, r, alpha);
    stack.resize(base);
    if (clip) r.PopClip();
}

void PushMaskClip(RectMask2D* mask, RenderContext& ctx, Renderer& r) {
    Vector3 c[4];
    mask->rectTransform()->GetWorldCorners(c);
    const Vector2 a = ctx.ToScreen(c[0]), b = ctx.ToScreen(c[2]);
    r.PushClip(Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                            std::max(a.y, b.y)));
}

using DrawList = detail::CanvasDrawList;

DrawList::ImageFields FieldsOf(const Image& img) {
    const auto packed = static_cast<std::uint8_t>(
        static_cast<unsigned>(img.type) | static_cast<unsigned>(img.fillMethod) << 2 |
        (img.fillClockwise ? 16u : 0u) | (img.preserveAspect ? 32u : 0u));
    return {&img, img.fillOrigin, packed};
}

DrawList::GroupFields FieldsOf(const CanvasGroup& g) {
    return {&g, g.alpha, g.ignoreParentGroups};
}

DrawList::LabelFields FieldsOf(const RtlText& t) {
    const VertexGradient& g = t.colorGradient;
    return {&t, t.enableVertexGradient, {g.topLeft, g.topRight, g.bottomLeft, g.bottomRight}};
}

// Records what DrawCanvasNode would do for this subtree as it stands; runs no game code.
void BuildNode(DrawList& list, Transform* t, std::uint32_t parent, std::uint32_t indexInKids,
               std::uint32_t parentSlot) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf() || go->IsDestroyed()) return;
    const auto n = static_cast<std::uint32_t>(list.nodes.size());
    const auto& components = go->components();
    const auto count = static_cast<std::uint32_t>(components.size());
    std::uint32_t slot = parentSlot;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* g = detail::ComponentCast<CanvasGroup>(components[i].get());
        if (g == nullptr || !g->enabled()) continue;
        if (slot != n)
            list.steps.push_back(
                {DrawList::Kind::Begin, n, parentSlot, 0, DrawList::kNoReplay, nullptr, {}});
        slot = n;
        list.steps.push_back({DrawList::Kind::Group, n, n, i, DrawList::kNoReplay, g, {}});
        list.groupFields.push_back(FieldsOf(*g));
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* g = detail::ComponentCast<Graphic>(components[i].get());
        if (g == nullptr || !g->isActiveAndEnabled() || g->IsDestroyed()) continue;
        std::uint32_t replay = DrawList::kNoReplay;
        if (typeid(*g) == typeid(Image)) {
            replay = static_cast<std::uint32_t>(list.replays.size());
            list.replays.emplace_back();
            list.imageFields.push_back(FieldsOf(*static_cast<const Image*>(g)));
        } else if (typeid(*g) == typeid(RtlText)) {
            list.labelFields.push_back(FieldsOf(*static_cast<const RtlText*>(g)));
        } else if (typeid(*g) != typeid(Text)) {
            list.repeatable = false;
        }
        list.steps.push_back({DrawList::Kind::Draw,
                              n,
                              slot,
                              i,
                              replay,
                              g,
                              {go, t, go->GetComponent<RectTransform>()}});
    }
    auto* mask = go->GetComponent<RectMask2D>();
    const bool clip = mask && mask->enabled();
    if (clip)
        list.steps.push_back({DrawList::Kind::PushClip, n, slot, 0, DrawList::kNoReplay, mask, {}});
    const auto kidsBegin = static_cast<std::uint32_t>(list.kids.size());
    list.kids.insert(list.kids.end(), t->children().begin(), t->children().end());
    const auto kidsEnd = static_cast<std::uint32_t>(list.kids.size());
    list.nodes.push_back({t, parent, slot, kidsBegin, kidsEnd, indexInKids, count, clip});
    for (std::uint32_t k = kidsBegin; k < kidsEnd; ++k)
        BuildNode(list, list.kids[k], n, k - kidsBegin, slot);
    if (clip)
        list.steps.push_back(
            {DrawList::Kind::PopClip, n, slot, 0, DrawList::kNoReplay, nullptr, {}});
}

void Build(DrawList& list, Transform* root) {
    list.steps.clear();
    list.replays.clear();
    list.imageFields.clear();
    list.groupFields.clear();
    list.labelFields.clear();
    list.nodes.clear();
    list.kids.clear();
    list.repeatable = true;
    list.nodes.push_back({nullptr, 0, 0, 0, 0, 0, 0, false});
    BuildNode(list, root, 0, 0, 0);
    list.alphas.assign(list.nodes.size(), 1.0f);
    list.version = Runtime::structureVersion;
    list.valid = true;
}

// A draw hook changed the structure after `step`: the rest of the walk is DrawCanvasNode's,
// from where the list stood. Up to that point nothing had changed, so the children each node
// on the way copied are the ones the list holds.
void FinishByTree(DrawList& list, const DrawList::Step& step, RenderContext& ctx, Renderer& r) {
    const DrawList::Node& node = list.nodes[step.node];
    const float alpha = list.alphas[node.slot];
    GameObject* go = node.transform->gameObject();
    const auto& components = go->components();
    if (alpha > 0.0f) {
        for (std::size_t i = step.component + 1; i < node.componentCount; ++i) {
            auto* g = detail::ComponentCast<Graphic>(components[i].get());
            if (g != nullptr && g->isActiveAndEnabled() && !g->IsDestroyed()) g->Render(ctx, alpha);
        }
    }
    auto* mask = go->GetComponent<RectMask2D>();
    const bool clip = mask && mask->enabled();
    if (clip) PushMaskClip(mask, ctx, r);
    auto& stack = DrawStack();
    const std::size_t base = stack.size();
    stack.insert(stack.end(), node.transform->children().begin(), node.transform->children().end());
    const std::size_t end = stack.size();
    for (std::size_t i = base; i < end; ++i) DrawCanvasNode(stack[i], ctx, r, alpha);
    stack.resize(base);
    if (clip) r.PopClip();
    for (std::uint32_t child = step.node; child != 0;) {
        const DrawList::Node& c = list.nodes[child];
        const DrawList::Node& p = list.nodes[c.parent];
        if (c.parent == 0) break;
        // The list stays as it is meanwhile: nested walks of this canvas take the tree.
        const float parentAlpha = list.alphas[p.slot];
        for (std::uint32_t k = p.kidsBegin + c.indexInKids + 1; k < p.kidsEnd; ++k)
            DrawCanvasNode(list.kids[k], ctx, r, parentAlpha);
        if (p.clip) r.PopClip();
        child = c.parent;
    }
}

// Passes everything to the frame's driver and keeps the one triangle list an Image draws.
class Capture final : public Renderer {
  public:
    Capture(Renderer& to, std::vector<Vertex>& vertices) : to_(to), vertices_(vertices) {}
    bool isHeadless() const override { return to_.isHeadless(); }
    void BeginFrame(int width, int height, Color clear) override {
        ++others;
        to_.BeginFrame(width, height, clear);
    }
    void DrawTriangles(const Sprite* sprite, const std::vector<Vertex>& vertices) override {
        if (++triangles == 1) {
            this->sprite = sprite;
            vertices_.assign(vertices.begin(), vertices.end());
        }
        to_.DrawTriangles(sprite, vertices);
    }
    void DrawGlyph(const GlyphDraw& glyph) override {
        ++others;
        to_.DrawGlyph(glyph);
    }
    void DrawText(const TextDraw& text) override {
        ++others;
        to_.DrawText(text);
    }
    void PushClip(const Rect& screen) override {
        ++others;
        to_.PushClip(screen);
    }
    void PopClip() override {
        ++others;
        to_.PopClip();
    }
    void EndFrame() override {
        ++others;
        to_.EndFrame();
    }
    int triangles = 0;
    int others = 0;
    const Sprite* sprite = nullptr;

  private:
    Renderer& to_;
    std::vector<Vertex>& vertices_;
};

bool Unchanged(const DrawList::Replay& rp, const Image& img, float alpha,
               const RenderContext& ctx) {
    return rp.valid && rp.worldEpoch == Transform::WorldEpoch() &&
           rp.sizeEpoch == RectTransform::SizeEpoch() && rp.alpha == alpha &&
           rp.mapping == ctx.mapping() && rp.pixelsPerUnit == ctx.pixelsPerUnit() &&
           rp.color == img.color() && rp.sprite == img.spritePointer() &&
           rp.fillAmount == img.fillAmount() && rp.type == static_cast<int>(img.type) &&
           rp.fillMethod == static_cast<int>(img.fillMethod) && rp.fillOrigin == img.fillOrigin &&
           rp.fillClockwise == img.fillClockwise && rp.preserveAspect == img.preserveAspect;
}

// Draws a plain Image from its replay when nothing it reads changed, else draws it and keeps
// what it drew.
void DrawImage(DrawList::Replay& rp, Image& img, float alpha, RenderContext& ctx, Renderer& r) {
    if (Unchanged(rp, img, alpha, ctx)) {
        if (rp.drawn) r.DrawTriangles(rp.drawSprite, rp.vertices);
        return;
    }
    Capture capture(r, rp.vertices);
    RenderContext recording(capture, ctx.mapping(), ctx.pixelsPerUnit());
    img.Render(recording, alpha);
    rp.valid = capture.others == 0 && capture.triangles <= 1;
    rp.drawn = capture.triangles == 1;
    rp.drawSprite = capture.sprite;
    rp.worldEpoch = Transform::WorldEpoch();
    rp.sizeEpoch = RectTransform::SizeEpoch();
    rp.mapping = ctx.mapping();
    rp.pixelsPerUnit = ctx.pixelsPerUnit();
    rp.alpha = alpha;
    rp.color = img.color();
    rp.sprite = img.spritePointer();
    rp.fillAmount = img.fillAmount();
    rp.type = static_cast<int>(img.type);
    rp.fillMethod = static_cast<int>(img.fillMethod);
    rp.fillOrigin = img.fillOrigin;
    rp.fillClockwise = img.fillClockwise;
    rp.preserveAspect = img.preserveAspect;
}

constexpr std::size_t kPrefetchAhead = 16;

void PrefetchObject(const void* p, std::size_t bytes) {
    if (p == nullptr) return;
    for (std::size_t at = 0; at < bytes; at += 64) {
        const char* line = static_cast<const char*>(p) + at;
#if defined(__x86_64__) || defined(__i386__)
        // GCC drops __builtin_prefetch in this loop; the instruction itself stays.
        asm volatile("prefetcht0 %0" : : "m"(*line));
#else
        __builtin_prefetch(line);
#endif
    }
}

void Prefetch(const DrawList& list, const DrawList::Step& step) {
    if (step.kind != DrawList::Kind::Draw) return;
    PrefetchObject(step.item, sizeof(Image));
    if (step.replay != DrawList::kNoReplay) {
        const DrawList::Replay& rp = list.replays[step.replay];
        PrefetchObject(&rp, sizeof(rp));
        if (rp.valid) {
            PrefetchObject(rp.vertices.data(), rp.vertices.size() * sizeof(Vertex));
            return;
        }
    }
    PrefetchObject(step.reads[0], sizeof(GameObject));
    PrefetchObject(step.reads[1], sizeof(Transform));
    PrefetchObject(step.reads[2], sizeof(RectTransform));
}

// Brings the list's copies of the fields without setters up to date; true when one changed.
bool FieldsChanged(DrawList& list) {
    bool changed = false;
    const std::size_t count = list.imageFields.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kPrefetchAhead < count)
            PrefetchObject(&list.imageFields[i + kPrefetchAhead].image->type, 1);
        DrawList::ImageFields& kept = list.imageFields[i];
        const DrawList::ImageFields now = FieldsOf(*kept.image);
        if (!(now == kept)) {
            kept = now;
            changed = true;
        }
    }
    for (DrawList::GroupFields& kept : list.groupFields) {
        const DrawList::GroupFields now = FieldsOf(*kept.group);
        if (!(now == kept)) {
            kept = now;
            changed = true;
        }
    }
    for (DrawList::LabelFields& kept : list.labelFields) {
        const DrawList::LabelFields now = FieldsOf(*kept.label);
        if (!(now == kept)) {
            kept = now;
            changed = true;
        }
    }
    return changed;
}

// What the previous frame was drawn from, as far as a frame of plain Images and Texts reads it.
struct FrameKey {
    const Renderer* renderer = nullptr;
    std::uint64_t framesBegun = 0;
    std::uint64_t structure = 0, world = 0, size = 0, drawState = 0;
    int width = 0, height = 0;
    const Camera* camera = nullptr;
    Color clear;
    friend bool operator==(const FrameKey&, const FrameKey&) = default;
};

FrameKey& LastFrame() {
    static FrameKey key;
    return key;
}

std::vector<Canvas*>& LastCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

}  // namespace

void Presentation::DrawCanvas(Canvas& canvas, RenderContext& ctx, Renderer& r) {
    DrawList& list = canvas.drawList_;
    // A walk inside this canvas's own walk (a hook drawing a frame) takes the tree.
    if (list.walking) {
        DrawCanvasNode(canvas.transform(), ctx, r, 1.0f);
        return;
    }
    if (!list.valid || list.version != Runtime::structureVersion) Build(list, canvas.transform());
    list.walking = true;
    const std::uint64_t version = list.version;
    float* alphas = list.alphas.data();
    const std::size_t count = list.steps.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kPrefetchAhead < count) Prefetch(list, list.steps[i + kPrefetchAhead]);
        const DrawList::Step& step = list.steps[i];
        switch (step.kind) {
            case DrawList::Kind::Begin:
                alphas[step.node] = alphas[step.slot];
                break;
            case DrawList::Kind::Group: {
                auto* g = static_cast<CanvasGroup*>(step.item);
                alphas[step.node] = g->ignoreParentGroups ? g->alpha : alphas[step.node] * g->alpha;
                break;
            }
            case DrawList::Kind::Draw: {
                const float alpha = alphas[step.slot];
                if (alpha <= 0.0f) break;
                auto* g = static_cast<Graphic*>(step.item);
                if (step.replay != DrawList::kNoReplay) {
                    DrawImage(list.replays[step.replay], *static_cast<Image*>(g), alpha, ctx, r);
                } else {
                    g->Render(ctx, alpha);
                }
                if (Runtime::structureVersion != version) {
                    list.valid = false;
                    const DrawList::Step at = step;
                    FinishByTree(list, at, ctx, r);
                    list.walking = false;
                    return;
                }
                break;
            }
            case DrawList::Kind::PushClip:
                PushMaskClip(static_cast<RectMask2D*>(step.item), ctx, r);
                break;
            case DrawList::Kind::PopClip:
                r.PopClip();
                break;
        }
    }
    list.walking = false;
}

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
    const Color clear = cam ? cam->backgroundColor : Color::Black();
    const FrameKey key{&r,
                       r.framesBegun(),
                       Runtime::structureVersion,
                       Transform::WorldEpoch(),
                       RectTransform::SizeEpoch(),
                       detail::drawStateEpoch,
                       w,
                       h,
                       cam,
                       clear};
    static std::vector<Canvas*> spareCanvases;
    Scratch<Canvas*> canvases(spareCanvases);
    Canvas::RootCanvases(canvases.items);
    // The world objects drawn change only with the structure; while there are none, nothing
    // outside the canvases draws.
    static std::uint64_t noWorldItemsVersion = 0;
    static bool noWorldItems = false;
    const bool worldEmpty =
        cam == nullptr || (noWorldItems && noWorldItemsVersion == key.structure);
    // Repeats the previous frame when it was drawn from the same state through the same driver.
    bool same = worldEmpty && key == LastFrame() && canvases.items == LastCanvases();
    for (Canvas* canvas : canvases.items) {
        DrawList& list = canvas->drawList_;
        if (list.walking) {
            same = false;
            continue;
        }
        if (!list.valid || list.version != key.structure) {
            Build(list, canvas->transform());
            same = false;
        } else if (FieldsChanged(list)) {
            same = false;
        }
        Camera* cc = canvas->camera();
        const ScreenMapping mapping = ScreenMap(cc);
        const float ppu = cc ? 1.0f / cc->unitsPerPixel() : 1.0f;
        if (!list.repeatable || !(mapping == list.lastMapping) || ppu != list.lastPixelsPerUnit)
            same = false;
        list.lastMapping = mapping;
        list.lastPixelsPerUnit = ppu;
    }
    LastCanvases().assign(canvases.items.begin(), canvases.items.end());
    if (same && r.RepeatFrame()) return;
    LastFrame() = {};  // a frame drawn part way (a hook that throws) is not repeated

    r.BeginFrame(w, h, clear);

    if (cam != nullptr && !worldEmpty) {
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
        noWorldItems = items.empty();
        noWorldItemsVersion = key.structure;
        RenderContext ctx(r, ScreenMap(cam), 1.0f / cam->unitsPerPixel());
        for (const Item& i : items) i.item->RenderWorld(ctx);
        // A world object's drawing may have added or reordered canvases.
        if (!items.empty()) Canvas::RootCanvases(canvases.items);
    }

    for (Canvas* canvas : canvases.items) {
        // The camera is looked up once per canvas, not once per vertex.
        Camera* cc = canvas->camera();
        RenderContext ctx(r, ScreenMap(cc), cc ? 1.0f / cc->unitsPerPixel() : 1.0f);
        DrawCanvas(*canvas, ctx, r);
    }
    r.EndFrame();
    LastFrame() = key;
    LastFrame().framesBegun = r.framesBegun();
}

}  // namespace engine
