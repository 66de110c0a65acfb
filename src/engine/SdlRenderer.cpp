/*
 * Draws the engine's sprites, glyphs, labels and clips through an SDL renderer, into a window or
 * an off-screen surface. Each draw call becomes a Command in now_; while the commands equal those
 * of last_ they are held back, and the first difference, or the end of the frame, makes Resolve
 * draw them, from a kept layer texture where possible. The Execute methods do the real drawing,
 * gathering triangles in batch_ until Flush sends them. A frame runs from BeginFrame through the
 * draw calls to EndFrame. Engine coordinates have y up and SDL's have y down, so positions are
 * flipped on the way out.
 */
#include "engine/SdlRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "engine/Application.h"
#include "engine/Font.h"
#include "engine/GlyphSlots.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Utf8.h"

namespace engine {

namespace {

// Serves as both the time between sweeps and the age a label must exceed. A label image therefore
// goes between 121 and 240 frames after its last use: last used in frame 119, it is dropped at
// 240; last used in frame 120, it survives that sweep and goes at 360.
constexpr std::uint64_t kLabelSweepFrames = 120;
// A kept layer is made again for a longer one only when that saves this many more draws.
constexpr std::size_t kLayerGrowth = 16;

SDL_Color ToSdl(const Color& c) {
    auto ch = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Coverage of one shape at a point given in 0..1 of its box (y down).
bool InsideShape(SpriteShape shape, float x, float y, float w, float h) {
    switch (shape) {
        case SpriteShape::Rectangle:
            return x >= 0 && x <= 1 && y >= 0 && y <= 1;
        case SpriteShape::RoundedRectangle: {
            // The corner radius is a fifth of the shorter side. A point is inside when it lies
            // within r of the inner rectangle left after shrinking the box by r. In a 100 x 50 box
            // r is 10, so the point (3, 3) is 98 squared units from (10, 10) and inside, while (2,
            // 2) is at 128 and outside.
            const float r = std::min(w, h) * 0.2f;
            const float px = x * w, py = y * h;
            const float cx = std::clamp(px, r, w - r), cy = std::clamp(py, r, h - r);
            return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
        }
        case SpriteShape::Ellipse: {
            const float dx = x - 0.5f, dy = y - 0.5f;
            return dx * dx + dy * dy <= 0.25f;
        }
        case SpriteShape::Diamond:
            return std::fabs(x - 0.5f) + std::fabs(y - 0.5f) <= 0.5f;
        case SpriteShape::Triangle:
            // The apex is at the middle of the top edge and the base fills the bottom: at y = 0.5
            // the triangle spans x from 0.25 to 0.75.
            return y >= 0 && y <= 1 && std::fabs(x - 0.5f) <= y / 2;
    }
    return false;
}

// Every pixel fully opaque (no alpha channel or colour key, or alpha 255 throughout).
bool Opaque(SDL_Surface* s) {
    if (s->format->Amask == 0 && SDL_HasColorKey(s) == SDL_FALSE) return true;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    // RGBA32 puts the bytes in R, G, B, A order on any machine, so byte 3 of each pixel is its
    // alpha. A failed conversion answers false, which merely keeps the picture on the blended
    // path.
    if (rgba == nullptr) return false;
    bool opaque = SDL_HasColorKey(s) == SDL_FALSE;
    const auto* px = static_cast<const Uint8*>(rgba->pixels);
    for (int y = 0; y < rgba->h && opaque; ++y) {
        const Uint8* row = px + y * rgba->pitch;
        for (int x = 0; x < rgba->w && opaque; ++x) opaque = row[x * 4 + 3] == 255;
    }
    SDL_FreeSurface(rgba);
    return opaque;
}

// Paints a shape sprite into a new surface that the caller must free. The size is cut to whole
// pixels and held within 1..512, so a larger sprite is stretched when drawn. Returns null when the
// surface cannot be made.
SDL_Surface* RasteriseShape(const Sprite& s) {
    const int w = std::clamp(static_cast<int>(s.width), 1, 512);
    const int h = std::clamp(static_cast<int>(s.height), 1, 512);
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surf == nullptr) return nullptr;
    const SDL_Color fill = ToSdl(s.fill), edge = ToSdl(s.outline);
    const float border =
        std::max(1.0f, std::min(static_cast<float>(w), static_cast<float>(h)) * 0.04f);
    const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    auto* px = static_cast<Uint8*>(surf->pixels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int inside = 0, core = 0;
            // Four samples per pixel, at a quarter and three quarters along each axis, smooth the
            // edges. `inside` counts hits on the whole shape and sets the alpha; `core` counts
            // hits on the shape shrunk by the border and picks the colour. With 3 inside and 1 in
            // the core, the pixel takes the outline colour at three quarters of its alpha.
            for (int sy = 0; sy < 2; ++sy) {
                for (int sx = 0; sx < 2; ++sx) {
                    const float fx =
                        (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(sx));
                    const float fy =
                        (static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(sy));
                    if (InsideShape(s.shape, fx / fw, fy / fh, fw, fh)) ++inside;
                    const float ix = (fx - border) / (fw - 2 * border);
                    const float iy = (fy - border) / (fh - 2 * border);
                    if (InsideShape(s.shape, ix, iy, fw - 2 * border, fh - 2 * border)) ++core;
                }
            }
            Uint8* p = px + y * surf->pitch + x * 4;
            const SDL_Color c = core >= 2 ? fill : edge;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = static_cast<Uint8>(c.a * inside / 4);
        }
    }
    if (!s.label.empty()) {
        auto font = FontLibrary::Default();
        const int size = std::clamp(h / 4, 8, 48);
        if (TTF_Font* f = font->Handle(size)) {
            SDL_Surface* text = TTF_RenderUTF8_Blended(f, s.label.c_str(), ToSdl(s.labelColor));
            if (text != nullptr) {
                // Centres the text; a label larger than the shape gets a negative offset and the
                // blit cuts off what sticks out. Without a font handle the shape is simply left
                // unlabelled.
                SDL_Rect dst{(w - text->w) / 2, (h - text->h) / 2, text->w, text->h};
                SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(text, nullptr, surf, &dst);
                SDL_FreeSurface(text);
            }
        }
    }
    return surf;
}

}  // namespace

// Decides from the environment alone, before SDL is started. The dummy and offscreen drivers count
// as no display even when a display variable is set, and a variable that is set but empty counts
// as missing.
bool SdlRenderer::DisplayAvailable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr &&
        (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
        return false;
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x != nullptr && *x != '\0') || (wl != nullptr && *wl != '\0');
}

std::shared_ptr<SdlRenderer> SdlRenderer::CreateWindowed(const std::string& title, int w, int h) {
    if (!DisplayAvailable()) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log().warn("no display: {}", SDL_GetError());
        return nullptr;
    }
    // The shared pointer owns the half-built renderer from here on, so each early return below
    // lets the destructor release whatever had been made.
    std::shared_ptr<SdlRenderer> r(new SdlRenderer());
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                  h, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (r->window_ == nullptr) {
        log().warn("window could not be opened: {}", SDL_GetError());
        return nullptr;
    }
    r->renderer_ =
        SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (r->renderer_ == nullptr)
        r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    if (r->renderer_ == nullptr) {
        log().warn("renderer could not be made: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // software_ steers the blit shortcuts and the batching. It is read back from the renderer
    // because the accelerated attempt may have fallen back; a failed query counts as software.
    r->software_ =
        SDL_GetRendererInfo(r->renderer_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    r->width_ = w;
    r->height_ = h;
    return r;
}

std::shared_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(int w, int h) {
    std::shared_ptr<SdlRenderer> r(new SdlRenderer());
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (r->surface_ == nullptr) {
        log().error("off-screen surface failed: {}", SDL_GetError());
        return nullptr;
    }
    // This renderer draws straight into surface_, which must outlive it. That is also why SavePng
    // can write the surface without reading pixels back.
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (r->renderer_ == nullptr) {
        log().error("software renderer failed: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    r->software_ =
        SDL_GetRendererInfo(r->renderer_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    r->width_ = w;
    r->height_ = h;
    return r;
}

// Order matters: the textures belong to renderer_, and destroying the renderer first would free
// them beneath these loops. The renderer in turn goes before the surface or window it draws to.
// textures_ can hold null entries, left by sprites that failed to load.
SdlRenderer::~SdlRenderer() {
    for (auto& [k, t] : textures_)
        if (t) SDL_DestroyTexture(t);
    for (auto& [k, table] : glyphs_) {
        for (auto& g : table.common) {
            if (g.texture) SDL_DestroyTexture(g.texture);
            if (g.image) SDL_FreeSurface(g.image);
        }
        for (auto& [cp, g] : table.rest) {
            if (g.texture) SDL_DestroyTexture(g.texture);
            if (g.image) SDL_FreeSurface(g.image);
        }
    }
    for (auto& [owner, image] : labels_)
        if (image.texture) SDL_DestroyTexture(image.texture);
    if (layer_) SDL_DestroyTexture(layer_);
    for (auto& [tex, slots] : scaled_)
        for (Scaled& s : slots)
            if (s.texture) SDL_DestroyTexture(s.texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
}

// Starts a new command list and decides whether its draws can be held back for comparison with the
// previous frame. With a window the real output size is used and the arguments are ignored; an
// off-screen target keeps the size it was made with.
void SdlRenderer::BeginFrame(int width, int height, Color clear) {
    holdsFrame_ = false;
    ClearRecords();
    if (window_ != nullptr) {
        SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    } else {
        (void)width;
        (void)height;
    }
    clips_.clear();
    batch_.clear();
    lastTable_ = nullptr;
    if (++frame_ % kLabelSweepFrames == 0) DropUnusedLabels();
    SDL_RenderSetClipRect(renderer_, nullptr);
    // A frame begun before the last one was resolved leaves the layer unchecked against it.
    if (holding_) layerLength_ = -1;
    // Swapping instead of copying makes the finished frame the one to compare with and reuses the
    // older frame's buffers. The texts and glyph draws are not cleared, only their used counts, so
    // their inner vectors keep their memory.
    std::swap(now_, last_);
    now_.width = width_;
    now_.height = height_;
    now_.clear = clear;
    now_.commands.clear();
    now_.vertices.clear();
    now_.textsUsed = 0;
    now_.glyphsUsed = 0;
    clipDepth_ = 0;
    batchOpen_ = false;
    batchOpenTexture_ = nullptr;
    drawsFromLayer_ = 0;
    rebuiltLastFrame_ = rebuiltThisFrame_;
    rebuiltThisFrame_ = false;
    // A different size or clear colour changes every pixel, so nothing is held: the layer is
    // dropped, the target is cleared now and Submit executes each command as it arrives.
    holding_ = last_.width == width_ && last_.height == height_ && last_.clear == clear;
    if (!holding_) {
        layerLength_ = -1;
        ClearTarget();
    }
}

void SdlRenderer::ClearTarget() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The alpha is fixed at 255 whatever the clear colour holds, so the background is opaque.
    const SDL_Color c = ToSdl(now_.clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
}

// Adds a command to the frame, marks whether the frame may be divided just before it, and then
// holds it, executes it or ends the holding. The batch and clip tracking here runs ahead of the
// actual drawing, so it has to mirror what ExecuteTriangles and the clip methods will do.
void SdlRenderer::Submit(const Command& in) {
    Command& c = now_.commands.emplace_back(in);
    if (c.kind == Command::Kind::Triangles) {
        // A textured six-vertex draw in software makes ExecuteTriangles flush first, so it does
        // not join the batch before it. If it is also axis-aligned it is drawn at once and leaves
        // no open batch behind.
        const bool quad = software_ && c.texture != nullptr && c.count == 6;
        const bool joins = batchOpen_ && c.texture == batchOpenTexture_ && !quad;
        c.cut = clipDepth_ == 0 && !joins;
        if (quad && AxisAlignedQuad(now_.vertices.data() + c.first, c.count, nullptr, nullptr)) {
            batchOpen_ = false;
        } else {
            batchOpen_ = true;
            batchOpenTexture_ = c.texture;
        }
    } else {
        // The mark is taken before the depth changes: a cut may fall before an outermost PushClip,
        // but not before its PopClip, since a clip is still open there. A layer ending inside a
        // clip would leave the remaining draws without it.
        c.cut = clipDepth_ == 0;
        batchOpen_ = false;
        if (c.kind == Command::Kind::PushClip) ++clipDepth_;
        if (c.kind == Command::Kind::PopClip && clipDepth_ > 0) --clipDepth_;
    }
    if (!holding_) {
        Execute(now_, c);
        return;
    }
    const std::size_t i = now_.commands.size() - 1;
    if (i < last_.commands.size() && SameCommand(i)) {
        // Held back; a label that stays in the layer stays in use.
        if (c.kind == Command::Kind::Text) {
            auto it = labels_.find(now_.texts[c.first].owner);
            if (it != labels_.end()) it->second.usedFrame = frame_;
        }
        return;
    }
    // First command that differs, or that goes beyond the previous frame's list. Commands 0 to i -
    // 1 are known to match; command i is already in the list, so Resolve draws it too, and later
    // ones are executed directly.
    Resolve(i);
}

namespace {
// Floats are compared exactly, as the kept layer stands in for these pixels: the smallest move
// counts as a change.
bool SameText(const TextDraw& a, const TextDraw& b) {
    if (a.owner != b.owner || a.pixelSize != b.pixelSize || !(a.origin == b.origin) ||
        !(a.xAxis == b.xAxis) || !(a.yAxis == b.yAxis) || a.font != b.font ||
        a.glyphs.size() != b.glyphs.size())
        return false;
    for (std::size_t i = 0; i < a.glyphs.size(); ++i) {
        const TextDraw::Item &x = a.glyphs[i], &y = b.glyphs[i];
        if (x.cp != y.cp || x.x != y.x || x.y != y.y) return false;
        for (int k = 0; k < 4; ++k)
            if (!(x.corners[k] == y.corners[k])) return false;
    }
    return true;
}

bool SameGlyph(const GlyphDraw& a, const GlyphDraw& b) {
    if (a.cp != b.cp || a.pixelSize != b.pixelSize || !(a.origin == b.origin) ||
        !(a.xAxis == b.xAxis) || !(a.yAxis == b.yAxis) || a.font != b.font)
        return false;
    for (int k = 0; k < 4; ++k)
        if (!(a.corners[k] == b.corners[k])) return false;
    return true;
}
}  // namespace

bool SdlRenderer::SameCommand(std::size_t i) const {
    const Command &a = now_.commands[i], &b = last_.commands[i];
    // `first` is left out because it is an offset into each frame's own arrays; the data it leads
    // to is compared below. The font handle is compared, so a label whose font now resolves to
    // another handle is drawn again.
    if (a.kind != b.kind || a.texture != b.texture || a.handle != b.handle || a.count != b.count)
        return false;
    switch (a.kind) {
        case Command::Kind::Triangles:
            for (std::uint32_t k = 0; k < a.count; ++k) {
                const Vertex &x = now_.vertices[a.first + k], &y = last_.vertices[b.first + k];
                if (!(x.position == y.position) || !(x.color == y.color) || !(x.uv == y.uv))
                    return false;
            }
            return true;
        case Command::Kind::Text:
            return SameText(now_.texts[a.first], last_.texts[b.first]);
        case Command::Kind::Glyph:
            return SameGlyph(now_.glyphDraws[a.first], last_.glyphDraws[b.first]);
        case Command::Kind::PushClip:
            return a.clip == b.clip;
        case Command::Kind::PopClip:
            return true;
    }
    return false;
}

// The first `matched` draws equal the last frame's. Draws from the kept layer when it covers a
// part of them, keeps a longer layer when one can be cut, and draws the rest.
void SdlRenderer::Resolve(std::size_t matched) {
    holding_ = false;
    const std::size_t n = now_.commands.size();
    // Position k means the gap before command k. When k equals n the gap is the end of the list,
    // which is a valid cut if no clip is open.
    auto cutAt = [&](std::size_t k) { return k < n ? now_.commands[k].cut : clipDepth_ == 0; };
    std::size_t best = 0;
    for (std::size_t k = matched; k > 0; --k) {
        if (cutAt(k)) {
            best = k;
            break;
        }
    }
    // The old layer can be used only if all its draws are among the matching ones and the frame
    // may still be divided where it ends.
    const bool layerFits = layerLength_ >= 0 && static_cast<std::size_t>(layerLength_) <= matched &&
                           cutAt(static_cast<std::size_t>(layerLength_));
    const std::size_t kept = layerFits ? static_cast<std::size_t>(layerLength_) : 0;
    std::size_t from = 0;
    // Making a layer costs extra drawing, so a usable one is replaced only for a gain of at least
    // kLayerGrowth draws, and not in the frame straight after another rebuild. With a layer of 40
    // draws, a cut at 50 keeps the old layer, while a cut at 58 makes a new one.
    if (best > 0 && (!layerFits || best >= kept + kLayerGrowth) && !rebuiltLastFrame_ &&
        KeepLayer(best)) {
        from = best;
    } else if (layerFits) {
        // The layer covers the whole target and is copied without blending, so no clear is needed
        // before it.
        SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
        from = kept;
        drawsFromLayer_ = static_cast<int>(from);
    } else {
        layerLength_ = -1;
        ClearTarget();
    }
    for (std::size_t k = from; k < n; ++k) Execute(now_, now_.commands[k]);
}

// Draws the first `count` draws into the layer texture and copies it to the target.
bool SdlRenderer::KeepLayer(std::size_t count) {
    if (layer_ != nullptr && (layerW_ != width_ || layerH_ != height_)) {
        SDL_DestroyTexture(layer_);
        layer_ = nullptr;
    }
    if (layer_ == nullptr) {
        const Uint32 format = surface_ != nullptr ? surface_->format->format
                                                  : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
        // A null texture here, or a refused render target below, makes the function return false,
        // and Resolve falls back to an existing layer or to drawing everything.
        layer_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width_, height_);
        if (layer_ == nullptr) return false;
        SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
        layerW_ = width_;
        layerH_ = height_;
    }
    if (SDL_SetRenderTarget(renderer_, layer_) != 0) return false;
    ClearTarget();
    for (std::size_t k = 0; k < count; ++k) Execute(now_, now_.commands[k]);
    // Triangles still waiting in batch_ must go out while the layer is the target; after the
    // switch they would land on the screen and be missing from the layer.
    Flush();
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
    layerLength_ = static_cast<long>(count);
    rebuiltThisFrame_ = true;
    return true;
}

void SdlRenderer::Execute(const Frame& f, const Command& c) {
    switch (c.kind) {
        case Command::Kind::Triangles:
            ExecuteTriangles(c.texture, f.vertices.data() + c.first, c.count);
            break;
        case Command::Kind::Glyph:
            ExecuteGlyph(f.glyphDraws[c.first]);
            break;
        case Command::Kind::Text:
            ExecuteText(f.texts[c.first], c.handle);
            break;
        case Command::Kind::PushClip:
            ExecutePushClip(c.clip);
            break;
        case Command::Kind::PopClip:
            ExecutePopClip();
            break;
    }
}

// A shortcut in front of TextureByKey, indexed by the sprite's address. The stored fields are
// compared each time because a sprite can change, or another can come to live at the same address.
// A match avoids building the key string for every draw.
SDL_Texture* SdlRenderer::TextureFor(const Sprite& s) {
    SpriteMemo& memo = spriteMemo_[&s];
    const std::uint32_t fill = s.fill.ToRgba32();
    const int w = static_cast<int>(s.width), h = static_cast<int>(s.height);
    if (memo.known && memo.fill == fill && memo.w == w && memo.h == h &&
        memo.address == s.address && memo.file == s.file && memo.label == s.label) {
        return memo.texture;
    }
    memo = {s.address, s.file, s.label, fill, w, h, TextureByKey(s), true};
    return memo.texture;
}

SDL_Texture* SdlRenderer::TextureByKey(const Sprite& s) {
    // Sprites with equal keys share one texture. Width and height enter as whole numbers, so 64.2
    // and 64.9 give the same key.
    const std::string key = s.address + "|" + s.file + "|" + std::to_string(s.fill.ToRgba32()) +
                            "|" + std::to_string(static_cast<int>(s.width)) + "x" +
                            std::to_string(static_cast<int>(s.height)) + "|" + s.label;
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    SDL_Surface* surf = s.IsShape() ? RasteriseShape(s) : IMG_Load(s.file.c_str());
    SDL_Texture* tex = nullptr;
    if (surf != nullptr) {
        tex = SDL_CreateTextureFromSurface(renderer_, surf);
        // Read from the surface before it is freed. Textures noted in opaque_ can later be copied
        // without blending by DrawAxisAlignedQuad.
        const bool opaque = Opaque(surf);
        SDL_FreeSurface(surf);
        if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        if (tex && opaque) opaque_.insert(tex);
    } else {
        log().warn("sprite {} could not be loaded", s.address);
    }
    // A failure is stored as null too, so a missing picture is tried and logged once per key
    // instead of on every draw. Its triangles are then drawn untextured.
    textures_[key] = tex;
    return tex;
}

bool SdlRenderer::Outside(std::initializer_list<Vector2> points) const {
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
    for (const Vector2& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Works on the bounding box, so a rotated shape that just misses a corner still counts as
    // visible. No y flip is needed, because the range 0..height is the same either way up.
    return x1 < 0 || y1 < 0 || x0 > static_cast<float>(width_) || y0 > static_cast<float>(height_);
}

// Nothing to see: every vertex fully transparent, or the whole shape off the target.
bool SdlRenderer::Invisible(const std::vector<Vertex>& v) const {
    bool visible = false;
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
    for (const Vertex& p : v) {
        visible = visible || p.color.a > 0;
        x0 = std::min(x0, p.position.x);
        x1 = std::max(x1, p.position.x);
        y0 = std::min(y0, p.position.y);
        y1 = std::max(y1, p.position.y);
    }
    return !visible || x1 < 0 || y1 < 0 || x0 > static_cast<float>(width_) ||
           y0 > static_cast<float>(height_);
}

void SdlRenderer::DrawTriangles(const Sprite* sprite, const std::vector<Vertex>& v) {
    holdsFrame_ = false;
    if (v.empty()) return;
    // Recorded before the visibility test, so the records also list draws that put nothing on
    // screen. The bounds are worked out only while recording, as they cost a pass over the
    // vertices.
    Record({DrawRecord::Kind::Triangles, sprite ? sprite->address : std::string(), 0,
            recording ? BoundsOf(v) : Rect{}, v.front().color});
    if (Invisible(v)) return;
    Command c;
    c.texture = sprite ? TextureFor(*sprite) : nullptr;
    // The vertices are copied into the frame because the command may be executed later, and
    // compared again next frame, when the caller's vector may be gone. An offset is stored instead
    // of a pointer, since the array can move as it grows.
    c.first = static_cast<std::uint32_t>(now_.vertices.size());
    c.count = static_cast<std::uint32_t>(v.size());
    now_.vertices.insert(now_.vertices.end(), v.begin(), v.end());
    Submit(c);
}

void SdlRenderer::ExecuteTriangles(SDL_Texture* tex, const Vertex* v, std::size_t n) {
    // One batch has one texture, so what is waiting must go out before batchTexture_ changes.
    if (tex != batchTexture_) Flush();
    // The software rasteriser blits faster than it fills triangles, and a call costs it little.
    if (software_ && tex != nullptr && n == 6) {
        // The quad is drawn at once, past the batch, so earlier triangles of the same texture have
        // to be sent first or they would end up on top of it.
        Flush();
        if (DrawAxisAlignedQuad(tex, v, n)) return;
    }
    batchTexture_ = tex;
    const auto h = static_cast<float>(height_);
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& p = v[i];
        SDL_Vertex& out = batch_.emplace_back();
        // Both the position and the texture's v are flipped: in a target 800 high, y = 100 becomes
        // 700, and v = 0, the bottom of the picture, becomes 1.
        out.position = {p.position.x, h - p.position.y};
        out.color = ToSdl(p.color);
        out.tex_coord = {p.uv.x, 1.0f - p.uv.y};
    }
}

// Unrotated sprite quads (most of the UI) take the blit path, which the software renderer does
// much faster than general triangles.
bool SdlRenderer::AxisAlignedQuad(const Vertex* v, std::size_t n, bool* flipXOut, bool* flipYOut) {
    if (n != 6) return false;
    const Color c = v[0].color;
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& p = v[i];
        // A blit has a single tint for the whole picture, so vertices of differing colours need
        // the triangle path.
        if (!(p.color == c)) return false;
        x0 = std::min(x0, p.position.x);
        x1 = std::max(x1, p.position.x);
        y0 = std::min(y0, p.position.y);
        y1 = std::max(y1, p.position.y);
    }
    bool flipX = false, flipY = false;
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& p = v[i];
        const bool left = p.position.x == x0, right = p.position.x == x1;
        const bool bottom = p.position.y == y0, top = p.position.y == y1;
        // Each vertex must sit on a corner of the bounds and have texture coordinates of exactly 0
        // or 1. A rotated quad, or one showing only part of its picture, fails and is drawn as
        // triangles.
        if (!(left || right) || !(bottom || top)) return false;
        const float u = left ? 0.0f : 1.0f, w = bottom ? 0.0f : 1.0f;
        if (p.uv.x != u && p.uv.x != 1.0f - u) return false;
        if (p.uv.y != w && p.uv.y != 1.0f - w) return false;
        // A coordinate opposite to the one expected at that corner means mirroring: u = 1 on the
        // left edge sets flipX.
        if (p.uv.x != u) flipX = true;
        if (p.uv.y != w) flipY = true;
    }
    if (flipXOut != nullptr) *flipXOut = flipX;
    if (flipYOut != nullptr) *flipYOut = flipY;
    return true;
}

bool SdlRenderer::DrawAxisAlignedQuad(SDL_Texture* tex, const Vertex* v, std::size_t n) {
    bool flipX = false, flipY = false;
    if (!AxisAlignedQuad(v, n, &flipX, &flipY)) return false;
    const Color c = v[0].color;
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (std::size_t i = 0; i < n; ++i) {
        x0 = std::min(x0, v[i].position.x);
        x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
    }
    const SDL_Color sc = ToSdl(c);
    // The tint is state of the shared texture, so it is put back to white and full alpha at the
    // end, as is the blend mode. Otherwise the next sprite using this picture would inherit it.
    SDL_SetTextureColorMod(tex, sc.r, sc.g, sc.b);
    SDL_SetTextureAlphaMod(tex, sc.a);
    // Blending a fully opaque picture over the target gives the picture itself; copying it is
    // much cheaper in software (the grass under the board covers the whole view).
    const bool copy = sc.a == 255 && opaque_.count(tex) != 0;
    if (copy) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    // SDL wants the top edge: in a target 1000 high, a quad from y = 200 to 300 starts at 700 and
    // is 100 high.
    const SDL_FRect dst{x0, static_cast<float>(height_) - y1, x1 - x0, y1 - y0};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // An opaque picture stretched the same way frame after frame is stretched once: the copy
    // lands on the pixels the stretch would (the driver cuts the target rectangle to whole
    // pixels the same way for both) and goes out as a plain row copy.
    SDL_Texture* scaled = nullptr;
    // ScaledCopy turns the clip off when it makes a new copy, so it is used only with no clip
    // open. The tint must be white because it would be baked into the stored picture.
    if (copy && flip == 0 && clips_.empty() && sc.r == 255 && sc.g == 255 && sc.b == 255)
        scaled = ScaledCopy(tex, static_cast<int>(dst.w), static_cast<int>(dst.h));
    if (scaled != nullptr)
        SDL_RenderCopyF(renderer_, scaled, nullptr, &dst);
    else
        SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, 0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    if (copy) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return true;
}

// `tex` stretched to w x h in the target's format, kept for its last two sizes; null when it
// needs no stretch or could not be made.
SDL_Texture* SdlRenderer::ScaledCopy(SDL_Texture* tex, int w, int h) {
    int tw = 0, th = 0;
    if (w <= 0 || h <= 0 || SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0 ||
        (tw == w && th == h))
        return nullptr;
    auto& slots = scaled_[tex];
    for (Scaled& s : slots) {
        if (s.texture != nullptr && s.w == w && s.h == h) {
            s.used = ++scaledClock_;
            return s.texture;
        }
    }
    // Of the two sizes kept, the one used longest ago gives way. A picture that alternates between
    // two sizes is thus stretched once for each.
    Scaled& slot = slots[0].used <= slots[1].used ? slots[0] : slots[1];
    if (slot.texture != nullptr) SDL_DestroyTexture(slot.texture);
    // Emptied before the new texture is attempted, so a failure below leaves no pointer to the
    // destroyed one.
    slot = {};
    const Uint32 format =
        surface_ != nullptr ? surface_->format->format : SDL_GetWindowPixelFormat(window_);
    SDL_Texture* out = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (out == nullptr) return nullptr;
    // The current target may be the layer instead of the screen, as KeepLayer executes draws too,
    // so it is remembered and restored.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, out) != 0) {
        SDL_DestroyTexture(out);
        return nullptr;
    }
    SDL_RenderCopy(renderer_, tex, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetTextureBlendMode(out, SDL_BLENDMODE_NONE);
    slot = {out, w, h, ++scaledClock_};
    return out;
}

// Consecutive draws of one texture (sprites of one picture, solid shapes) go out as one list.
void SdlRenderer::Flush() {
    if (batch_.empty()) return;
    SDL_RenderGeometry(renderer_, batchTexture_, batch_.data(), static_cast<int>(batch_.size()),
                       nullptr, 0);
    batch_.clear();
}

SdlRenderer::GlyphTable& SdlRenderer::TableFor(const GlyphDraw& g) {
    // Runs of text mostly share font and size, so the last table is remembered to skip the font
    // lookup. BeginFrame clears it, so the handle is looked up afresh at least once a frame.
    if (lastTable_ != nullptr && g.pixelSize == lastPixelSize_ && g.font == lastFont_)
        return *lastTable_;
    auto font = FontLibrary::Get(g.font);
    TTF_Font* handle = font->Handle(g.pixelSize);
    if (handle == nullptr) handle = FontLibrary::Default()->Handle(g.pixelSize);
    // Keyed by the handle actually obtained, after any fallback to the default font, so fonts that
    // resolve to the same handle share their glyphs.
    GlyphTable& table = glyphs_[{static_cast<const void*>(handle), g.pixelSize}];
    if (table.common.empty()) table.common.resize(glyphslots::kSlots);
    table.handle = handle;
    lastFont_ = g.font;
    lastPixelSize_ = g.pixelSize;
    lastTable_ = &table;
    return table;
}

const SdlRenderer::Glyph& SdlRenderer::GlyphFor(const GlyphDraw& g) {
    GlyphTable& table = TableFor(g);
    const int slot = glyphslots::SlotOf(g.cp);
    Glyph& out = slot >= 0 ? table.common[static_cast<std::size_t>(slot)] : table.rest[g.cp];
    if (out.known) return out;
    // Set before rendering, so a character that fails is not tried again on every draw. Callers
    // must therefore expect a null texture or image.
    out.known = true;
    if (auto* handle = static_cast<TTF_Font*>(table.handle)) {
        // Rendered in white so that the vertex colour gives the final tint. The texture serves
        // ExecuteGlyph, and the RGBA32 surface is kept for ComposeLabel, which reads its alpha.
        SDL_Surface* s =
            TTF_RenderGlyph32_Blended(handle, static_cast<Uint32>(g.cp), {255, 255, 255, 255});
        if (s != nullptr) {
            out.texture = SDL_CreateTextureFromSurface(renderer_, s);
            out.w = s->w;
            out.h = s->h;
            out.image = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
            if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        }
    }
    return out;
}

void SdlRenderer::DrawGlyph(const GlyphDraw& g) {
    holdsFrame_ = false;
    Record({DrawRecord::Kind::Glyph, {}, g.cp, Rect(g.origin.x, g.origin.y, 0, 0), g.corners[0]});
    if (g.corners[0].a <= 0 && g.corners[1].a <= 0 && g.corners[2].a <= 0 && g.corners[3].a <= 0)
        return;
    Command c;
    c.kind = Command::Kind::Glyph;
    // Stored in the command so that SameCommand notices when the same font name leads to another
    // handle.
    c.handle = TableFor(g).handle;
    c.first = static_cast<std::uint32_t>(now_.glyphsUsed);
    if (now_.glyphsUsed == now_.glyphDraws.size()) now_.glyphDraws.emplace_back();
    now_.glyphDraws[now_.glyphsUsed++] = g;
    Submit(c);
}

void SdlRenderer::ExecuteGlyph(const GlyphDraw& g) {
    // Glyphs bypass the batch, so triangles submitted earlier are sent first to stay beneath them.
    Flush();
    const Glyph& gl = GlyphFor(g);
    if (gl.texture == nullptr) return;
    const Vector2 tl = g.origin;
    const Vector2 tr = tl + g.xAxis * static_cast<float>(gl.w);
    const Vector2 bl = tl + g.yAxis * static_cast<float>(gl.h);
    const Vector2 br = tr + g.yAxis * static_cast<float>(gl.h);
    if (Outside({tl, tr, bl, br})) return;
    const auto h = static_cast<float>(height_);
    auto vert = [&](Vector2 p, const Color& c, float u, float v) {
        SDL_Vertex out;
        out.position = {p.x, h - p.y};
        out.color = ToSdl(c);
        out.tex_coord = {u, v};
        return out;
    };
    // Two triangles sharing the diagonal from top left to bottom right. The corner colours run top
    // left, top right, bottom left, bottom right, hence index 3 before 2. The v coordinate is not
    // flipped, because yAxis already leads down the glyph image.
    const SDL_Vertex q[6] = {vert(tl, g.corners[0], 0, 0), vert(tr, g.corners[1], 1, 0),
                             vert(br, g.corners[3], 1, 1), vert(tl, g.corners[0], 0, 0),
                             vert(br, g.corners[3], 1, 1), vert(bl, g.corners[2], 0, 1)};
    SDL_RenderGeometry(renderer_, gl.texture, q, 6, nullptr, 0);
}

namespace {
bool Near(Vector2 a, Vector2 b) {
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
}

bool UniformCorners(const TextDraw::Item& g) {
    return g.corners[0] == g.corners[1] && g.corners[0] == g.corners[2] &&
           g.corners[0] == g.corners[3];
}

// One corner per glyph is enough here, since DrawText sends text with differing corner colours
// elsewhere. Origin and axes are left out because a composed image can be reused when the label
// moves.
bool SameGlyphs(const std::vector<TextDraw::Item>& a, const std::vector<TextDraw::Item>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].cp != b[i].cp || a[i].x != b[i].x || a[i].y != b[i].y ||
            !(a[i].corners[0] == b[i].corners[0]))
            return false;
    }
    return true;
}
}  // namespace

void SdlRenderer::DrawText(const TextDraw& t) {
    holdsFrame_ = false;
    bool uniform = true, visible = false;
    for (const TextDraw::Item& g : t.glyphs) {
        uniform = uniform && UniformCorners(g);
        visible = visible || g.corners[0].a > 0 || g.corners[1].a > 0 || g.corners[2].a > 0 ||
                  g.corners[3].a > 0;
    }
    // A label image holds one colour per glyph, so text with a gradient inside a glyph takes the
    // base class's path.
    if (!uniform) {
        Renderer::DrawText(t);
        return;
    }
    for (const TextDraw::Item& g : t.glyphs) {
        const Vector2 at = t.origin + t.xAxis * g.x + t.yAxis * g.y;
        Record({DrawRecord::Kind::Glyph, {}, g.cp, Rect(at.x, at.y, 0, 0), g.corners[0]});
    }
    if (!visible) return;
    GlyphDraw probe;
    probe.font = t.font;
    probe.pixelSize = t.pixelSize;
    Command c;
    c.kind = Command::Kind::Text;
    c.handle = TableFor(probe).handle;
    c.first = static_cast<std::uint32_t>(now_.textsUsed);
    if (now_.textsUsed == now_.texts.size()) now_.texts.emplace_back();
    // The slot is reused from an earlier frame and filled field by field, so the glyph vector
    // keeps its memory. A field that is not copied here would still hold the value of an older
    // draw.
    TextDraw& kept = now_.texts[now_.textsUsed++];
    kept.owner = t.owner;
    kept.font = t.font;
    kept.pixelSize = t.pixelSize;
    kept.origin = t.origin;
    kept.xAxis = t.xAxis;
    kept.yAxis = t.yAxis;
    kept.glyphs.assign(t.glyphs.begin(), t.glyphs.end());
    Submit(c);
}

void SdlRenderer::ExecuteText(const TextDraw& t, const void* handle) {
    Flush();
    const auto h = static_cast<float>(height_);
    // Unscaled glyphs land on the whole pixel at or left of / above their position, as each
    // glyph drawn alone would: the image keeps that phase. Scaled ones round.
    const bool unscaled = Near(t.xAxis, {1, 0}) && Near(t.yAxis, {0, -1});
    const Vector2 base{t.origin.x, h - t.origin.y};  // y down
    // Only the fraction of the position affects how unscaled glyphs fall on pixels, so a label
    // moving by whole pixels keeps its image. With base 10.3 and a glyph at 0.8, floor(0.3 + 0.8)
    // = 1 is stored, and adding floor(10.3) = 10 gives 11, the same as floor(11.1).
    const Vector2 phase = unscaled
                              ? Vector2{base.x - std::floor(base.x), base.y - std::floor(base.y)}
                              : Vector2{0.5f, 0.5f};
    // One image is kept per owner. It is composed again when the font, size, phase or a glyph's
    // character, place or colour has changed since the last time.
    LabelImage& image = labels_[t.owner];
    image.usedFrame = frame_;
    if (!image.composed || image.handle != handle || image.pixelSize != t.pixelSize ||
        !(image.phase == phase) || image.font != t.font || !SameGlyphs(image.glyphs, t.glyphs))
        ComposeLabel(t, handle, phase, image);
    if (image.texture == nullptr) return;
    if (unscaled) {
        // Whole-pixel target of the image's own size, so nothing is resampled. image.x and image.y
        // are the image's offset from the label's origin.
        const SDL_Rect dst{static_cast<int>(std::floor(base.x)) + image.x,
                           static_cast<int>(std::floor(base.y)) + image.y, image.w, image.h};
        if (dst.x > width_ || dst.y > height_ || dst.x + dst.w < 0 || dst.y + dst.h < 0) return;
        SDL_RenderCopy(renderer_, image.texture, nullptr, &dst);
        return;
    }
    const Vector2 tl =
        t.origin + t.xAxis * static_cast<float>(image.x) + t.yAxis * static_cast<float>(image.y);
    const Vector2 tr = tl + t.xAxis * static_cast<float>(image.w);
    const Vector2 bl = tl + t.yAxis * static_cast<float>(image.h);
    const Vector2 br = tr + t.yAxis * static_cast<float>(image.h);
    if (Outside({tl, tr, bl, br})) return;
    auto vert = [&](Vector2 p, float u, float v) {
        SDL_Vertex out;
        out.position = {p.x, h - p.y};
        // White, because the glyph colours are already in the image.
        out.color = {255, 255, 255, 255};
        out.tex_coord = {u, v};
        return out;
    };
    const SDL_Vertex q[6] = {vert(tl, 0, 0), vert(tr, 1, 0), vert(br, 1, 1),
                             vert(tl, 0, 0), vert(br, 1, 1), vert(bl, 0, 1)};
    SDL_RenderGeometry(renderer_, image.texture, q, 6, nullptr, 0);
}

// Glyph coverage composed "over" in straight alpha, each glyph in its colour: the same pixels
// as drawing the glyphs one by one onto the target.
void SdlRenderer::ComposeLabel(const TextDraw& t, const void* handle, Vector2 phase,
                               LabelImage& image) {
    if (image.texture != nullptr) SDL_DestroyTexture(image.texture);
    image.texture = nullptr;
    image.font = t.font;
    image.handle = handle;
    image.phase = phase;
    image.pixelSize = t.pixelSize;
    image.glyphs = t.glyphs;
    // Set even though the steps below may give up, so a label with nothing to show is not composed
    // again each frame; its texture stays null and ExecuteText returns early.
    image.composed = true;
    ++labelImagesMade_;
    struct Placed {
        SDL_Surface* s;
        int x, y;
        SDL_Color c;
    };
    // Kept between calls to reuse its memory, and shared by all of them, so two calls must not
    // overlap. The surfaces in it belong to the glyph tables and are not freed here.
    static std::vector<Placed> placed;
    placed.clear();
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    GlyphDraw probe;
    probe.font = t.font;
    probe.pixelSize = t.pixelSize;
    for (const TextDraw::Item& g : t.glyphs) {
        if (g.corners[0].a <= 0) continue;
        probe.cp = g.cp;
        const Glyph& gl = GlyphFor(probe);
        if (gl.image == nullptr) continue;
        // With the fixed phase of 0.5 used for scaled text, this floor rounds to the nearest
        // pixel: 3.6 gives 4 and 3.4 gives 3.
        const int x = static_cast<int>(std::floor(phase.x + g.x));
        const int y = static_cast<int>(std::floor(phase.y + g.y));
        placed.push_back({gl.image, x, y, ToSdl(g.corners[0])});
        // The image is cut to the bounds of the visible glyphs. x0 and y0 may be negative, when a
        // glyph starts left of or above the origin, and are saved as the image's offset at the
        // end.
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x + gl.image->w);
        y1 = std::max(y1, y + gl.image->h);
    }
    if (placed.empty() || x1 <= x0 || y1 <= y0) return;
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, x1 - x0, y1 - y0, 32, SDL_PIXELFORMAT_RGBA32);
    if (out == nullptr) return;
    auto* dst = static_cast<Uint8*>(out->pixels);
    for (const Placed& p : placed) {
        const auto* src = static_cast<const Uint8*>(p.s->pixels);
        const float ca = static_cast<float>(p.c.a) / 255.0f;
        for (int y = 0; y < p.s->h; ++y) {
            const Uint8* srow = src + y * p.s->pitch;
            Uint8* drow = dst + (p.y - y0 + y) * out->pitch + (p.x - x0) * 4;
            for (int x = 0; x < p.s->w; ++x) {
                const float sa = static_cast<float>(srow[x * 4 + 3]) / 255.0f * ca;
                // Skipping empty coverage also keeps oa above zero for the division below.
                if (sa <= 0) continue;
                Uint8* d = drow + x * 4;
                const float da = static_cast<float>(d[3]) / 255.0f;
                // Standard "over" for colours not multiplied by alpha. With sa and da both 0.5, oa
                // is 0.5 + 0.25 = 0.75, and the colour is two thirds the new glyph and one third
                // what was there. The new surface starts fully transparent, so the first glyph on
                // a pixel keeps its own colour.
                const float oa = sa + da * (1 - sa);
                const Uint8 sc[3] = {p.c.r, p.c.g, p.c.b};
                for (int ch = 0; ch < 3; ++ch) {
                    const float v = (static_cast<float>(sc[ch]) * sa +
                                     static_cast<float>(d[ch]) * da * (1 - sa)) /
                                    oa;
                    d[ch] = static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 255.0f)));
                }
                d[3] = static_cast<Uint8>(std::lround(std::clamp(oa * 255.0f, 0.0f, 255.0f)));
            }
        }
    }
    image.texture = SDL_CreateTextureFromSurface(renderer_, out);
    SDL_FreeSurface(out);
    if (image.texture == nullptr) return;
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    image.x = x0;
    image.y = y0;
    image.w = x1 - x0;
    image.h = y1 - y0;
}

// Forgets the images of labels not drawn for a while (gone, hidden or scrolled away).
void SdlRenderer::DropUnusedLabels() {
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (it->second.usedFrame + kLabelSweepFrames < frame_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::ApplyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Each rectangle on the stack was already cut to the one below it, so the top one alone is
    // enough.
    const Rect& c = clips_.back();
    // SDL takes the top edge, which is yMax flipped: 400 in a target 1000 high gives 600. The
    // position is rounded down and the size up, to whole pixels.
    SDL_Rect r{static_cast<int>(std::floor(c.x)),
               static_cast<int>(std::floor(static_cast<float>(height_) - c.yMax())),
               static_cast<int>(std::ceil(c.width)), static_cast<int>(std::ceil(c.height))};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::PushClip(const Rect& screen) {
    holdsFrame_ = false;
    Command c;
    c.kind = Command::Kind::PushClip;
    c.clip = screen;
    Submit(c);
}

void SdlRenderer::ExecutePushClip(const Rect& screen) {
    // Triangles waiting in the batch were submitted under the previous clip and must be drawn
    // before it changes.
    Flush();
    Rect r = screen;
    if (!clips_.empty()) {
        const Rect& p = clips_.back();
        r = Rect::MinMax(std::max(r.xMin(), p.xMin()), std::max(r.yMin(), p.yMin()),
                         std::min(r.xMax(), p.xMax()), std::min(r.yMax(), p.yMax()));
        // Rectangles that do not meet give a negative size: x ranges 0..50 and 80..120 leave 80 to
        // 50, a width of -30, which becomes 0.
        r.width = std::max(0.0f, r.width);
        r.height = std::max(0.0f, r.height);
    }
    clips_.push_back(r);
    ApplyClip();
}

void SdlRenderer::PopClip() {
    holdsFrame_ = false;
    Command c;
    c.kind = Command::Kind::PopClip;
    Submit(c);
}

void SdlRenderer::ExecutePopClip() {
    Flush();
    // A pop without a matching push is ignored, just as Submit keeps its depth from going below
    // zero.
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

void SdlRenderer::EndFrame() {
    // Still holding means that every command matched the previous frame's, though there may be
    // fewer of them. Nothing has been drawn yet, so it happens here.
    if (holding_) Resolve(now_.commands.size());
    Flush();
    if (window_ != nullptr)
        SDL_RenderPresent(renderer_);
    else
        SDL_RenderFlush(renderer_);
    // The target now shows a finished frame. BeginFrame, the draw calls and most window events
    // take this back.
    holdsFrame_ = true;
    recordedFrame_ = recording;
}

bool SdlRenderer::RepeatFrame() {
    // True when the last finished frame can stand for another one. A change of the recording flag
    // rules it out, since the records kept from that frame would not suit the new setting.
    return holdsFrame_ && recordedFrame_ == recording;
}

bool SdlRenderer::SavePng(const std::string& path) {
    // Held commands are drawn first, so saving in the middle of a frame shows what was submitted
    // so far. This ends the holding; later draws are executed directly.
    if (holding_) Resolve(now_.commands.size());
    Flush();
    if (surface_ != nullptr) return IMG_SavePNG(surface_, path.c_str()) == 0;
    // With a window there is no surface of our own, so the pixels are read back into a temporary
    // one, freed whether or not the save succeeds.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) return false;
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels,
                                   s->pitch) == 0 &&
              IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

namespace {
// The three ranges are mapped by offset, which needs KeyCode to list its letters, digits and
// function keys consecutively from A, Alpha0 and F1. The back key of Android devices acts as
// Escape, and keys without a mapping give None.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        default:
            return KeyCode::None;
    }
}
}  // namespace

// Empties SDL's event queue into Input and Application. Returns false once a quit event was seen,
// yet still handles the events behind it.
bool SdlRenderer::PumpEvents() {
    SDL_Event e;
    bool keepOpen = true;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                keepOpen = false;
                break;
            case SDL_WINDOWEVENT:
                // The window's pixels may be gone: the next frame is drawn in full.
                if (e.window.event != SDL_WINDOWEVENT_FOCUS_GAINED &&
                    e.window.event != SDL_WINDOWEVENT_FOCUS_LOST &&
                    e.window.event != SDL_WINDOWEVENT_ENTER &&
                    e.window.event != SDL_WINDOWEVENT_LEAVE &&
                    e.window.event != SDL_WINDOWEVENT_MOVED)
                    holdsFrame_ = false;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        SDL_GetRendererOutputSize(renderer_, &width_, &height_);
                        Application::SetScreenSize(width_, height_);
                        break;
                    // Out of sight is a pause; focus alone is not (a dialog on top keeps the
                    // game running). A minimised window restored straight to maximised reports
                    // only the maximise.
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        Application::SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        Application::SetPaused(false);
                        break;
                    default:
                        break;
                }
                break;
            // Target textures lost their pixels: the kept layer and stretches are made again.
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                holdsFrame_ = false;
                // The layer texture itself stays, but a length of -1 keeps Resolve from using it
                // until KeepLayer has filled it again.
                layerLength_ = -1;
                for (auto& [tex, slots] : scaled_)
                    for (Scaled& s : slots)
                        if (s.texture) SDL_DestroyTexture(s.texture);
                scaled_.clear();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                Application::SetPaused(true);
                break;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                Application::SetPaused(false);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                Input::SetKey(MapKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            case SDL_TEXTINPUT:
                Input::AddText(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                // SDL counts y from the top, so it is flipped to the engine's direction: in a
                // window 1920 high, 20 becomes 1900.
                Input::SetMousePosition(
                    {static_cast<float>(e.motion.x), static_cast<float>(height_ - e.motion.y)});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                Input::SetMousePosition(
                    {static_cast<float>(e.button.x), static_cast<float>(height_ - e.button.y)});
                // Left is 0 and right is 1; the middle and any further buttons are all reported as
                // 2. The position is set first, so the press is seen where it happened.
                Input::SetMouseButton(e.button.button == SDL_BUTTON_LEFT    ? 0
                                      : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                            : 2,
                                      e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_MOUSEWHEEL:
                Input::AddScroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
                break;
            default:
                break;
        }
    }
    return keepOpen;
}

}  // namespace engine
