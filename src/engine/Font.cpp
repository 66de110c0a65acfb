/*
 * Measures text through SDL_ttf and hands out shared fonts by name. TtfFont::Advance tries a
 * per-size table that can be read without the lock, then a map guarded by mutex_; both get their
 * SDL_ttf handle from Handle, which opens one per size. When Handle yields nothing, the metrics
 * come from fallback_. The mutex is not recursive, so Handle, which locks it, has to return before
 * a caller takes the lock itself.
 */
#include "engine/Font.h"

#include <SDL2/SDL_ttf.h>

#include "engine/GlyphSlots.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Covers line breaks, joiners, direction marks, the byte order mark and the Arabic vowel marks
// U+064B to U+065F and U+0670. Both Advance methods test this first, so a mark stacked on a letter
// adds no width in either font.
bool IsZeroWidth(char32_t cp) {
    return cp == U'\n' || cp == U'\r' || cp == 0x200C || cp == 0x200D || cp == 0x200E ||
           cp == 0x200F || cp == 0xFEFF || (cp >= 0x064B && cp <= 0x065F) || cp == 0x0670;
}

struct Library {
    std::mutex mutex;
    std::shared_ptr<Font> defaultFont;
    std::map<std::string, std::shared_ptr<Font>> named;
};

// The function-local static is built on first use, thread-safely, so a font can be requested even
// while other globals are still being constructed.
Library& library() {
    static Library lib;
    return lib;
}

bool EnsureTtf() {
    // The initialiser runs once per process and its result is kept, so a failed start is neither
    // retried nor logged again.
    static const bool ok = [] {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            log().error("TTF_Init failed: {}", TTF_GetError());
            return false;
        }
        return true;
    }();
    return ok;
}

}  // namespace

// At size 20 a letter gives 10, U+FFFC gives 20 and a newline gives 0.
float FixedAdvanceFont::Advance(char32_t cp, int size) const {
    if (IsZeroWidth(cp)) return 0.0f;
    if (cp == 0xFFFC) return static_cast<float>(size);
    return 0.5f * static_cast<float>(size);
}

using glyphslots::kSlots;
using glyphslots::SlotOf;

// The handle is borrowed: sizes_ keeps it and the TtfFont destructor closes it, so deleting a
// cache leaves the font open.
struct TtfFont::SizeCache {
    _TTF_Font* font = nullptr;
    std::array<std::atomic<float>, kSlots> advances;
    explicit SizeCache(_TTF_Font* f) : font(f) {
        // Zero is a valid measured advance, so the marker for an unmeasured cell has to be
        // negative.
        for (auto& a : advances) a.store(-1.0f, std::memory_order_relaxed);
    }
};

TtfFont::TtfFont(std::string path) : path_(std::move(path)) {}

TtfFont::~TtfFont() {
    for (auto& c : caches_) delete c.load();
    for (auto& [size, handle] : sizes_) {
        // Handles may only be closed while SDL_ttf is still running; after its shutdown they are
        // left alone.
        if (handle != nullptr && TTF_WasInit() != 0) TTF_CloseFont(handle);
    }
}

_TTF_Font* TtfFont::Handle(int size) const {
    std::lock_guard lock(mutex_);
    // Failure is sticky: after one failed open, every later call returns nullptr for whatever
    // size, without touching the file again.
    if (failed_) return nullptr;
    if (auto it = sizes_.find(size); it != sizes_.end()) return it->second;
    if (!EnsureTtf()) {
        failed_ = true;
        return nullptr;
    }
    // Sizes below 1 are opened as 1 but stored under the size that was asked for, so the lookup
    // above finds them next time.
    TTF_Font* font = TTF_OpenFont(path_.c_str(), size < 1 ? 1 : size);
    if (font == nullptr) {
        log().error("font {} could not be opened: {}", path_, TTF_GetError());
        failed_ = true;
        return nullptr;
    }
    sizes_[size] = font;
    return font;
}

// Double-checked creation: the usual path is one atomic load, and the lock is taken only while the
// table for this size does not exist yet. Sizes outside 0 to 255 get no table, and Advance then
// uses the map.
TtfFont::SizeCache* TtfFont::Cache(int size) const {
    if (size < 0 || size >= kCachedSizes) return nullptr;
    auto& slot = caches_[static_cast<std::size_t>(size)];
    if (SizeCache* c = slot.load(std::memory_order_acquire)) return c;
    TTF_Font* font = Handle(size);
    if (font == nullptr) return nullptr;
    std::lock_guard lock(mutex_);
    // Another thread may have stored a table between the first load and this lock; without the
    // second look its table would be overwritten and leaked. Relaxed order is enough because the
    // mutex already orders the two threads.
    if (SizeCache* c = slot.load(std::memory_order_relaxed)) return c;
    auto* c = new SizeCache(font);
    // Release pairs with the acquire load above, so a thread that sees the pointer also sees the
    // font and the filled cells.
    slot.store(c, std::memory_order_release);
    return c;
}

float TtfFont::Measure(_TTF_Font* font, int /*size*/, char32_t cp) const {
    // The caller holds the lock: SDL_ttf handles are not safe to share between threads.
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) ==
        0) {
        return static_cast<float>(advance);
    }
    // A failed lookup counts as no width, and Advance stores that 0 like any other result, so it
    // is not tried again.
    return 0.0f;
}

float TtfFont::Advance(char32_t cp, int size) const {
    if (IsZeroWidth(cp)) return 0.0f;
    if (cp == 0xFFFC) return static_cast<float>(size);
    if (SizeCache* c = Cache(size)) {
        if (const int slot = SlotOf(cp); slot >= 0) {
            auto& cell = c->advances[static_cast<std::size_t>(slot)];
            // Relaxed order suffices because the float is the whole message. Two threads may both
            // find the cell unmeasured; they then measure in turn and store the same value.
            float a = cell.load(std::memory_order_relaxed);
            if (a >= 0.0f) return a;
            std::lock_guard lock(mutex_);
            a = Measure(c->font, size, cp);
            cell.store(a, std::memory_order_relaxed);
            return a;
        }
    }
    TTF_Font* font = Handle(size);
    if (font == nullptr) return fallback_.Advance(cp, size);
    std::lock_guard lock(mutex_);
    // Reached by code points without a slot, such as U+4E00, and by sizes without a table, such as
    // 300. The size is part of the key because advances differ between sizes.
    auto key = std::make_pair(size, cp);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    const float result = Measure(font, size, cp);
    advances_[key] = result;
    return result;
}

float TtfFont::LineHeight(int size) const {
    TTF_Font* font = Handle(size);
    if (font == nullptr) return fallback_.LineHeight(size);
    return static_cast<float>(TTF_FontLineSkip(font));
}

float TtfFont::Ascent(int size) const {
    TTF_Font* font = Handle(size);
    if (font == nullptr) return fallback_.Ascent(size);
    return static_cast<float>(TTF_FontAscent(font));
}

std::shared_ptr<Font> FontLibrary::Default() {
    auto& lib = library();
    std::lock_guard lock(lib.mutex);
    // Constructing a TtfFont only stores the path; the file is opened at the first measurement, so
    // the library lock is held briefly.
    if (!lib.defaultFont) lib.defaultFont = std::make_shared<TtfFont>(FOREST_FONT_PATH);
    return lib.defaultFont;
}

// An unregistered name falls back to the default font. The lock ends with the inner block, because
// Default locks the same mutex and would deadlock otherwise.
std::shared_ptr<Font> FontLibrary::Get(const std::string& name) {
    if (!name.empty()) {
        auto& lib = library();
        std::lock_guard lock(lib.mutex);
        if (auto it = lib.named.find(name); it != lib.named.end()) return it->second;
    }
    return Default();
}

// Holders of the previous default keep it alive through their own pointers and go on using it.
// Passing null makes the next Default call build the TrueType font again.
void FontLibrary::SetDefault(std::shared_ptr<Font> font) {
    auto& lib = library();
    std::lock_guard lock(lib.mutex);
    lib.defaultFont = std::move(font);
}

void FontLibrary::Register(const std::string& name, std::shared_ptr<Font> font) {
    auto& lib = library();
    std::lock_guard lock(lib.mutex);
    lib.named[name] = std::move(font);
}

void FontLibrary::UseFixedFont() {
    SetDefault(std::make_shared<FixedAdvanceFont>());
}

}  // namespace engine
