#pragma once
// The SDL2 driver: a window, or an off-screen surface that can be saved as PNG (software
// rendering, no display needed). Sprites from PNG files, labelled shapes rasterised once per
// sprite, glyphs from SDL2_ttf cached per font, size and code point. Main thread only; the
// renderer must outlive nothing but itself (it owns every texture it made).
// Draws are held back until they differ from the previous frame's: the longest unchanged run at
// the start of a frame (ground, tiles, trees under a walking pawn) is kept in a target texture
// and copied in, and only what follows it is drawn again. The pixels are those of a full redraw.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class SdlRenderer : public Renderer {
  public:
    // A window; nullptr when there is no display to open one on.
    static std::shared_ptr<SdlRenderer> CreateWindowed(const std::string& title, int width,
                                                       int height);
    static std::shared_ptr<SdlRenderer> CreateOffscreen(int width, int height);
    // True when a display looks available (an X11 or Wayland session, or a non-dummy driver).
    static bool DisplayAvailable();

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    bool isHeadless() const override { return false; }
    void BeginFrame(int width, int height, Color clear) override;
    void DrawTriangles(const Sprite* sprite, const std::vector<Vertex>& vertices) override;
    void DrawGlyph(const GlyphDraw& glyph) override;
    // A label of one colour per glyph is composed into a texture once and redrawn from it until
    // its glyphs, font, size or colours change; gradients draw glyph by glyph.
    void DrawText(const TextDraw& text) override;
    void PushClip(const Rect& screen) override;
    void PopClip() override;
    void EndFrame() override;
    // Off-screen the target keeps the last frame; a window keeps showing the last one presented
    // until it is exposed, resized or shown again.
    bool RepeatFrame() override;
    bool SavePng(const std::string& path) override;

    // Feeds window events to Input; false once the window was asked to close.
    bool PumpEvents();
    bool isWindow() const { return window_ != nullptr; }
    // Label images composed so far (each a first draw or a change of what a label shows).
    int labelImagesMade() const { return labelImagesMade_; }
    // Draws of the last frame that came from the kept layer instead of being drawn again.
    int drawsFromLayer() const { return drawsFromLayer_; }

  private:
    SdlRenderer() = default;
    // One draw as it arrived; its vertices, label or glyph live in the frame's pools.
    struct Command {
        enum class Kind { Triangles, Glyph, Text, PushClip, PopClip } kind = Kind::Triangles;
        SDL_Texture* texture = nullptr;  // triangles
        const void* handle = nullptr;    // glyph and label: the TTF_Font
        std::uint32_t first = 0, count = 0;
        Rect clip;
        // The frame can be cut before this draw without changing how the draws go out (no clip
        // open, no batch it would join).
        bool cut = false;
    };
    struct Frame {
        int width = 0, height = 0;
        Color clear;
        std::vector<Command> commands;
        std::vector<Vertex> vertices;
        std::vector<TextDraw> texts;
        std::vector<GlyphDraw> glyphDraws;
        std::size_t textsUsed = 0, glyphsUsed = 0;
    };
    void Submit(const Command& c);
    bool SameCommand(std::size_t i) const;
    // Stops holding draws back: the kept layer or a fresh one, then the draws held so far.
    void Resolve(std::size_t matched);
    void Execute(const Frame& f, const Command& c);
    void ExecuteTriangles(SDL_Texture* tex, const Vertex* v, std::size_t n);
    void ExecuteGlyph(const GlyphDraw& g);
    void ExecuteText(const TextDraw& t, const void* handle);
    void ExecutePushClip(const Rect& screen);
    void ExecutePopClip();
    bool KeepLayer(std::size_t count);
    void ClearTarget();
    SDL_Texture* TextureFor(const Sprite& sprite);
    SDL_Texture* TextureByKey(const Sprite& sprite);
    bool Invisible(const std::vector<Vertex>& vertices) const;
    static bool AxisAlignedQuad(const Vertex* v, std::size_t n, bool* flipX, bool* flipY);
    bool Outside(std::initializer_list<Vector2> points) const;
    void Flush();
    SDL_Texture* ScaledCopy(SDL_Texture* tex, int w, int h);
    bool DrawAxisAlignedQuad(SDL_Texture* texture, const Vertex* vertices, std::size_t n);
    struct Glyph {
        SDL_Texture* texture = nullptr;
        SDL_Surface* image = nullptr;  // RGBA32 white with coverage in alpha, for label images
        int w = 0, h = 0;
        bool known = false;
    };
    // Glyph images of one font handle and size: common code points by index, the rest by key.
    struct GlyphTable {
        void* handle = nullptr;  // the TTF_Font
        std::vector<Glyph> common;
        std::map<char32_t, Glyph> rest;
    };
    const Glyph& GlyphFor(const GlyphDraw& g);
    GlyphTable& TableFor(const GlyphDraw& g);
    void ApplyClip();
    // What TextureFor last made for a sprite object, checked against the sprite's fields before
    // it is reused (no key string per draw).
    struct SpriteMemo {
        std::string address, file, label;
        std::uint32_t fill = 0;
        int w = 0, h = 0;
        SDL_Texture* texture = nullptr;
        bool known = false;
    };

    // A label's composed image and what it was composed from.
    struct LabelImage {
        std::string font;
        const void* handle = nullptr;  // the TTF_Font the name stood for
        int pixelSize = 0;
        Vector2 phase;  // sub-pixel offset of the label's origin the image was made for
        std::vector<TextDraw::Item> glyphs;
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, w = 0, h = 0;  // the image's top-left and size in glyph pixels
        std::uint64_t usedFrame = 0;
        bool composed = false;
    };
    void ComposeLabel(const TextDraw& t, const void* handle, Vector2 phase, LabelImage& image);
    void DropUnusedLabels();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // off-screen target
    int width_ = 0, height_ = 0;
    bool software_ = false;
    std::map<std::string, SDL_Texture*> textures_;
    std::unordered_set<const SDL_Texture*> opaque_;  // sprite textures with no see-through pixel
    struct Scaled {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t used = 0;
    };
    std::unordered_map<const SDL_Texture*, std::array<Scaled, 2>> scaled_;
    std::uint64_t scaledClock_ = 0;
    std::map<std::pair<const void*, int>, GlyphTable> glyphs_;
    std::unordered_map<const Sprite*, SpriteMemo> spriteMemo_;
    // The table the last glyph came from, for the font name and size it was found for; forgotten
    // each frame, so a font registered again under a name is picked up.
    std::string lastFont_;
    int lastPixelSize_ = -1;
    GlyphTable* lastTable_ = nullptr;
    std::vector<Rect> clips_;
    // Triangles waiting to go out in one call, all of batchTexture_ (null: solid colour).
    std::vector<SDL_Vertex> batch_;
    SDL_Texture* batchTexture_ = nullptr;
    std::unordered_map<const void*, LabelImage> labels_;
    std::uint64_t frame_ = 0;
    int labelImagesMade_ = 0;
    // The target holds the frame last ended, drawn with recording as in recordedFrame_.
    bool holdsFrame_ = false;
    bool recordedFrame_ = false;

    // This frame's draws and the last one's; the layer texture holds the first layerLength_
    // draws of the last frame over its clear colour (-1: it holds nothing).
    Frame now_, last_;
    SDL_Texture* layer_ = nullptr;
    int layerW_ = 0, layerH_ = 0;
    long layerLength_ = -1;
    // Draws are held back (compared with the last frame's) until resolved.
    bool holding_ = false;
    int clipDepth_ = 0;
    bool batchOpen_ = false;  // what the draw path will have pending, followed as draws arrive
    SDL_Texture* batchOpenTexture_ = nullptr;
    int drawsFromLayer_ = 0;
    // A layer made last frame and unusable now is not made again at once (its draws keep changing).
    bool rebuiltThisFrame_ = false, rebuiltLastFrame_ = false;
};

}  // namespace engine
