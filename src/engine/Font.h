#pragma once
// Fonts the text layout service measures with and the renderer draws with.
// FontLibrary is thread-safe; a Font is immutable once made (TtfFont measures under a lock and
// reads what it measured without one).
#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

struct _TTF_Font;

namespace engine {

class Font {
  public:
    virtual ~Font() = default;
    // Horizontal advance of one code point at a pixel size.
    virtual float Advance(char32_t cp, int size) const = 0;
    // Baseline-to-baseline distance for one line.
    virtual float LineHeight(int size) const = 0;
    virtual float Ascent(int size) const = 0;
    // The SDL_ttf handle for a size, or nullptr for fonts that are metrics only.
    virtual _TTF_Font* Handle(int /*size*/) const { return nullptr; }
};

// Every code point advances half the size (U+FFFC, a sprite slot, the full size; line breaks
// and zero-width marks nothing); a line is `size` high. Tests use it for exact numbers.
class FixedAdvanceFont : public Font {
  public:
    float Advance(char32_t cp, int size) const override;
    float LineHeight(int size) const override { return static_cast<float>(size); }
    float Ascent(int size) const override { return 0.8f * static_cast<float>(size); }
};

// A TrueType font through SDL2_ttf (FreeType). Opens one handle per pixel size on demand.
// If the file cannot be opened it measures like FixedAdvanceFont and logs once.
class TtfFont : public Font {
  public:
    explicit TtfFont(std::string path);
    ~TtfFont() override;
    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;

    float Advance(char32_t cp, int size) const override;
    float LineHeight(int size) const override;
    float Ascent(int size) const override;
    _TTF_Font* Handle(int size) const override;
    const std::string& path() const { return path_; }

  private:
    // Advances of the common code points (Latin, Arabic script, Arabic presentation forms) for
    // one size, readable without the lock once measured (negative: not measured yet).
    struct SizeCache;
    SizeCache* Cache(int size) const;
    float Measure(_TTF_Font* font, int size, char32_t cp) const;

    static constexpr int kCachedSizes = 256;
    std::string path_;
    mutable std::mutex mutex_;
    mutable std::map<int, _TTF_Font*> sizes_;
    mutable std::map<std::pair<int, char32_t>, float> advances_;  // the rarer code points
    mutable std::array<std::atomic<SizeCache*>, kCachedSizes> caches_{};
    mutable std::atomic<bool> failed_ = false;
    FixedAdvanceFont fallback_;
};

// Named fonts. The empty name is the default font: DejaVu Sans at FOREST_FONT_PATH unless a
// test swaps in FixedAdvanceFont with UseFixedFont().
class FontLibrary {
  public:
    static std::shared_ptr<Font> Get(const std::string& name);
    static std::shared_ptr<Font> Default();
    static void SetDefault(std::shared_ptr<Font> font);
    static void Register(const std::string& name, std::shared_ptr<Font> font);
    static void UseFixedFont();
};

}  // namespace engine
